/*
 * Draws a canvas into off-screen targets with the real renderer and judges the result by counting
 * pixels. Each test builds its elements once and renders them at two sizes, with the screen size
 * set to match the target each time. Colour predicates separate the red shapes from the white
 * text, and counts inside and outside the expected rectangles show both that a shape is there and
 * that it has not spread.
 */
#include <gtest/gtest.h>

#include "tests/support/SharedWindow.h"

#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

// Pure red adds up to 255 and stays below the bound, so the badge is not mistaken for white text,
// which can reach 765.
bool bright(Color32 c) {
  return c.r + c.g + c.b > 300;
}
// The caps on green and blue keep white text out of the red counts.
bool reddish(Color32 c) {
  return c.r > 200 && c.g < 60 && c.b < 60;
}

// Counts pixels for which `pred` holds inside [x0, x1) x [y0, y1), top-left coordinates.
template <class Pred>
int count(const engine::Image& img, int x0, int y0, int x1, int y1, Pred pred) {
  int n = 0;
  // The rectangle is clipped to the image, so bounds beyond its edges count nothing and read no
  // pixel outside. Each match adds 1, the value of a true predicate.
  for (int y = std::max(y0, 0); y < std::min(y1, img.height()); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, img.width()); ++x) n += pred(img.get(x, y));
  return n;
}

// The interface drawn for real into off-screen targets of two sizes, as the window would.
class WindowInterface : public UiWorld {
 protected:
  // One window and renderer serve the whole suite, opened before its first test and closed after
  // its last.
  static void SetUpTestSuite() { testsupport::SharedWindow::open("interface tests"); }
  static void TearDownTestSuite() { testsupport::SharedWindow::close(); }
  static Window* window() { return testsupport::SharedWindow::window(); }
  static Renderer* renderer() { return testsupport::SharedWindow::renderer(); }
  void SetUp() override {
    UiWorld::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so the tests do not use a null
    // renderer.
    ASSERT_NE(window(), nullptr) << "needs a display (xvfb-run)";
    ASSERT_NE(renderer(), nullptr);
  }

  engine::Image render(int w, int h) {
    // Layout reads the screen size, so it has to equal the target's before the interface is drawn.
    setScreen(w, h);
    auto target = RenderTarget::create(w, h);
    EXPECT_NE(target, nullptr);
    // ASSERT macros need a void function, so a failed target is reported by EXPECT and answered
    // with an empty image.
    if (!target) return {};
    Camera c;
    c.target = target.get();
    c.background = {0, 0, 0, 1};
    renderer()->begin(c);
    drawInterface(*renderer(), world);
    renderer()->end();
    return target->read();
  }
};

TEST_F(WindowInterface, ImageAndTextLandAtTheirAnchorsInTwoSizes) {
  // A red 20x20 square in the top-right corner, 5 pixels in.
  image("badge", canvas, {1, 1}, {20, 20}, {-5, -5})->color = {1, 0, 0, 1};
  // White text in a 100x40 box at the bottom left.
  RectTransform* box = element("label", canvas, {0, 0}, {100, 40});
  Text* text = box->gameObject().AddComponent<Text>();
  text->text = "Hi 好";
  text->fontSize = 28;
  text->alignment = TextAnchor::MiddleLeft;

  for (glm::ivec2 size : {glm::ivec2(200, 120), glm::ivec2(160, 200)}) {
    const engine::Image out = render(size.x, size.y);
    ASSERT_EQ(out.width(), size.x);
    const int w = size.x, h = size.y;
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    // The canvas measures up from the bottom and the image down from the top. The badge therefore
    // covers columns w - 25 to w - 5 and rows 5 to 25, with its centre at (w - 15, 15).
    EXPECT_TRUE(reddish(out.get(w - 15, 15))) << "badge centre " << at;
    EXPECT_EQ(count(out, w - 25, 5, w - 5, 25, reddish), 400) << "the whole badge " << at;
    // The same 400 = 20 x 20 over the full image means that no red pixel lies outside the badge.
    EXPECT_EQ(count(out, 0, 0, w, h, reddish), 400) << "nothing red elsewhere " << at;
    EXPECT_GT(count(out, 0, h - 40, 100, h, bright), 30) << "text in its box " << at;
    EXPECT_EQ(count(out, 0, 0, w, h - 40, bright), 0) << "no text above its box " << at;
  }
}

TEST_F(WindowInterface, ScaledCanvasGrowsWithTheWindow) {
  canvas->scaler.mode = ScaleMode::ScaleWithScreenSize;
  canvas->scaler.referenceResolution = {100, 100};
  image("centre", canvas, {.5f, .5f}, {20, 20})->color = {1, 0, 0, 1};
  EXPECT_EQ(count(render(100, 100), 0, 0, 100, 100, reddish), 400);
  // Twice the reference resolution doubles each side: 20 becomes 40, and 40 x 40 = 1600 pixels.
  EXPECT_EQ(count(render(200, 200), 0, 0, 200, 200, reddish), 1600);
}

}  // namespace
}  // namespace engine::testing
