/*
 * Holds game::Brush to two standards: a stamp may differ from the plain reference by a few levels
 * of rounding, while a batch has to match stamping one by one texel for texel. The tests build
 * small pictures in memory, stamp into equal copies of a target and compare the results. They also
 * compare the returned rectangle with the target's dirty rectangle, because both have to name the
 * area written. A Brush can reuse prepared stamps between calls, so it also has to notice when its
 * picture changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PaintTestPictures.h"
#include "engine/platform/Log.h"
#include "game/paint/Brush.h"
#include "game/paint/PaintReference.h"

using engine::Color32;
using engine::Image;
using engine::PixelRect;
using game::Rgba;

// A stamp is centred on its point and clipped to the target: 16 texels at 64 cover 56 to 71, and
// only 56 to 63 lie on the 64-texel picture.
TEST(StampBrush, MatchesThePlainReferenceOnOpaqueAndTransparentTargets) {
  struct Case {
    const char* name;
    int brushSize, x, y;
    float scale;
    Rgba colour;
    int targetAlpha;  // < 0: varying
  } cases[] = {
      {"scale 1 centre", 16, 32, 32, 1, {1, 0.5f, 0.25f, 1}, 255},
      {"scale 3 over the corner", 16, 2, 60, 3, {0.2f, 0.9f, 0.4f, 1}, 255},
      {"fractional scale", 9, 20, 20, 2.3f, {1, 1, 1, 0.6f}, 255},
      {"shrunk", 16, 40, 10, 0.45f, {0.5f, 0.5f, 1, 1}, 255},
      {"transparent target", 16, 30, 30, 2, {0.9f, 0.1f, 0.1f, 0.8f}, 0},
      {"mixed target alpha", 12, 25, 35, 1.7f, {0.3f, 0.6f, 0.9f, 1}, -1},
      {"half outside at u = 1", 16, 64, 64, 1, {1, 1, 0, 1}, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image brush = painttest::roundBrush(c.brushSize);
    brush.set(3, 5, {10, 200, 30, 180});  // some colour in the shape too
    // A transparent and a soft texel inside otherwise solid rows stay as faint as they are.
    brush.set(c.brushSize / 2, c.brushSize / 2, {255, 255, 255, 0});
    brush.set(c.brushSize / 2 + 2, c.brushSize / 2 + 1, {255, 255, 255, 128});
    Image fast = painttest::pattern(64, 64, c.targetAlpha);
    Image plain = fast;
    game::Brush b(&brush);
    b.stamp(fast, c.x, c.y, c.scale, c.colour);
    game::referenceStamp(brush, plain, c.x, c.y, c.scale, c.colour);
    EXPECT_LE(painttest::maxDifference(fast, plain), 2);
    // Stamped twice more from the cache, still the same as the reference.
    b.stamp(fast, c.x, c.y, c.scale, c.colour);
    game::referenceStamp(brush, plain, c.x, c.y, c.scale, c.colour);
    // The second stamp blends over pictures that may already differ by 2, so one more level is
    // allowed.
    EXPECT_LE(painttest::maxDifference(fast, plain), 3);
  }
}

// A 5-texel brush at 0 covers -2 to 2, so 3 columns and 3 rows remain. Scale 2 makes it 10 wide:
// at 32 it starts at 27 and keeps 5 before the edge. At -3 it ends at -1, and at scale 0 it has no
// size, so both expect an empty rectangle.
TEST(StampBrush, MarksOnlyTheTouchedRectangleAndClipsTheRest) {
  Image brush(5, 5, {255, 255, 255, 255});
  game::Brush b(&brush);
  struct Case {
    int x, y;
    float scale;
    PixelRect written;
  } cases[] = {
      {10, 10, 1, {8, 8, 5, 5}},
      {0, 0, 1, {0, 0, 3, 3}},
      {32, 32, 2, {27, 27, 5, 5}},
      {-3, 5, 1, {}},
      {20, 20, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " x" << c.scale);
    Image target(32, 32, {0, 0, 0, 255});
    // Without this, marks from making the picture could hide what the stamp itself marked.
    target.clearDirty();
    EXPECT_EQ(b.stamp(target, c.x, c.y, c.scale, Rgba(1.0f)), c.written);
    EXPECT_EQ(target.dirty().value_or(PixelRect{}), c.written);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        bool inside = x >= c.written.x && x < c.written.x + c.written.w && y >= c.written.y &&
                      y < c.written.y + c.written.h;
        ASSERT_EQ(target.get(x, y).r, inside ? 255 : 0) << x << "," << y;
      }
    }
  }
}

TEST(StampBrush, FainterColourAlphaGivesAFainterStamp) {
  Image brush(4, 4, {255, 255, 255, 255});
  game::Brush b(&brush);
  Image target(8, 8, {0, 0, 0, 255});
  // White at a quarter alpha over black gives 0.25 × 255 = 63.75, so about 64, and the opaque
  // target stays opaque.
  b.stamp(target, 4, 4, 1, {1, 1, 1, 0.25f});
  EXPECT_NEAR(target.get(4, 4).r, 64, 1);
  EXPECT_EQ(target.get(4, 4).a, 255);
}

TEST(StampBrush, NoticesAChangedBrushPicture) {
  Image brush(4, 4, {255, 0, 0, 255});
  game::Brush b(&brush);
  Image target(8, 8, {0, 0, 0, 255});
  b.stamp(target, 4, 4, 1, Rgba(1.0f));
  brush.fill({0, 255, 0, 255});
  // Place, scale and colour repeat the first call, so a stamp reused from the red picture would
  // leave red here.
  b.stamp(target, 4, 4, 1, Rgba(1.0f));
  EXPECT_EQ(target.get(4, 4), (Color32{0, 255, 0, 255}));
}

// A batch must leave exactly the texels of stamping one by one: the work it skips is only on
// texels a later stamp replaces outright.
TEST(StampBatch, LeavesTheSameTexelsAsStampingOneByOne) {
  struct Case {
    const char* name;
    int brushSize;
    float scale;
    int targetAlpha;    // < 0: varying
    float colourAlpha;  // below 1 nothing is replaced outright
    int count, step;
  } cases[] = {
      {"overlapping opaque stamps", 16, 1, 255, 1, 300, 3},
      {"scaled, over the edges", 12, 2.5f, 255, 1, 200, 7},
      {"transparent target", 16, 1.5f, 0, 1, 200, 5},
      {"mixed target alpha", 10, 2, -1, 1, 200, 4},
      {"faint colours", 16, 1, 255, 0.5f, 150, 3},
      {"more stamps than one batch numbers", 16, 1, 255, 1, 70000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image brush = painttest::roundBrush(c.brushSize);
    brush.set(c.brushSize / 2, c.brushSize / 2, {10, 200, 30, 180});  // a hole in the interior
    std::vector<game::StampAt> stamps;
    // Centres lie between -8 and 81 on an 80 by 70 target, so stamps also cross the edges. Every
    // fifth stamp has alpha 0.7 and blends with what is under it, so the batch may not drop the
    // stamps beneath it.
    for (int i = 0; i < c.count; ++i) {
      float t = i * 0.37f;
      stamps.push_back({-8 + (i * c.step) % 90,
                        -8 + (i * c.step * 7 / 3) % 90,
                        {0.5f + 0.5f * std::sin(t), 0.5f + 0.5f * std::cos(t), i % 2 ? 1.0f : 0.2f,
                         i % 5 == 4 ? 0.7f : c.colourAlpha}});
    }
    Image batch = painttest::pattern(80, 70, c.targetAlpha), single = batch;
    // Two brushes on one picture, so the batch cannot lean on stamps the single run has prepared.
    game::Brush one(&brush), all(&brush);
    PixelRect written;
    for (const game::StampAt& s : stamps) {
      written = engine::unite(written, one.stamp(single, s.x, s.y, c.scale, s.colour));
    }
    batch.clearDirty();
    EXPECT_EQ(all.stampAll(batch, stamps, c.scale), written);
    EXPECT_EQ(batch.dirty().value_or(PixelRect{}), written);
    EXPECT_TRUE(painttest::samePixels(batch, single));
  }
}

TEST(StampBatch, SkipsWhatCannotBeDrawnAndDrawsTheRest) {
  Image brush(4, 4, {255, 255, 255, 255});
  game::Brush b(&brush);
  Image target(16, 16, {0, 0, 0, 255});
  engine::LogCapture log;
  std::vector<game::StampAt> stamps = {{8, 8, Rgba(1.0f)}, {2000000000, 8, Rgba(1.0f)}};
  // The far stamp must not widen the result: the near one starts at 8 - 4 / 2 = 6 and is 4 wide.
  EXPECT_EQ(b.stampAll(target, stamps, 1), (PixelRect{6, 6, 4, 4}));
  EXPECT_TRUE(log.contains("stamp skipped"));
  EXPECT_EQ(target.get(8, 8), (Color32{255, 255, 255, 255}));
  EXPECT_TRUE(b.stampAll(target, {}, 1).empty());
}
