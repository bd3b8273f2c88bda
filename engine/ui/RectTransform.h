#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "engine/scene/Component.h"

namespace engine {

// An axis-aligned rectangle; in screen pixels the origin is the bottom left, y up (as Input).
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  bool overlaps(const UiRect& o) const;
  // The common part; an empty rectangle when they do not overlap.
  UiRect intersect(const UiRect& o) const;
};

// Where an element's local rectangle lands on the screen: screen = origin + scale * local.
struct UiFrame {
  UiRect local;
  glm::vec2 origin{0.0f};
  glm::vec2 scale{1.0f};

  glm::vec2 toScreen(glm::vec2 local) const { return origin + scale * local; }
  glm::vec2 toLocal(glm::vec2 screen) const;
  UiRect screen() const { return {toScreen(local.min), scale * local.size}; }
  bool visible() const { return scale.x > 0.0f && scale.y > 0.0f; }
};

// The layout of an interface element inside its parent's rectangle. Anchors are fractions of the
// parent's rectangle; with both anchors equal the element has the size sizeDelta, otherwise it
// stretches between the anchor points and sizeDelta is added. The pivot (fractions of the
// element's own size) sits at the anchor reference point plus anchoredPosition.
// The object's Transform also counts, so pose tweens work on interface elements: its local
// position adds to anchoredPosition and its local scale scales the element about its pivot
// (children included). Its rotation is not drawn.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  // Sets both anchors, or stretches across the whole parent with no margin.
  void setAnchors(glm::vec2 anchor) { anchorMin = anchorMax = anchor; }
  void stretch();

  // The element's rectangle in its own units, the pivot at (0, 0).
  UiRect rect() const { return frame().local; }
  // Its place on the screen, through the parents up to the canvas.
  UiFrame frame() const;
  UiRect screenRect() const { return frame().screen(); }
  // The size it takes in its parent's units.
  glm::vec2 sizeInParent() const;
  // The parent element, none at the top of an interface tree.
  RectTransform* parentRect() const;
};

}  // namespace engine
