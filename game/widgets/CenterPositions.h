#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class RectTransform;
}

namespace game {

// How a list's content arranges its items, as the centring needs it.
struct ListLayout {
  enum class Kind { None, Row, Column, Grid };
  Kind kind = Kind::None;
  float spacing = 0.0f;          // row or column
  glm::vec2 cellSize{0.0f};      // grid
  glm::vec2 gridSpacing{0.0f};   // grid
  std::vector<glm::vec2> sizes;  // item sizes in child order
};

// The layout of a content element (its layout group and active children).
ListLayout readListLayout(const engine::RectTransform& content);

// For every item, the content position (x for a horizontal list, y for a vertical one) that puts
// it in the middle of a viewport of this size. Empty, with a log line, when the layout does not
// fit the direction. The content's pivot sits at its left (horizontal) or top (vertical) edge.
std::vector<float> centerPositions(bool vertical, glm::vec2 viewport, const ListLayout& layout);

struct ClosestItem {
  float position = 0.0f;
  int index = -1;
};

// Scans from the first item and stops at the first one that is not strictly closer to `current`
// than the best so far: ties go to the earlier item. Nothing for an empty list.
std::optional<ClosestItem> closestItem(const std::vector<float>& positions, float current);

}  // namespace game
