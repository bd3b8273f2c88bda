/*
 * Checks the painting arithmetic from a surface coordinate to finished texels: mapping to a texel,
 * placing a stamp's rectangle, tinting, compositing, and copying whole pictures or regions. Most
 * tests are tables of inputs with hand-computed results. Straight and premultiplied colours both
 * occur, and dirty rectangles are compared as well as pixels, since they record which part of a
 * surface was written.
 */
#include "game/paint/PaintSurface.h"

#include <gtest/gtest.h>

#include <limits>

#include "PaintTestPictures.h"
#include "engine/platform/Log.h"

using engine::Color32;
using engine::Image;
using engine::PixelRect;
using game::Rgba;

// The vertical axis is flipped, so v = 1 gives row 0. Products are cut towards zero: -0.025 on 100
// texels is -2.5 and becomes -2, and -0.004 becomes 0. At u = 1 the result is 1024, one past the
// last column, so callers must expect points outside the surface.
TEST(PaintTexelMapping, MapsCornersAndCentreWithoutClamping) {
  struct Case {
    float u, v;
    int w, h;
    int x, y;
  } cases[] = {
      {0.5f, 0.5f, 1024, 1024, 512, 512}, {0, 1, 1024, 1024, 0, 0},
      {1, 0, 1024, 1024, 1024, 1024},     {0, 0, 256, 128, 0, 128},
      {1, 1, 256, 128, 256, 0},           {0.999f, 0.001f, 100, 100, 99, 99},
      {-0.004f, 1.004f, 100, 100, 0, 0},  {-0.025f, 1.025f, 100, 100, -2, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "uv " << c.u << "," << c.v);
    auto p = game::mapTexel({c.u, c.v}, c.w, c.h);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(*p, (game::TexelPoint{c.x, c.y}));
  }
}

// The third case is finite, but 1e30 times 64 is far beyond what an int can hold, so it has to be
// refused before any conversion.
TEST(PaintTexelMapping, RefusesCoordinatesThatAreNoNumberOrOutOfReach) {
  engine::LogCapture log;
  float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(game::mapTexel({nan, 0.5f}, 64, 64));
  EXPECT_FALSE(game::mapTexel({0.5f, std::numeric_limits<float>::infinity()}, 64, 64));
  EXPECT_FALSE(game::mapTexel({1e30f, 0.5f}, 64, 64));
  EXPECT_TRUE(log.contains("does not map to a texel"));
}

TEST(PaintStampRect, FollowsTheRectangleRule) {
  struct Case {
    int x, y, bw, bh;
    float s;
    game::StampRect rect;
    PixelRect texels;
  } cases[] = {
      {100, 100, 64, 64, 2, {36, 36, 128, 128}, {36, 36, 128, 128}},
      {10, 10, 5, 5, 1, {8, 8, 5, 5}, {8, 8, 5, 5}},
      {10, 10, 5, 5, 1.5f, {7, 7, 7.5f, 7.5f}, {7, 7, 7, 7}},
      {10, 10, 5, 4, 1.7f, {6, 7, 8.5f, 6.8f}, {6, 7, 8, 7}},
      {0, 0, 64, 64, 3, {-96, -96, 192, 192}, {-96, -96, 192, 192}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bw << "x" << c.bh << " at scale " << c.s);
    game::StampRect r = game::stampRect(c.x, c.y, c.bw, c.bh, c.s);
    EXPECT_EQ(r.left, c.rect.left);
    EXPECT_EQ(r.top, c.rect.top);
    EXPECT_FLOAT_EQ(r.width, c.rect.width);
    EXPECT_FLOAT_EQ(r.height, c.rect.height);
    EXPECT_EQ(game::coveredTexels(r), c.texels);
  }
}

TEST(PaintTint, MultipliesEveryComponentAlphaIncluded) {
  Image base(2, 1);
  base.set(0, 0, {200, 100, 50, 255});
  base.set(1, 0, {255, 255, 255, 128});
  Image t = game::tintImage(base, Rgba(0.5f, 1.0f, 0.0f, 0.5f));
  ASSERT_EQ(t.width(), 2);
  // Products are rounded to the nearest byte: 255 × 0.5 = 127.5 becomes 128, and alpha 128 becomes
  // 64.
  EXPECT_EQ(t.get(0, 0), (Color32{100, 100, 0, 128}));
  EXPECT_EQ(t.get(1, 0), (Color32{128, 255, 0, 64}));

  // Re-tinting starts again from the base, never from the last tint.
  game::retint(t, base, Rgba(1.0f));
  EXPECT_TRUE(painttest::samePixels(t, base));
}

// The source is premultiplied, while target and result are straight colours. For half over half
// the alpha is 128 + 128 × 127/255, about 192; red is 128/192 × 255 = 170, and blue keeps about 64
// of its premultiplied 128, giving 85. Dividing by the new alpha is also why 100 over an empty
// target comes out as 199.
TEST(PaintCompositing, LaysSourceOverOpaqueAndTransparentTargets) {
  struct Case {
    const char* name;
    Color32 dst, srcPremultiplied, out;
  } cases[] = {
      {"opaque over opaque replaces", {10, 20, 30, 255}, {200, 100, 0, 255}, {200, 100, 0, 255}},
      {"clear source keeps target", {10, 20, 30, 77}, {0, 0, 0, 0}, {10, 20, 30, 77}},
      {"half over opaque mixes", {0, 0, 200, 255}, {100, 0, 0, 128}, {100, 0, 100, 255}},
      {"over transparent black keeps its colour",
       {0, 0, 0, 0},
       {100, 50, 0, 128},
       {199, 100, 0, 128}},
      {"opaque over transparent", {0, 0, 0, 0}, {30, 60, 90, 255}, {30, 60, 90, 255}},
      {"half over half", {0, 0, 255, 128}, {128, 0, 0, 128}, {170, 0, 85, 192}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Color32 got = game::overPremultiplied(c.dst, c.srcPremultiplied);
    // One step of tolerance allows for rounding in the division by the resulting alpha.
    EXPECT_NEAR(got.r, c.out.r, 1);
    EXPECT_NEAR(got.g, c.out.g, 1);
    EXPECT_NEAR(got.b, c.out.b, 1);
    EXPECT_NEAR(got.a, c.out.a, 1);
  }
}

TEST(PaintClear, CopyReplacesAndDrawOverComposites) {
  Image surface = painttest::pattern(8, 6);
  // Cleared so that the dirty rectangle checked below belongs to copyOver alone. The picture's
  // alpha of 40 would show up as a mix if the copy blended instead of replacing.
  surface.clearDirty();
  Image look(8, 6, {1, 2, 3, 40});
  game::copyOver(look, surface);
  EXPECT_TRUE(painttest::samePixels(surface, look));
  EXPECT_EQ(surface.dirty(), (PixelRect{0, 0, 8, 6}));

  // A smaller picture is stretched over the whole surface.
  Image small = painttest::pattern(4, 3);
  game::copyOver(small, surface);
  // Going from 4 × 3 to 8 × 6 halves the coordinates: 7, 5 reads 3, 2 and 2, 1 reads 1, 0, with no
  // blending between neighbours.
  EXPECT_EQ(surface.get(7, 5), small.get(3, 2));
  EXPECT_EQ(surface.get(2, 1), small.get(1, 0));

  // Drawn with the stamp's compositing, a transparent picture changes nothing, an opaque one
  // replaces.
  Image before = surface;
  game::drawOver(Image(2, 2, {0, 0, 0, 0}), surface);
  EXPECT_TRUE(painttest::samePixels(surface, before));
  game::drawOver(Image(2, 2, {9, 9, 9, 255}), surface);
  EXPECT_TRUE(painttest::samePixels(surface, Image(8, 6, {9, 9, 9, 255})));
}

// The rectangle shrinks to 80 percent about its centre: 20 × 10 at 10, 20 becomes 16 × 8 at 12,
// 21. It is then pushed inside the target, so a left edge of 62 with width 16 moves to 48, and a
// width of 80 is cut to 64. With a 20-texel source, the copy from 12 stops after 8 texels.
TEST(PaintRegionCopy, ShrinksTheRectangleAndStaysInsideBothPictures) {
  struct Case {
    const char* name;
    int sourceSize;
    game::StampRect rect;
    PixelRect written;
  } cases[] = {
      {"inside", 64, {10, 20, 20, 10}, {12, 21, 16, 8}},
      {"past the right edge moves left", 64, {60, 0, 20, 20}, {48, 2, 16, 16}},
      {"before the top-left moves in", 64, {-30, -30, 10, 10}, {0, 0, 8, 8}},
      {"wider than the target starts at its edge", 64, {-10, 5, 100, 10}, {0, 6, 64, 8}},
      {"smaller source is not read past its edge", 20, {10, 10, 20, 20}, {12, 12, 8, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image src = painttest::pattern(c.sourceSize, c.sourceSize);
    Image target(64, 64, {0, 0, 0, 255});
    target.clearDirty();
    game::regionCopy(src, target, c.rect);
    // A target that was not written has no dirty rectangle, which is compared here as an empty
    // one.
    EXPECT_EQ(target.dirty().value_or(PixelRect{}), c.written);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        bool inside = x >= c.written.x && x < c.written.x + c.written.w && y >= c.written.y &&
                      y < c.written.y + c.written.h;
        // Source and target are read at the same coordinates: the region is copied in place, not
        // moved or scaled.
        ASSERT_EQ(target.get(x, y), (inside ? src.get(x, y) : Color32{0, 0, 0, 255}))
            << x << "," << y;
      }
    }
  }
}

TEST(PaintRegionCopy, CompositesByThePicturesAlpha) {
  // Red under zero alpha checks that the source is taken as a straight colour: used as if
  // premultiplied, its 200 would leak into the target. At alpha 128 the mix is 200 × 128/255,
  // about 100 red, and 100 × 127/255, about 50 blue.
  Image src(8, 8, {200, 0, 0, 0});
  src.set(3, 3, {200, 0, 0, 255});
  src.set(4, 3, {200, 0, 0, 128});
  Image target(8, 8, {0, 0, 100, 255});
  game::regionCopy(src, target, {0, 0, 10, 10});
  EXPECT_EQ(target.get(2, 2), (Color32{0, 0, 100, 255}));
  EXPECT_EQ(target.get(3, 3), (Color32{200, 0, 0, 255}));
  EXPECT_NEAR(target.get(4, 3).r, 100, 1);
  EXPECT_NEAR(target.get(4, 3).b, 50, 1);
}

// Equality is exact here, without the tolerance used for general compositing, and covers opaque,
// half, empty and nearly empty targets. Any quicker path for opaque texels must give the same
// bytes as the full calculation.
TEST(PaintRegionCopy, OpaqueTexelsGiveWhatCompositingGivesOnEveryTarget) {
  const Color32 targets[] = {{0, 0, 100, 255}, {30, 90, 10, 128}, {0, 0, 0, 0}, {255, 255, 255, 1}};
  const Color32 texel{200, 17, 3, 255};
  for (const Color32& below : targets) {
    Image src(8, 8, texel);
    Image target(8, 8, below);
    game::regionCopy(src, target, {0, 0, 10, 10});
    EXPECT_EQ(target.get(4, 4), game::overPremultiplied(below, game::premultiply(texel)));
  }
}
