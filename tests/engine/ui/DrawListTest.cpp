/*
 * Builds small canvas scenes, turns them into draw commands and checks position, size, colour,
 * texture part and order without opening a window. Layout measures from the bottom left with y up,
 * while the commands use top-left pixels with y down, so on this 800 x 600 screen an element's top
 * is 600 minus its upper edge. Tests go through draw() for the full command list or quads() for
 * the images in it.
 */
#include <gtest/gtest.h>

#include "engine/render/SceneRendering.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

// What the interface draws, without a window.
class InterfaceDrawing : public UiWorld {
 protected:
  // The list is built again on each call, so a test can change the scene and draw once more.
  std::vector<UiDrawCommand> draw(TextMeasure measure = {}) {
    return buildInterface(world, std::move(measure), static_cast<float>(Screen::height)).commands;
  }
  std::vector<ScreenQuad> quads() {
    std::vector<ScreenQuad> out;
    for (const auto& c : draw())
      if (const auto* q = std::get_if<ScreenQuad>(&c)) out.push_back(*q);
    return out;
  }
};

void expectVec(glm::vec2 got, glm::vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

void expectVec(glm::vec4 got, glm::vec4 want, const char* what) {
  // Tighter than the pixel tolerance above, because these four numbers are texture fractions
  // between 0 and 1.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << what << " [" << i << "]";
}

TEST_F(InterfaceDrawing, QuadsAreFlippedToTopLeftPixelsInDrawingOrder) {
  Canvas* top = makeCanvas("Top", 1);
  // Added before the panel, yet expected last, since the canvas order outranks the order of
  // creation. Being 10 wide at the right edge, it starts at x = 800 - 10 = 790.
  image("over", top, {1, 1}, {10, 10})->color = {0, 0, 1, 1};
  UiImage* panel = image("panel", canvas, {0, 0}, {100, 50});
  panel->color = {1, 0, 0, 1};
  image("child", panel, {0, 0}, {20, 20})->color = {0, 1, 0, 1};
  const auto q = quads();
  ASSERT_EQ(q.size(), 3u);
  expectVec(q[0].position, {0, 550}, "panel at the bottom left");
  expectVec(q[0].size, {100, 50}, "panel size");
  EXPECT_EQ(q[1].color, glm::vec4(0, 1, 0, 1)) << "child over its parent";
  expectVec(q[1].position, {0, 580}, "child");
  expectVec(q[2].position, {790, 0}, "the higher canvas last, at the top right");
}

TEST_F(InterfaceDrawing, SpritePartFillAndAspect) {
  engine::Image picture(100, 50, {255, 255, 255, 255});
  UiImage* part = image("part", canvas, {0, 0}, {100, 100});
  // In a 100 x 50 picture, x 10 and width 40 become 0.1 and 0.4, and height 25 becomes 0.5. The
  // sprite's y and the texture's v run opposite ways, so y = 0 gives v = 1 - 25 / 50 = 0.5.
  part->sprite = {&picture, {10, 0, 40, 25}};
  UiImage* fitted = image("fitted", canvas, {0, 0}, {100, 100});
  fitted->sprite = Sprite::whole(picture);
  // The 2:1 picture takes 100 x 50 of its square and leaves 25 pixels above and below, which puts
  // its top at 500 + 25 = 525.
  fitted->preserveAspect = true;
  UiImage* half = image("half", canvas, {0, 0}, {100, 100});
  half->type = ImageType::Filled;
  half->fillAmount = 0.5f;
  half->fillOrigin = FillOrigin::Top;
  UiImage* empty = image("empty", canvas, {0, 0}, {100, 100});
  empty->type = ImageType::Filled;
  empty->fillAmount = 0.0f;

  const auto q = quads();
  ASSERT_EQ(q.size(), 3u) << "an empty fill draws nothing";
  EXPECT_EQ(q[0].image, &picture);
  expectVec(q[0].uvRect, {0.1f, 0.5f, 0.4f, 0.5f}, "the sprite's top-left part");
  expectVec(q[1].size, {100, 50}, "fitted to the picture's 2:1");
  expectVec(q[1].position, {0, 525}, "centred in its rectangle");
  EXPECT_EQ(q[2].fill, 0.5f);
  EXPECT_EQ(q[2].fillOrigin, FillOrigin::Top);
}

TEST_F(InterfaceDrawing, MaskCropsPlainQuadsAndSkipsWhatIsOutside) {
  UiImage* view = image("view", canvas, {0, 0}, {100, 100});
  view->gameObject().AddComponent<RectMask>();
  // Centred on the view, it spans x -100 to 200. The view keeps 0 to 100, so the crop drops 100 of
  // 300 pixels on either side and the texture range shrinks to match.
  image("wide", view, {.5f, .5f}, {300, 100});
  image("outside", view, {0, 0}, {50, 50}, {200, 0});
  const auto q = quads();
  ASSERT_EQ(q.size(), 2u);
  expectVec(q[1].position, {0, 500}, "cropped to the view");
  expectVec(q[1].size, {100, 100}, "cropped size");
  expectVec(q[1].uvRect, {1.0f / 3, 0, 1.0f / 3, 1}, "the middle third of the picture");
}

TEST_F(InterfaceDrawing, TextIsPlacedByItsAlignment) {
  RectTransform* box = element("box", canvas, {.5f, .5f}, {200, 100});  // x 300..500, y 250..350
  Text* text = box->gameObject().AddComponent<Text>();
  text->text = "hello";
  text->fontSize = 20;
  struct Case {
    TextAnchor anchor;
    float top;  // top-left y of the text box
    TextAlign align;
  } cases[] = {
      {TextAnchor::UpperLeft, 250, TextAlign::Left},
      {TextAnchor::MiddleCenter, 290, TextAlign::Center},
      {TextAnchor::LowerRight, 330, TextAlign::Right},
  };
  // A fixed measure makes the result independent of fonts: the text is as high as its size, 20.
  // Centred in 250..350 it starts at 300 - 10 = 290, and at the bottom at 350 - 20 = 330.
  // Horizontal alignment does not move the box; it is passed on in align.
  auto measure = [](std::string_view, float size) { return TextSize{50, size}; };
  for (const Case& c : cases) {
    text->alignment = c.anchor;
    const auto commands = draw(measure);
    ASSERT_EQ(commands.size(), 1u);
    const auto& d = std::get<TextDraw>(commands[0]);
    EXPECT_EQ(d.text, "hello");
    expectVec(d.position, {300, c.top}, "text box top left");
    EXPECT_EQ(d.boxWidth, 200);
    EXPECT_EQ(d.size, 20);
    EXPECT_EQ(d.align, c.align);
  }
}

TEST_F(InterfaceDrawing, WorldSpaceCanvasFollowsItsProjectedCorners) {
  GameObject* eye = world.CreateGameObject("Camera");
  eye->setTag("MainCamera");
  auto* camera = eye->AddComponent<CameraComponent>();
  camera->projection = Projection::Orthographic;
  camera->orthographicSize = 5;  // 600 pixels show 10 units: 60 pixels a unit
  eye->transform().setPosition({0, 0, -10});
  Canvas* board = makeCanvas("Board", 0);
  board->renderMode = CanvasRenderMode::WorldSpace;
  board->GetComponent<RectTransform>()->sizeDelta = {2, 2};
  // The board covers x 0 to 2 and y -1 to 1, so the sticker covers x 0 to 1 and y -1 to 0. World
  // (0, 0) is the screen centre, which is therefore the sticker's top-left corner, (400, 300).
  board->transform().setPosition({1, 0, 0});
  RectTransform* sticker = element("sticker", board, {0, 0}, {1, 1});
  sticker->gameObject().AddComponent<UiImage>();
  const auto q = quads();
  ASSERT_EQ(q.size(), 1u);
  expectVec(q[0].position, {400, 300}, "bottom-left unit of a board centred one unit right");
  expectVec(q[0].size, {60, 60}, "one unit");
  eye->transform().setPosition({0, 0, 10});
  EXPECT_TRUE(quads().empty()) << "behind the camera";
}

}  // namespace
}  // namespace engine::testing
