/*
 * Runs the OpenGL renderer and the window against a real display and judges the result by pixels
 * read back. Most tests build a material and draw items, capture a small picture with an
 * orthographic camera and compare chosen pixels; 2D tests draw into a RenderTarget instead. One
 * window and renderer are shared by the suite, so their caches and light carry over between tests:
 * cache checks compare with a reading taken just before, and the light is reset each time. Further
 * tests cover bad input, screenshots, events and a window that cannot be created.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/support/SharedWindow.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <thread>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// Compares the colour channels only, not alpha. The tolerance takes up rounding in the shaders and
// in blending.
bool near(Color32 a, Color32 b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string show(Color32 c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a);
}

// Runs from 0 for black to 765 for white, so the thresholds in the shading tests are sums over
// three channels.
int brightness(Color32 c) {
  return c.r + c.g + c.b;
}

// The item holds plain pointers: the mesh, material and block have to live until the frame has
// been drawn.
DrawItem item(const Mesh* mesh, const Material* material, glm::mat4 model = glm::mat4(1.0f),
              const MaterialPropertyBlock* block = nullptr) {
  DrawItem d;
  d.mesh = mesh;
  d.material = material;
  d.model = model;
  d.properties = block;
  return d;
}

ScreenQuad quadAt(glm::vec2 position, glm::vec2 size, glm::vec4 color, Image* image = nullptr,
                  glm::vec4 uvRect = {0, 0, 1, 1}) {
  ScreenQuad q;
  q.position = position;
  q.size = size;
  q.color = color;
  q.image = image;
  q.uvRect = uvRect;
  return q;
}

// The quad covers a 100 x 100 target completely, so any black pixel is due to the fill.
ScreenQuad filled(float fill, FillOrigin origin, bool clockwise) {
  ScreenQuad q = quadAt({0, 0}, {100, 100}, glm::vec4(1));
  q.fill = fill;
  q.fillOrigin = origin;
  q.fillClockwise = clockwise;
  return q;
}

// Takes the quad by value and returns the changed copy. Nearest filtering keeps texel colours
// pure, so they can be compared directly.
ScreenQuad nearest(ScreenQuad q, glm::vec4 border = glm::vec4(0)) {
  q.sampling.filter = TextureFilter::Nearest;
  q.border = border;
  return q;
}

// One hidden window and renderer for the whole suite.
class WindowRenderer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::SharedWindow::open("render tests"); }
  static void TearDownTestSuite() { testsupport::SharedWindow::close(); }
  static Window* window() { return testsupport::SharedWindow::window(); }
  static Renderer* renderer() { return testsupport::SharedWindow::renderer(); }
  void SetUp() override {
    ASSERT_NE(window(), nullptr) << "needs a display (xvfb-run)";
    ASSERT_NE(renderer(), nullptr);
    // The renderer outlives each test, so a light set by an earlier one would otherwise still
    // shine here.
    renderer()->setLight({});
    camera.projection = Projection::Orthographic;
    camera.orthographicSize = 1.0f;  // two world units fill the height
    camera.position = {0, 0, 5};
    camera.background = {0, 0, 0, 1};
  }

  Image capture(std::initializer_list<DrawItem> items, int w = 64, int h = 64) {
    // The span only points into the initializer list, which lives until the caller's statement
    // ends, long enough for the capture.
    auto image = renderer()->capture(camera, w, h, std::span(items.begin(), items.size()));
    // ASSERT macros work only in functions that return void. This one notes the failure and hands
    // back an empty picture.
    EXPECT_TRUE(image.has_value());
    return image ? std::move(*image) : Image();
  }

  // Draws 2D items only into an off-screen target.
  Image draw2D(RenderTarget& target, const std::function<void(Renderer&)>& submit) {
    // Works on a copy, so the fixture's camera does not keep a pointer to a target that belongs to
    // the test.
    Camera c = camera;
    c.target = &target;
    renderer()->begin(c);
    submit(*renderer());
    renderer()->end();
    return target.read();
  }

  Camera camera;
  Mesh quad = makeQuad();
};

TEST_F(WindowRenderer, TexturedQuadLandsWhereExpected) {
  // Picture rows top-down: red green / blue white.
  Image picture(2, 2);
  picture.set(0, 0, kRed);
  picture.set(1, 0, kGreen);
  picture.set(0, 1, kBlue);
  picture.set(1, 1, kWhite);
  Material m("unlit");
  m.properties.setTexture(kBaseMap, &picture, {TextureFilter::Nearest, TextureWrap::Clamp});
  // The unit quad fills the middle 32x32 pixels of the 64x64 picture.
  Image out = capture({item(&quad, &m)});
  // 64 pixels for two units make 32 per unit, so the quad covers 16 to 47 both ways and each texel
  // fills 16 pixels. (20, 20) lies in the top left texel, (5, 5) outside the quad.
  struct Case {
    int x, y;
    Color32 expected;
  } cases[] = {{20, 20, kRed},   {44, 20, kGreen}, {20, 44, kBlue},
               {44, 44, kWhite}, {5, 5, kBlack},   {58, 58, kBlack}};
  for (const auto& c : cases) {
    EXPECT_TRUE(near(out.get(c.x, c.y), c.expected))
        << c.x << "," << c.y << " is " << show(out.get(c.x, c.y));
  }
  EXPECT_EQ(renderer()->stats().drawCalls, 1);
}

TEST_F(WindowRenderer, ChangedPictureShowsNextFrameUploadingOnlyItsDirtyPart) {
  Image picture(64, 64, kRed);
  Material m("unlit");
  m.properties.setTexture(kBaseMap, &picture, {TextureFilter::Nearest, TextureWrap::Clamp});
  TextureCache& cache = renderer()->textures();
  // The counter runs on across the whole suite, so only differences mean anything.
  uint64_t before = cache.bytesUploaded();
  capture({item(&quad, &m)});
  // The first use sends the whole picture: 64 x 64 pixels of 4 bytes, 16384 in all.
  EXPECT_EQ(cache.bytesUploaded() - before, 64u * 64u * 4u);
  // The upload takes the dirty mark with it; the next upload depends only on changes made after
  // this point.
  EXPECT_FALSE(picture.dirty().has_value());

  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) picture.set(x, y, kGreen);
  before = cache.bytesUploaded();
  // Two items show the picture; it still goes up once, and only the 16x16 changed corner.
  glm::mat4 elsewhere = glm::translate(glm::mat4(1.0f), {0, 0, -1});
  Image out = capture({item(&quad, &m), item(&quad, &m, elsewhere)});
  EXPECT_EQ(cache.bytesUploaded() - before, 16u * 16u * 4u);
  // 64 texels on 32 pixels put two texels on each pixel, so the green corner shows as the 8 x 8
  // pixels from 16 to 23.
  EXPECT_TRUE(near(out.get(18, 18), kGreen)) << show(out.get(18, 18));
  EXPECT_TRUE(near(out.get(40, 40), kRed)) << show(out.get(40, 40));

  before = cache.bytesUploaded();
  capture({item(&quad, &m)});
  EXPECT_EQ(cache.bytesUploaded(), before);
  // The picture ends with this test while the cache lives on, so its texture is dropped here while
  // the address is still valid.
  cache.forget(&picture);
}

TEST_F(WindowRenderer, MaterialShowsSwappedPictureAndBlockOverridesForOneItem) {
  Image red(1, 1, kRed), green(1, 1, kGreen);
  Material m("unlit");
  m.properties.setTexture(kBaseMap, &red);
  EXPECT_TRUE(near(capture({item(&quad, &m)}).get(32, 32), kRed));
  m.properties.setTexture(kBaseMap, &green);
  EXPECT_TRUE(near(capture({item(&quad, &m)}).get(32, 32), kGreen));

  // Two quads side by side sharing the material; the block tints only the right one.
  MaterialPropertyBlock block;
  // The base colour multiplies the texture, so black hides the green whatever the picture holds.
  block.setColor(kBaseColor, {0, 0, 0, 1});
  glm::mat4 left = glm::translate(glm::mat4(1.0f), {-0.5f, 0, 0});
  glm::mat4 right = glm::translate(glm::mat4(1.0f), {0.5f, 0, 0});
  Image out = capture({item(&quad, &m, left), item(&quad, &m, right, &block)});
  EXPECT_TRUE(near(out.get(20, 32), kGreen)) << show(out.get(20, 32));
  EXPECT_TRUE(near(out.get(44, 32), kBlack)) << show(out.get(44, 32));
}

TEST_F(WindowRenderer, NewPictureAtARecycledAddressIsUploaded) {
  std::optional<Image> slot;  // same storage, so the same address for both pictures
  Material m("unlit");
  // The optional builds its value in place, so the second picture gets the address of the first. A
  // cache that went by address and size alone would go on showing red.
  slot.emplace(4, 4, kRed);
  m.properties.setTexture(kBaseMap, &*slot);
  EXPECT_TRUE(near(capture({item(&quad, &m)}).get(32, 32), kRed));
  slot.reset();
  slot.emplace(4, 4, kGreen);
  EXPECT_TRUE(near(capture({item(&quad, &m)}).get(32, 32), kGreen));
  renderer()->textures().forget(&*slot);
}

TEST_F(WindowRenderer, MovedFromPictureIsEmptyAndNeverSentToGl) {
  Image picture(4, 4, kRed);
  // The move leaves an object that still exists and still has an address, but has no pixels. The
  // material below points at it.
  const Image taken = std::move(picture);
  ASSERT_TRUE(picture.empty());
  Material m("unlit");
  m.properties.setTexture(kBaseMap, &picture);
  TextureCache& cache = renderer()->textures();
  const uint64_t before = cache.bytesUploaded();
  LogCapture log;
  capture({item(&quad, &m)});
  // Marks pixels that the empty picture does not have, so the second capture tries the partial
  // upload path too.
  picture.markDirty({1, 1, 2, 2});  // a sub-image from no pixels at all
  capture({item(&quad, &m)});
  EXPECT_EQ(cache.bytesUploaded(), before);
  EXPECT_FALSE(log.contains("GL error"));
}

// Orders come and go for hours: the texture of every picture that is gone must go with it,
// whichever thread let the picture go.
TEST_F(WindowRenderer, TexturesOfDestroyedPicturesAreReleasedAtTheNextFrame) {
  TextureCache& cache = renderer()->textures();
  Material m("unlit");
  // The second way moves the owner into a thread's function and joins it, so the picture is gone
  // before the next frame. GL calls need the context of the render thread, so the texture itself
  // can only be released later, at that frame.
  const struct {
    const char* name;
    std::function<void(std::unique_ptr<Image>&)> destroy;
  } ways[] = {
      {"here", [](std::unique_ptr<Image>& p) { p.reset(); }},
      {"on a worker",
       [](std::unique_ptr<Image>& p) { std::thread([q = std::move(p)]() mutable {}).join(); }},
  };
  for (const auto& way : ways) {
    // An empty frame first releases whatever earlier tests left behind, so the count taken next is
    // a steady base.
    capture({});
    const size_t before = cache.size();
    for (int order = 0; order < 20; ++order) {
      auto picture = std::make_unique<Image>(8, 8, kGreen);
      m.properties.setTexture(kBaseMap, picture.get());
      EXPECT_TRUE(near(capture({item(&quad, &m)}).get(32, 32), kGreen)) << way.name;
      EXPECT_EQ(cache.size(), before + 1) << way.name << " order " << order;
      way.destroy(picture);
      // The material would otherwise keep a pointer to the destroyed picture.
      m.properties.setTexture(kBaseMap, nullptr);
      // The release happens in this frame, not at the moment of destruction.
      capture({});
      EXPECT_EQ(cache.size(), before) << way.name << " order " << order;
    }
  }
}

TEST_F(WindowRenderer, DepthAndQueuesOrderTheDrawing) {
  // Alpha 128 is 128/255, about 0.502. Over full red that leaves 255 x 0.498 = 127 red and adds
  // 128 blue.
  Image red(1, 1, kRed), green(1, 1, kGreen), halfBlue(1, 1, {0, 0, 255, 128});
  Material near_("unlit"), far_("unlit"), glass("transparent");
  near_.properties.setTexture(kBaseMap, &green);
  far_.properties.setTexture(kBaseMap, &red);
  glass.properties.setTexture(kBaseMap, &halfBlue);
  glm::mat4 front = glm::translate(glm::mat4(1.0f), {0, 0, 1});
  // The camera stands at z = 5 and looks along -Z, so the larger z of front is nearer.
  glm::mat4 back = glm::translate(glm::mat4(1.0f), {0, 0, -1});
  // The nearer opaque quad wins whatever the submit order.
  EXPECT_TRUE(
      near(capture({item(&quad, &near_, front), item(&quad, &far_, back)}).get(32, 32), kGreen));
  EXPECT_TRUE(
      near(capture({item(&quad, &far_, back), item(&quad, &near_, front)}).get(32, 32), kGreen));
  // Glass submitted first still blends over the opaque quad behind it.
  Color32 mixed = capture({item(&quad, &glass, front), item(&quad, &far_, back)}).get(32, 32);
  // Blue here shows that the glass was drawn after the opaque quad although it was submitted
  // first. Drawn before it, it would have blended with the black background.
  EXPECT_NEAR(mixed.r, 127, 4);
  EXPECT_NEAR(mixed.b, 128, 4);
  // Glass behind an opaque quad is hidden by the depth test.
  EXPECT_TRUE(
      near(capture({item(&quad, &glass, back), item(&quad, &near_, front)}).get(32, 32), kGreen));
}

TEST_F(WindowRenderer, LitShadingIsBrighterFacingTheLight) {
  Material m("lit");
  // Sets the light, draws one frame and returns the brightness of the centre pixel. The vector is
  // the way the light travels, so {0, 0, -1} shines from the camera onto the quad.
  auto shade = [&](glm::vec3 lightTravels) {
    DirectionalLight light;
    light.direction = lightTravels;
    light.ambient = glm::vec3(0.1f);
    renderer()->setLight(light);
    return brightness(capture({item(&quad, &m)}).get(32, 32));
  };
  // The quad faces +Z, towards the camera.
  int facing = shade({0, 0, -1});
  int slanted = shade({1, 0, -1});
  int edgeOn = shade({1, 0, 0});
  int behind = shade({0, 0, 1});
  EXPECT_GT(facing, slanted + 100);
  EXPECT_GT(slanted, edgeOn + 100);
  // A light from the side or from behind adds nothing; it must not darken the quad below the
  // ambient level either.
  EXPECT_EQ(edgeOn, behind);  // ambient only
  // Ambient 0.1 gives 25.5 per channel, rounded to 26, and three channels make 78.
  EXPECT_NEAR(behind, 3 * 26, 6);
}

TEST_F(WindowRenderer, CaseShowsPaintReliefAndWetSheen) {
  // Paint starts fully transparent, so the red case shows wherever nothing is painted. The drying
  // picture has full alpha everywhere, which stands for dry paint.
  Image base(1, 1, kRed), paint(8, 8, Color32{0, 0, 0, 0}), dry(8, 8, Color32{0, 0, 0, 255});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) paint.set(x, y, kBlue);  // left half painted
  Material m("case");
  m.properties.setTexture(kBaseMap, &base);
  m.properties.setTexture(kPaintSurface, &paint, {TextureFilter::Nearest, TextureWrap::Clamp});
  DirectionalLight light;
  light.direction = {0, 0, -1};  // from the camera: the highlight sits in the middle
  // Without ambient light, the brightness comes from the directional light and the sheen alone.
  light.ambient = glm::vec3(0.0f);
  renderer()->setLight(light);

  Image wet = capture({item(&quad, &m)});
  // The quad covers columns 16 to 47 and paint fills its left half, 16 to 31. Column 26 is
  // therefore paint and column 40 bare case.
  EXPECT_GT(wet.get(26, 32).b, 200);  // paint
  EXPECT_LT(wet.get(26, 32).r, 250);
  EXPECT_GT(wet.get(40, 32).r, 200);  // bare case
  EXPECT_LT(wet.get(40, 32).b, 10);   // no sheen without paint

  m.properties.setTexture(kDryingLayer, &dry);
  Image dried = capture({item(&quad, &m)});
  // Both pictures differ only in the drying layer, so the lost brightness is the wet sheen.
  EXPECT_GT(brightness(wet.get(30, 32)), brightness(dried.get(30, 32)) + 60);
  EXPECT_TRUE(near(dried.get(30, 32), kBlue, 4)) << show(dried.get(30, 32));

  // A relief picture with a ridge down the middle (screen x 28..36) tilts the shading at its
  // slopes and leaves flat parts alone.
  Image relief(16, 16, Color32{0, 0, 0, 255});
  // 16 texels on 32 pixels make two pixels each; texels 6 to 9 start at 16 + 12 = 28 and end
  // before 36.
  for (int y = 0; y < 16; ++y)
    for (int x = 6; x < 10; ++x) relief.set(x, y, kWhite);
  m.properties.setTexture(kReliefLayer, &relief, {TextureFilter::Nearest, TextureWrap::Clamp});
  Image bumped = capture({item(&quad, &m)});
  // Columns 35 and 27 sit at the two edges of the ridge, where the height changes and the surface
  // turns away from the light.
  EXPECT_LT(brightness(bumped.get(35, 32)), brightness(dried.get(35, 32)) - 100);
  EXPECT_LT(brightness(bumped.get(27, 32)), brightness(dried.get(27, 32)) - 100);
  // Left of the ridge, on top of it and right of it the height is constant, so the shading must
  // stay as it was.
  for (int x : {20, 31, 44}) EXPECT_TRUE(near(bumped.get(x, 20), dried.get(x, 20), 4)) << x;
}

TEST_F(WindowRenderer, CaptureAlbumPhotoSizeTopRowFirst) {
  Image red(1, 1, kRed), blue(1, 1, kBlue);
  Material top("unlit"), bottom("unlit");
  top.properties.setTexture(kBaseMap, &red);
  bottom.properties.setTexture(kBaseMap, &blue);
  camera.background = {0, 1, 0, 1};
  Mesh wide = makeQuad(0.8f, 1.0f);  // upper and lower halves of the 0.8 x 2 view
  glm::mat4 up = glm::translate(glm::mat4(1.0f), {0, 0.5f, 0});
  glm::mat4 down = glm::translate(glm::mat4(1.0f), {0, -0.5f, 0});
  camera.orthographicSize = 1.0f;
  // 800 x 1000 has an aspect of 0.8, so the view is 2 units high and 1.6 wide. The quads fill
  // columns 200 to 599 and meet at row 500.
  Image photo = capture({item(&wide, &top, up), item(&wide, &bottom, down)}, 800, 1000);
  ASSERT_EQ(photo.width(), 800);
  ASSERT_EQ(photo.height(), 1000);
  EXPECT_TRUE(near(photo.get(400, 100), kRed)) << show(photo.get(400, 100));
  EXPECT_TRUE(near(photo.get(400, 900), kBlue)) << show(photo.get(400, 900));
  // Rows 480 and 520 lie close to the seam on both sides. The green background would show up in a
  // gap or if the halves were shifted.
  EXPECT_TRUE(near(photo.get(400, 480), kRed));
  EXPECT_TRUE(near(photo.get(400, 520), kBlue));
}

TEST_F(WindowRenderer, ViewportAndClearFlagsLimitWhatIsTouched) {
  auto target = RenderTarget::create(64, 32);
  ASSERT_NE(target, nullptr);
  Camera c = camera;
  c.target = target.get();
  c.background = {1, 0, 0, 1};
  // A frame without items still clears, so the whole target turns red.
  renderer()->begin(c);
  renderer()->end();
  // Right half only, cleared blue, with a white quad in its middle.
  c.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
  c.background = {0, 0, 1, 1};
  // No texture is set, and the quad comes out white.
  Material m("unlit");
  renderer()->begin(c);
  renderer()->submit(item(&quad, &m));
  renderer()->end();
  Image out = target->read();
  EXPECT_TRUE(near(out.get(10, 16), kRed)) << show(out.get(10, 16));
  EXPECT_TRUE(near(out.get(34, 2), kBlue)) << show(out.get(34, 2));
  // The viewport covers columns 32 to 63. Two units over 32 rows make 16 pixels per unit, so the
  // quad sits at columns 40 to 55 and rows 8 to 23.
  EXPECT_TRUE(near(out.get(48, 16), kWhite)) << show(out.get(48, 16));
  // Without colour clearing the earlier picture stays.
  c.viewport = {0, 0, 1, 1};
  // The viewport is the full target again, so a colour clear would wipe both halves.
  c.clearColor = false;
  renderer()->begin(c);
  renderer()->end();
  Image kept = target->read();
  EXPECT_TRUE(near(kept.get(10, 16), kRed));
  EXPECT_TRUE(near(kept.get(34, 2), kBlue));
}

TEST_F(WindowRenderer, TextHasInkInsideItsBoxOnly) {
  auto target = RenderTarget::create(256, 64);
  ASSERT_NE(target, nullptr);
  struct Case {
    const char* text;
    TextAlign align;
  } cases[] = {{"Hello", TextAlign::Left},
               {"\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C", TextAlign::Left},
               {"Hello", TextAlign::Right},
               {"Hello", TextAlign::Center}};
  for (const auto& c : cases) {
    TextDraw text{c.text, {8, 8}, 240, 28, glm::vec4(1), c.align};
    TextSize size = renderer()->measureText(c.text, 28);
    // The share of the spare width that lies left of the text. A 90 wide text aligned right starts
    // at 8 + (240 - 90) = 158.
    float factor = c.align == TextAlign::Left ? 0.0f : c.align == TextAlign::Center ? 0.5f : 1.0f;
    float left = 8 + (240 - size.width) * factor;
    Image out = draw2D(*target, [&](Renderer& r) { r.submitText(text); });
    int inside = 0, outside = 0;
    for (int y = 0; y < out.height(); ++y) {
      for (int x = 0; x < out.width(); ++x) {
        bool ink = out.get(x, y).r > 100;
        // Two pixels of slack on each side allow for smoothed edges and glyphs that reach slightly
        // past their advance.
        bool inBox = x >= left - 2 && x <= left + size.width + 2 && y >= 6 && y <= 10 + size.height;
        (inBox ? inside : outside) += ink;
      }
    }
    EXPECT_GT(inside, 60) << c.text;
    EXPECT_EQ(outside, 0) << c.text;
  }
}

TEST_F(WindowRenderer, ScreenQuadsFillSliceAndTexture) {
  auto target = RenderTarget::create(100, 100);
  ASSERT_NE(target, nullptr);
  Image picture(3, 1);
  picture.set(0, 0, kRed);
  picture.set(1, 0, kGreen);
  picture.set(2, 0, kBlue);
  // Positions are pixels from the top left. The first quad covers x 10 to 29 and y 10 to 39, so
  // (35, 15) and (15, 45) stay black. A uvRect holds a start and a size: {2/3, 0, 1/3, 1} is the
  // last of the three texels.
  struct Case {
    ScreenQuad quad;
    std::vector<std::pair<glm::ivec2, Color32>> expect;
  } cases[] = {
      {quadAt({10, 10}, {20, 30}, {0, 1, 0, 1}),
       {{{15, 15}, kGreen}, {{35, 15}, kBlack}, {{15, 45}, kBlack}}},
      // Half a turn clockwise from the bottom shows the left half.
      {filled(0.5f, FillOrigin::Bottom, true), {{{20, 50}, kWhite}, {{80, 50}, kBlack}}},
      // A quarter turn counter-clockwise from the top shows the top-left quarter.
      {filled(0.25f, FillOrigin::Top, false),
       {{{20, 20}, kWhite}, {{80, 20}, kBlack}, {{20, 80}, kBlack}}},
      {filled(0.0f, FillOrigin::Left, true), {{{50, 50}, kBlack}}},
      {filled(1.0f, FillOrigin::Right, true), {{{2, 2}, kWhite}, {{97, 97}, kWhite}}},
      // The last third of the picture only: all blue.
      {nearest(quadAt({0, 0}, {100, 100}, glm::vec4(1), &picture, {2.0f / 3, 0, 1.0f / 3, 1})),
       {{{10, 50}, kBlue}, {{90, 50}, kBlue}}},
      // Nine-slice: the one-pixel side columns stay one screen pixel wide, the middle stretches.
      {nearest(quadAt({0, 0}, {100, 100}, glm::vec4(1), &picture), {1, 0, 1, 0}),
       {{{0, 50}, kRed}, {{10, 50}, kGreen}, {{90, 50}, kGreen}, {{99, 50}, kBlue}}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Each case begins with a clear to black, so nothing is left over from the one before.
    Image out = draw2D(*target, [&](Renderer& r) { r.submitQuad(cases[i].quad); });
    for (const auto& [p, color] : cases[i].expect) {
      EXPECT_TRUE(near(out.get(p.x, p.y), color))
          << "case " << i << " at " << p.x << "," << p.y << ": " << show(out.get(p.x, p.y));
    }
  }
}

TEST_F(WindowRenderer, BadInputIsLoggedAndSkipped) {
  LogCapture log;
  Material unknown("no-such-shader");
  Mesh broken = makeQuad();
  // The index 99 is far past the vertices of a quad. Two valid ones follow to complete a triangle,
  // so the range is the only fault.
  broken.indices.push_back(99);
  broken.indices.push_back(0);
  broken.indices.push_back(1);
  // Tells the renderer that the mesh was edited by hand.
  broken.touch();
  Material m("unlit");
  Image out = capture({item(&quad, &unknown), item(&broken, &m), item(nullptr, &m)});
  EXPECT_TRUE(near(out.get(32, 32), kBlack));
  // The unknown shader, the broken mesh and the null mesh are each left out, and the frame still
  // completes.
  EXPECT_EQ(renderer()->stats().itemsSkipped, 3);
  EXPECT_TRUE(log.contains("no-such-shader"));
  EXPECT_TRUE(log.contains("past its"));
  {
    // A second capture opened here holds only the lines of the second frame.
    LogCapture again;  // the same faults next frame are not logged again
    capture({item(&quad, &unknown), item(&broken, &m)});
    EXPECT_TRUE(again.lines().empty());
  }
  // An empty or negative size gives null or an empty result, so callers have to check before use.
  EXPECT_EQ(RenderTarget::create(0, 10), nullptr);
  EXPECT_FALSE(renderer()->capture(camera, -1, 5, {}).has_value());
}

TEST_F(WindowRenderer, MeshEditShowsAfterTouch) {
  Material m("unlit");
  // Half a unit makes 16 pixels, columns 24 to 39, so the centre is covered. A shift of 0.75 moves
  // the quad to columns 48 to 63, which leaves 32 black and covers 56.
  Mesh moving = makeQuad(0.5f, 0.5f);
  EXPECT_TRUE(near(capture({item(&moving, &m)}).get(32, 32), kWhite));
  for (auto& p : moving.positions) p.x += 0.75f;
  // The positions were changed in place, and without this call the renderer has no sign that its
  // copy is out of date.
  moving.touch();
  Image out = capture({item(&moving, &m)});
  EXPECT_TRUE(near(out.get(32, 32), kBlack));
  EXPECT_TRUE(near(out.get(56, 32), kWhite));
  renderer()->meshes().forget(&moving);
}

TEST_F(WindowRenderer, ScreenshotWritesTheBackBuffer) {
  Camera c = camera;
  c.background = {0.2f, 0.4f, 0.6f, 1};
  // The camera has no target, so the frame goes to the window's back buffer.
  renderer()->begin(c);
  renderer()->submitQuad(quadAt({0, 0}, {64, 64}, {1, 0, 0, 1}));
  renderer()->end();
  std::string path =
      (std::filesystem::temp_directory_path() / "render_screenshot_test.png").string();
  // Has to come before present: after a swap the content of the back buffer is undefined.
  ASSERT_TRUE(window()->screenshot(path));
  window()->present();
  auto shot = loadImage(path);
  // Removed before the checks, so a failed assertion does not leave the file behind.
  std::remove(path.c_str());
  ASSERT_TRUE(shot.has_value());
  EXPECT_EQ(shot->width(), window()->width());
  EXPECT_EQ(shot->height(), window()->height());
  EXPECT_TRUE(near(shot->get(10, 10), kRed)) << show(shot->get(10, 10));
  // The background 0.2, 0.4, 0.6 times 255 gives 51, 102, 153. The point lies outside the 64 x 64
  // red quad.
  EXPECT_TRUE(near(shot->get(200, 200), {51, 102, 153, 255})) << show(shot->get(200, 200));
}

TEST_F(WindowRenderer, EventsArriveAsPlainStructs) {
  // Empties the queue of events left from opening the window or from earlier tests, so exactly the
  // five pushed below are counted.
  window()->pollEvents();
  // SDL copies the event into its queue, so the caller can go on to reuse its own.
  auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_SPACE;
  push(e);
  e.key.keysym.sym = SDLK_a;
  e.type = SDL_KEYUP;
  push(e);
  // SDL_Event is a union, so old key fields would show through as button fields if it were not
  // zeroed.
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 12;
  e.button.y = 34;
  push(e);
  e = {};
  e.type = SDL_FINGERMOTION;
  e.tfinger.fingerId = 7;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  push(e);
  e = {};
  e.type = SDL_QUIT;
  push(e);
  auto events = window()->pollEvents();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].type, InputEventType::KeyDown);
  // Keys arrive as lower case names and not as SDL codes.
  EXPECT_EQ(events[0].key, "space");
  EXPECT_EQ(events[1].type, InputEventType::KeyUp);
  EXPECT_EQ(events[1].key, "a");
  EXPECT_EQ(events[2].type, InputEventType::MouseDown);
  // The right button is 1 here, whereas SDL numbers it 3.
  EXPECT_EQ(events[2].button, 1);
  EXPECT_EQ(events[2].position, glm::vec2(12, 34));
  EXPECT_EQ(events[3].type, InputEventType::FingerMove);
  EXPECT_EQ(events[3].fingerId, 7);
  // SDL gives finger positions as fractions of the window. They arrive in pixels like the mouse:
  // 0.5 and 0.25 of 256 are 128 and 64.
  EXPECT_EQ(events[3].position, glm::vec2(128, 64));
  EXPECT_EQ(events[4].type, InputEventType::Quit);
}

// Runs in a fresh process so that no earlier window has started the video system.
TEST(WindowCreate, FailureIsLoggedAndNothing) {
  // This style runs the test program anew for the child instead of going on from a bare fork. The
  // child reports through its exit code, 0 only if no window came back and the reason was logged.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        LogCapture log;
        auto window = Window::create({});
        std::exit(window == nullptr && log.contains("video system does not start") ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
