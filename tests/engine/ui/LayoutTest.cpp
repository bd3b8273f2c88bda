/*
 * Checks where elements end up on screen, first from anchors, pivots, canvas scaling and
 * transforms, then from layout groups that place their children. Screen rectangles are measured
 * from the bottom left with y up, whereas the group tests convert them to offsets from the group's
 * top left with y down, which reads like a row or a grid. Layout groups take effect when apply()
 * or rebuildLayouts() is called, so settings and children have to be in place before that.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

using RectLayout = UiWorld;

TEST_F(RectLayout, AnchorsAndPivotPlaceElementsInTwoScreenSizes) {
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    // Expected min corner and size as a function of the screen size W x H: k * (W, H) + c.
    glm::vec2 minScreenShare, minConst, sizeScreenShare, sizeConst;
  } cases[] = {
      {"bottom left",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {100, 50},
       {0, 0},
       {10, 20},
       {0, 0},
       {100, 50}},
      {"top right",
       {1, 1},
       {1, 1},
       {1, 1},
       {0, 0},
       {100, 50},
       {1, 1},
       {-100, -50},
       {0, 0},
       {100, 50}},
      {"centre",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {100, 50},
       {.5f, .5f},
       {-50, -25},
       {0, 0},
       {100, 50}},
      {"top left, pivot at its top left",
       {0, 1},
       {0, 1},
       {0, 1},
       {5, -5},
       {100, 50},
       {0, 1},
       {5, -55},
       {0, 0},
       {100, 50}},
      {"centre anchor, corner pivot",
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {0, 0},
       {100, 50},
       {.5f, .5f},
       {0, 0},
       {0, 0},
       {100, 50}},
      {"stretched with a margin",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-20, -20},
       {0, 0},
       {10, 10},
       {1, 1},
       {-20, -20}},
      {"bottom bar", {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 40}, {0, 0}, {0, 0}, {1, 0}, {0, 40}},
  };
  // Two sizes tell the share of the screen from the constant part. For the top right case the
  // corner is (800 - 100, 600 - 50) = (700, 550) on the first and (924, 718) on the second. In the
  // stretched case the negative size is added to the anchored span: 800 - 20 = 780 wide, with the
  // centred pivot splitting the margin into 10 on either side.
  const glm::ivec2 screens[] = {{800, 600}, {1024, 768}};
  for (const Case& c : cases) {
    RectTransform* rt = element(c.what, canvas, {0, 0}, c.sizeDelta, c.position);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    for (glm::ivec2 s : screens) {
      setScreen(s.x, s.y);
      const glm::vec2 screen(s);
      expectRect(rt->screenRect(), c.minScreenShare * screen + c.minConst,
                 c.sizeScreenShare * screen + c.sizeConst,
                 std::string(c.what) + " at " + std::to_string(s.x) + "x" + std::to_string(s.y));
    }
  }
}

TEST_F(RectLayout, ScalerBlendsWidthAndHeightRatios) {
  struct Case {
    ScaleMode mode;
    float constant, match;
    glm::vec2 screen;
    float expected;
  } cases[] = {
      {ScaleMode::ConstantPixelSize, 1.5f, 0, {1600, 1200}, 1.5f},
      {ScaleMode::ScaleWithScreenSize, 1, 0, {1600, 1200}, 2.0f},
      {ScaleMode::ScaleWithScreenSize, 1, 0, {1600, 600}, 2.0f},
      {ScaleMode::ScaleWithScreenSize, 1, 1, {1600, 600}, 1.0f},
      {ScaleMode::ScaleWithScreenSize, 1, 0.5f, {1600, 600}, std::sqrt(2.0f)},
      {ScaleMode::ScaleWithScreenSize, 1, 0, {0, 0}, 1.0f},
  };
  // On 1600 x 600 the width ratio is 2 and the height ratio 1. Match 0 takes the width, 1 the
  // height, and 0.5 the geometric mean, 2^0.5 * 1^0.5, which is about 1.41 and not the average
  // 1.5. A screen of zero size falls back to 1 instead of a factor of 0.
  for (const Case& c : cases) {
    CanvasScaler s;
    s.mode = c.mode;
    s.scaleFactor = c.constant;
    s.referenceResolution = {800, 600};
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.factor(c.screen), c.expected, 1e-4) << c.screen.x << "x" << c.screen.y;
  }
}

TEST_F(RectLayout, ScaledCanvasKeepsAnchoredElementsInProportion) {
  canvas->scaler.mode = ScaleMode::ScaleWithScreenSize;
  canvas->scaler.referenceResolution = {800, 600};
  RectTransform* corner = element("corner", canvas, {1, 0}, {100, 50});
  // The element is drawn at twice its size, 200 x 100, so at the right edge it starts at 1600 -
  // 200 = 1400.
  setScreen(1600, 1200);
  expectRect(corner->screenRect(), {1400, 0}, {200, 100}, "2x");
  setScreen(800, 600);
  expectRect(corner->screenRect(), {700, 0}, {100, 50}, "1x");
}

TEST_F(RectLayout, TransformOffsetAndScaleApplyAboutThePivot) {
  RectTransform* panel = element("panel", canvas, {.5f, .5f}, {200, 200});
  RectTransform* badge = element("badge", panel, {1, 1}, {50, 50});
  panel->transform().setLocalScale({2, 2, 1});
  // The panel doubles about its centre (400, 300); the badge stays in its top-right corner.
  expectRect(panel->screenRect(), {200, 100}, {400, 400}, "panel");
  expectRect(badge->screenRect(), {500, 400}, {100, 100}, "badge");
  // The offset is in the panel's units, which are doubled, so -10 moves the badge 20 pixels, from
  // 500 to 480.
  badge->transform().setLocalPosition({-10, 0, 0});
  expectRect(badge->screenRect(), {480, 400}, {100, 100}, "badge moved by its transform");
}

// group() builds a group with its children but does not lay it out, which lets a test change
// spacing, padding or alignment first. placed() then applies the layout and reads the result back.
class LayoutGroups : public UiWorld {
 protected:
  // Offsets of each child's top left from the group's top left, y down.
  std::vector<glm::vec2> placed(LayoutGroup* group) {
    group->apply();
    const UiRect g = group->GetComponent<RectTransform>()->screenRect();
    std::vector<glm::vec2> out;
    for (const Transform* t : group->transform().children()) {
      // Leaves the result with one entry per active child, so an index counts placed children and
      // not hierarchy positions.
      if (!t->gameObject().activeSelf()) continue;
      const UiRect r = t->gameObject().GetComponent<RectTransform>()->screenRect();
      // With y up the top edge is the maximum, so the group's top minus the child's top is the
      // distance downwards.
      out.push_back({r.min.x - g.min.x, g.max().y - r.max().y});
    }
    return out;
  }
  template <class G>
  G* group(glm::vec2 size, std::vector<glm::vec2> childSizes) {
    RectTransform* rt = element("group", canvas, {.5f, .5f}, size);
    for (size_t i = 0; i < childSizes.size(); ++i)
      element("child" + std::to_string(i), rt, {.5f, .5f}, childSizes[i])->pivot = {.5f, .5f};
    return rt->gameObject().AddComponent<G>();
  }
};

TEST_F(LayoutGroups, PlaceChildrenBySpacingPaddingAndAlignment) {
  const std::vector<glm::vec2> three = {{100, 50}, {60, 30}, {80, 40}};
  // Padding is given as left, right, top, bottom. In the padded row the children start at 5, then
  // 5 + 100 + 10 = 115, then 115 + 60 + 10 = 185. The centred row is 100 + 60 + 80 + 2 * 10 = 260
  // wide, so it starts at (400 - 260) / 2 = 70, and its children are centred one by one in the
  // height: (100 - 50) / 2 = 25 for the first.
  struct Case {
    const char* what;
    std::function<LayoutGroup*()> make;
    std::vector<glm::vec2> expected;
  } cases[] = {
      {"row, padded",
       [&] {
         auto* g = group<HorizontalLayoutGroup>({400, 100}, three);
         g->spacing = 10;
         g->padding = {5, 0, 7, 0};
         return g;
       },
       {{5, 7}, {115, 7}, {185, 7}}},
      {"row, centred",
       [&] {
         auto* g = group<HorizontalLayoutGroup>({400, 100}, three);
         g->spacing = 10;
         g->childAlignment = TextAnchor::MiddleCenter;
         return g;
       },
       {{70, 25}, {180, 35}, {250, 30}}},
      {"column",
       [&] {
         auto* g = group<VerticalLayoutGroup>({400, 100}, three);
         g->spacing = 5;
         return g;
       },
       {{0, 0}, {0, 55}, {0, 90}}},
      {"column taller than the group, right aligned",
       [&] {
         // The children need 50 + 30 + 40 + 10 = 130 in a height of 100. Lower alignment would
         // start them at -30, but the start is held at 0 and they overflow at the bottom. Across
         // the column they still align right: 400 - 60 = 340.
         auto* g = group<VerticalLayoutGroup>({400, 100}, three);
         g->spacing = 5;
         g->childAlignment = TextAnchor::LowerRight;
         return g;
       },
       {{300, 0}, {340, 55}, {320, 90}}},
      {"flexible grid",
       [&] {
         // Three cells need 3 * 100 + 2 * 10 = 320 of the 330 available, so the fourth wraps to
         // the next row at 50 + 5 = 55.
         auto* g = group<GridLayoutGroup>({330, 200}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}});
         g->cellSize = {100, 50};
         g->spacing = {10, 5};
         return g;
       },
       {{0, 0}, {110, 0}, {220, 0}, {0, 55}}},
      {"two-column grid",
       [&] {
         auto* g = group<GridLayoutGroup>({330, 200}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}});
         g->cellSize = {100, 50};
         g->spacing = {10, 5};
         g->constraint = GridConstraint::FixedColumnCount;
         g->constraintCount = 2;
         return g;
       },
       {{0, 0}, {110, 0}, {0, 55}, {110, 55}}},
  };
  for (const Case& c : cases) {
    LayoutGroup* g = c.make();
    const auto got = placed(g);
    ASSERT_EQ(got.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-3) << c.what << " child " << i;
      EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-3) << c.what << " child " << i;
    }
    // Takes the finished group out of play before the next one is built in the same place.
    g->gameObject().SetActive(false);
  }
}

TEST_F(LayoutGroups, GridCellsResizeChildrenAndInactiveChildrenAreSkipped) {
  auto* g = group<GridLayoutGroup>({330, 200}, {{7, 7}, {7, 7}, {7, 7}});
  g->cellSize = {100, 50};
  // The remaining two children move up into the first two cells instead of leaving a gap, so the
  // second of them sits at x = 100, there being no spacing.
  g->transform().GetChild(0)->gameObject().SetActive(false);
  const auto got = placed(g);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[1].x, 100, 1e-3);
  const auto* child = g->transform().GetChild(1)->gameObject().GetComponent<RectTransform>();
  EXPECT_EQ(child->rect().size, glm::vec2(100, 50));
}

TEST_F(LayoutGroups, FitContentSizesTheGroupAlongItsAxis) {
  auto* row = group<HorizontalLayoutGroup>({10, 100}, {{100, 50}, {60, 30}});
  row->spacing = 10;
  row->padding = {5, 15, 0, 0};
  row->fitContent = true;
  row->apply();
  const glm::vec2 size = row->GetComponent<RectTransform>()->rect().size;
  // Left padding, both children with one gap between them, and right padding: 190 in place of the
  // initial width of 10.
  EXPECT_NEAR(size.x, 5 + 100 + 10 + 60 + 15, 1e-3);
  EXPECT_NEAR(size.y, 100, 1e-3) << "the cross axis keeps its size";
}

TEST_F(LayoutGroups, NestedFittedGroupIsSizedBeforeItsParentPlacesIt) {
  RectTransform* outer = element("outer", canvas, {.5f, .5f}, {500, 100});
  outer->gameObject().AddComponent<HorizontalLayoutGroup>();
  RectTransform* inner = element("inner", outer, {.5f, .5f}, {0, 20});
  for (int i = 0; i < 2; ++i) element("leaf" + std::to_string(i), inner, {.5f, .5f}, {40, 20});
  auto* innerRow = inner->gameObject().AddComponent<HorizontalLayoutGroup>();
  innerRow->fitContent = true;
  element("after", outer, {.5f, .5f}, {30, 20});
  // The inner group starts with a width of 0 and grows to 40 + 40 = 80 around its leaves. Were the
  // outer row placed first, it would still see 0 and put the last element at the left edge, so
  // inner groups have to be handled before outer ones.
  rebuildLayouts(world);
  const float outerLeft = outer->screenRect().min.x;
  const UiRect after =
      outer->transform().GetChild(1)->gameObject().GetComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(after.min.x - outerLeft, 80, 1e-3);
}

}  // namespace
}  // namespace engine::testing
