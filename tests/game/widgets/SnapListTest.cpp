/*
 * Checks the snapping list from its arithmetic up to the component. The first two tests feed
 * tables to centerPositions, which gives the content offset that centres each item, and to
 * closestItem, which picks one of those offsets. The SnapList tests then build a real scroll view
 * with makeList, start it with InitList, imitate drags by calling the handlers and moving the
 * content by hand, and let settle run the frames the list needs to come to rest.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "game/widgets/CenterPositions.h"
#include "game/widgets/ListChildAutoCenter.h"
#include "tests/engine/ui/UiFixture.h"

namespace game {
namespace {

using Kind = ListLayout::Kind;

// An offset is half the viewport minus the distance from the content's start to the item's middle.
// In the first row that is 300 - 100 = 200, then 300 - 320 = -20, then 300 - 540 = -240. Vertical
// lists have the sign turned round: in the column of mixed heights, 50 - 200 = -150 and 210 - 200
// = 10.
TEST(CenterPositions, PutEachItemInTheMiddleOfTheViewport) {
  struct Case {
    const char* what;
    bool vertical;
    glm::vec2 viewport;
    ListLayout layout;
    // One offset per item, or none when the layout does not run along the list's axis.
    std::vector<float> expected;
  } cases[] = {
      {"a row of three 200-wide items, spacing 20",
       false,
       {600, 300},
       {Kind::Row, 20, {}, {}, {{200, 100}, {200, 100}, {200, 100}}},
       {200, -20, -240}},
      {"a row of mixed widths",
       false,
       {600, 300},
       {Kind::Row, 10, {}, {}, {{100, 50}, {300, 50}}},
       {250, 40}},
      {"a column of mixed heights",
       true,
       {300, 400},
       {Kind::Column, 10, {}, {}, {{50, 100}, {50, 200}}},
       {-150, 10}},
      {"a horizontal grid",
       false,
       {500, 300},
       {Kind::Grid, 0, {100, 80}, {10, 20}, {{100, 80}, {100, 80}, {100, 80}}},
       {200, 90, -20}},
      {"a vertical grid",
       true,
       {500, 300},
       {Kind::Grid, 0, {100, 80}, {10, 20}, {{100, 80}, {100, 80}, {100, 80}}},
       {-110, -10, 90}},
      {"no layout", false, {600, 300}, {Kind::None, 0, {}, {}, {{200, 100}}}, {}},
      {"a horizontal list on a column", false, {600, 300}, {Kind::Column, 0, {}, {}, {{1, 1}}}, {}},
      {"a vertical list on a row", true, {600, 300}, {Kind::Row, 0, {}, {}, {{1, 1}}}, {}},
      {"an empty row", false, {600, 300}, {Kind::Row, 20, {}, {}, {}}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(centerPositions(c.vertical, c.viewport, c.layout), c.expected) << c.what;
}

// In the uneven list the distances from 120 are 120, 20, 70 and 0: the scan stops at 70 and keeps
// index 1, although index 3 matches exactly. At 90 the first two are both 110 away, and a tie is
// not closer, so the earlier item stays.
TEST(CenterPositions, TheClosestItemScanStopsAtTheFirstThatIsNotCloser) {
  struct Case {
    const char* what;
    std::vector<float> positions;
    float current;
    std::optional<int> index;
  } cases[] = {
      {"exactly on the second", {200, -20, -240}, -20, 1},
      {"halfway between two goes to the earlier", {200, -20, -240}, 90, 0},
      {"past the last", {200, -20, -240}, -900, 2},
      {"an uneven list stops at the first local minimum", {0, 100, 50, 120}, 120, 1},
      {"an empty list has none", {}, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto found = closestItem(c.positions, c.current);
    ASSERT_EQ(found.has_value(), c.index.has_value()) << c.what;
    // The empty list has no index to compare; both sides were just found to agree on that.
    if (!found) continue;
    EXPECT_EQ(found->index, *c.index) << c.what;
    EXPECT_EQ(found->position, c.positions[*c.index]) << c.what;
  }
}

// A 600 x 400 scroll view over a content of three items laid out as a row or a column.
class SnapList : public engine::testing::UiWorld {
 protected:
  ListChildAutoCenter* makeList(bool vertical, int items) {
    engine::UiImage* view = image("View", canvas, {0.5f, 0.5f}, {600, 400});
    // A column starts at the top middle of the view and a row at the left middle, the edges from
    // which the offsets are counted.
    const glm::vec2 edge = vertical ? glm::vec2(0.5f, 1.0f) : glm::vec2(0.0f, 0.5f);
    content = element("Content", view, edge, {600, 400});
    if (vertical)
      content->gameObject().AddComponent<engine::VerticalLayoutGroup>()->spacing = 20;
    else
      content->gameObject().AddComponent<engine::HorizontalLayoutGroup>()->spacing = 20;
    for (int i = 0; i < items; ++i) image("Item", content, {0.5f, 0.5f}, {200, 100});
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    scroll->content = content;
    auto* list = view->gameObject().AddComponent<ListChildAutoCenter>();
    list->Dir = vertical ? 1 : 0;
    return list;
  }
  void settle() { frame(30); }

  // Set by makeList, so a test must call that before it reads the content.
  engine::RectTransform* content = nullptr;

  // InitList jumps to its item along the list's own axis; a drag settles on the closest item.
  void settlesAlongItsAxis(bool vertical) {
    ListChildAutoCenter* list = makeList(vertical, 3);
    std::vector<int> settled;
    list->InitList(2, [&settled](int i) { settled.push_back(i); });
    // Guards the indexing below; a failure leaves only this helper, not the calling test.
    ASSERT_EQ(list->ChildrenPositions().size(), 3u);
    settle();
    const int axis = vertical ? 1 : 0;
    EXPECT_NEAR(content->anchoredPosition[axis], list->ChildrenPositions()[2], 1e-3) << vertical;
    EXPECT_NEAR(content->anchoredPosition[1 - axis], 0.0f, 1e-3) << "the other axis stays";
    EXPECT_EQ(list->CurCenterIndex(), 2);

    // A drag that ends near the first item settles there and reports it.
    engine::PointerEventData e;
    list->OnBeginDrag(e);
    EXPECT_EQ(list->CurCenterIndex(), -1);
    // Moves the content 15 units towards the second item, which is still far closer to the first.
    content->anchoredPosition[axis] = list->ChildrenPositions()[0] + (vertical ? 15.0f : -15.0f);
    list->OnEndDrag(e);
    settle();
    EXPECT_NEAR(content->anchoredPosition[axis], list->ChildrenPositions()[0], 1e-3);
    // Holds the drag's single report and nothing from InitList, whose jump to item 2 makes no
    // callback.
    EXPECT_EQ(settled, std::vector<int>{0});
  }
};

TEST_F(SnapList, AHorizontalListSettlesAlongX) {
  settlesAlongItsAxis(false);
}

TEST_F(SnapList, AVerticalListSettlesAlongY) {
  settlesAlongItsAxis(true);
}

TEST_F(SnapList, AnEmptyListOrAMissingItemDoesNothing) {
  ListChildAutoCenter* list = makeList(false, 0);
  int calls = 0;
  list->InitList(0, [&calls](int) { ++calls; });
  EXPECT_TRUE(list->ChildrenPositions().empty());
  engine::PointerEventData e;
  list->OnBeginDrag(e);
  list->OnDrag(e);
  list->OnEndDrag(e);
  // No item has this index, so the call must neither move the content nor report.
  list->SkipIndex(3);
  settle();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(content->anchoredPosition, glm::vec2(0.0f));
}

}  // namespace
}  // namespace game
