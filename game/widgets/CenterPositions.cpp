/*
 * Turns a scroll list's layout group and children into the content offsets that centre each item,
 * and finds the offset nearest to the current one. readListLayout() takes the numbers from the
 * scene, centerPositions() works on those numbers alone, and closestItem() searches its result.
 * One numbering runs through all three: an index counts active children only.
 */
#include "game/widgets/CenterPositions.h"

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

// Positions from a first one, each next one `step(i)` further.
template <class Step>
std::vector<float> walk(size_t count, float first, Step step) {
  std::vector<float> out;
  for (size_t i = 0; i < count; ++i) out.push_back(i == 0 ? first : out.back() + step(i));
  return out;
}

}  // namespace

ListLayout readListLayout(const engine::RectTransform& content) {
  ListLayout layout;
  const engine::GameObject& o = content.gameObject();
  if (auto* row = o.GetComponent<engine::HorizontalLayoutGroup>()) {
    layout.kind = ListLayout::Kind::Row;
    layout.spacing = row->spacing;
  } else if (auto* column = o.GetComponent<engine::VerticalLayoutGroup>()) {
    layout.kind = ListLayout::Kind::Column;
    layout.spacing = column->spacing;
  } else if (auto* grid = o.GetComponent<engine::GridLayoutGroup>()) {
    layout.kind = ListLayout::Kind::Grid;
    layout.cellSize = grid->cellSize;
    layout.gridSpacing = grid->spacing;
  }
  for (engine::Transform* child : content.gameObject().transform().children()) {
    if (!child->gameObject().activeSelf()) continue;
    auto* rect = child->gameObject().GetComponent<engine::RectTransform>();
    // A child without a RectTransform still gets an entry, of zero size, so the indices stay in
    // step with the active children.
    layout.sizes.push_back(rect ? rect->rect().size : glm::vec2(0.0f));
  }
  return layout;
}

std::vector<float> centerPositions(bool vertical, glm::vec2 viewport, const ListLayout& layout) {
  using Kind = ListLayout::Kind;
  const auto& sizes = layout.sizes;
  switch (layout.kind) {
    case Kind::None:
      engine::logWarn("LayoutGroup component is null");
      return {};
    case Kind::Column:
      if (!vertical) {
        engine::logWarn("Horizontal ScrollView is using VerticalLayoutGroup");
        return {};
      }
      if (sizes.empty()) return {};
      // With a viewport 400 high, items of 100 and spacing 10, this gives -150, -40, 70: each step
      // is half of both neighbours plus the gap.
      return walk(sizes.size(), sizes[0].y / 2 - viewport.y / 2,
                  [&](size_t i) { return layout.spacing + sizes[i].y / 2 + sizes[i - 1].y / 2; });
    case Kind::Row:
      if (vertical) {
        engine::logWarn("Vertical ScrollView is using HorizontalLayoutGroup");
        return {};
      }
      if (sizes.empty()) return {};
      // The signs are mirrored, since the content moves left to reach later items: the same sizes
      // as widths give 150, 40, -70.
      return walk(sizes.size(), viewport.x / 2 - sizes[0].x / 2, [&](size_t i) {
        return -(layout.spacing + sizes[i].x / 2 + sizes[i - 1].x / 2);
      });
    case Kind::Grid:
      // No check for an empty list is needed here: only the cell size is read, never sizes[0], and
      // walk() returns nothing for a count of zero.
      if (vertical)
        return walk(sizes.size(), layout.cellSize.y / 2 - viewport.y / 2,
                    [&](size_t) { return layout.cellSize.y + layout.gridSpacing.y; });
      return walk(sizes.size(), viewport.x / 2 - layout.cellSize.x / 2,
                  [&](size_t) { return -(layout.cellSize.x + layout.gridSpacing.x); });
  }
  return {};
}

std::optional<ClosestItem> closestItem(const std::vector<float>& positions, float current) {
  if (positions.empty()) return std::nullopt;
  ClosestItem best{positions[0], 0};
  for (size_t i = 1; i < positions.size(); ++i) {
    // Stopping early relies on positions that run in one direction. For 150, 40, -70 and current 0
    // the distances are 150, 40, 70, so the scan stops at index 2 and keeps index 1.
    if (std::abs(positions[i] - current) >= std::abs(best.position - current)) break;
    best = {positions[i], static_cast<int>(i)};
  }
  return best;
}

}  // namespace game
