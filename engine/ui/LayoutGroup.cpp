/*
 * Sizes and places the children of layout groups by writing their anchors, sizeDelta and
 * anchoredPosition. LayoutGroup::apply gathers the child sizes, asks the subclass's arrange for a
 * block measured from the top left with y down, optionally fits the group to that block, then
 * aligns it and converts to the y-up coordinates of RectTransform. rebuildLayouts runs the groups
 * from the deepest up, because a parent reads sizes its children may have just fitted.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

int depthOf(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

// Gives the part of the free space that goes before the content, with y down: LowerCenter is 7, so
// {0.5, 1}.
glm::vec2 alignmentShare(TextAnchor a) {
  const int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

}  // namespace

void LayoutGroup::apply() {
  RectTransform* own = GetComponent<RectTransform>();
  if (!own) return;
  std::vector<RectTransform*> children;
  std::vector<glm::vec2> sizes;
  for (const Transform* t : transform().children()) {
    if (!t->gameObject().activeSelf()) continue;
    if (RectTransform* rt = t->gameObject().GetComponent<RectTransform>()) {
      children.push_back(rt);
      // children and sizes stay index for index in step, and arrange must return one topLeft for
      // each.
      sizes.push_back(childSize(rt->sizeInParent()));
    }
  }
  const glm::vec2 pad{padding.left + padding.right, padding.top + padding.bottom};
  Block block = arrange(sizes, own->rect().size - pad);
  if (fitContent) {
    const glm::vec2 parentSize = own->parentRect() ? own->parentRect()->rect().size : glm::vec2(0);
    // Solves size = anchor span * parent size + sizeDelta for sizeDelta. A wanted width of 320
    // under a 400 wide parent with fully stretched anchors gives -80.
    const glm::vec2 wanted = block.size + pad - (own->anchorMax - own->anchorMin) * parentSize;
    if (fitsWidth()) own->sizeDelta.x = wanted.x;
    if (fitsHeight()) own->sizeDelta.y = wanted.y;
  }
  // Read again because fitting may have changed sizeDelta.
  const UiRect rect = own->rect();
  // A block larger than the group has no free space, so it starts at the top left padding and
  // overflows right and down.
  const glm::vec2 free = glm::max(rect.size - pad - block.size, glm::vec2(0.0f));
  const glm::vec2 shift = free * alignmentShare(childAlignment);
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform& c = *children[i];
    const glm::vec2 size = sizes[i];
    const glm::vec2 topLeft = glm::vec2(padding.left, padding.top) + shift + block.topLeft[i];
    c.setAnchors({0.0f, 1.0f});
    c.sizeDelta = size;
    // anchoredPosition places the pivot, not the corner: a 100 by 40 child at 10, 10 with a
    // centred pivot gets {60, -30}.
    c.anchoredPosition = {topLeft.x + c.pivot.x * size.x,
                          -(topLeft.y + (1.0f - c.pivot.y) * size.y)};
  }
}

LayoutGroup::Block HorizontalOrVerticalLayoutGroup::arrange(const std::vector<glm::vec2>& sizes,
                                                            glm::vec2 inner) const {
  Block b;
  const int cross = 1 - axis_;
  float along = 0.0f;
  for (const glm::vec2 s : sizes) b.size[cross] = std::max(b.size[cross], s[cross]);
  for (size_t i = 0; i < sizes.size(); ++i) {
    glm::vec2 p{0.0f};
    p[axis_] = along;
    // Narrower children line up inside the row or column by the same alignment as the block.
    const glm::vec2 share = alignmentShare(childAlignment);
    p[cross] = (std::max(inner[cross], b.size[cross]) - sizes[i][cross]) * share[cross];
    b.topLeft.push_back(p);
    along += sizes[i][axis_] + (i + 1 < sizes.size() ? spacing : 0.0f);
  }
  // Spacing was added only between neighbours, so this length has none after the last child.
  b.size[axis_] = along;
  // The cross-axis placement above already used the free space.
  b.size[cross] = std::max(inner[cross], b.size[cross]);
  return b;
}

int GridLayoutGroup::columnCount(int children, float innerWidth) const {
  const int count = std::max(constraintCount, 1);
  switch (constraint) {
    case GridConstraint::FixedColumnCount:
      return count;
    case GridConstraint::FixedRowCount:
      // Rounds up: 7 children in 3 rows need 3 columns.
      return std::max(1, (children + count - 1) / count);
    case GridConstraint::Flexible:
      break;
  }
  const float step = cellSize.x + spacing.x;
  // The last column needs no spacing after it, so one is added to the width: 320 with cells of 100
  // and spacing 10 gives 330 / 110 = 3.
  return step > 0.0f ? std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x) / step)))
                     : 1;
}

LayoutGroup::Block GridLayoutGroup::arrange(const std::vector<glm::vec2>& sizes,
                                            glm::vec2 inner) const {
  Block b;
  const int n = static_cast<int>(sizes.size());
  const int columns = columnCount(n, inner.x);
  const int rows = n > 0 ? (n + columns - 1) / columns : 0;
  for (int i = 0; i < n; ++i)
    b.topLeft.push_back(
        {(i % columns) * (cellSize.x + spacing.x), (i / columns) * (cellSize.y + spacing.y)});
  // Counts only occupied columns, so two cells in a four-column grid are aligned as a block two
  // cells wide.
  const int usedColumns = std::min(columns, n);
  b.size = {usedColumns > 0 ? usedColumns * cellSize.x + (usedColumns - 1) * spacing.x : 0.0f,
            rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0.0f};
  return b;
}

void rebuildLayouts(World& world) {
  std::vector<LayoutGroup*> groups;
  for (LayoutGroup* g : world.FindObjectsOfType<LayoutGroup>())
    if (g->isActiveAndEnabled()) groups.push_back(g);
  std::ranges::stable_sort(groups, std::greater<>{},
                           [](LayoutGroup* g) { return depthOf(g->transform()); });
  for (LayoutGroup* g : groups) g->apply();
}

}  // namespace engine
