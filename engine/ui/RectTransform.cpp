/*
 * Works out where interface rectangles land on the screen. RectTransform::frame climbs to the root
 * canvas, then turns anchors, sizeDelta and pivot into a local rectangle, scale and origin on the
 * way back down. Results are computed on each call, so changes to a parent show at once.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool UiRect::overlaps(const UiRect& o) const {
  const glm::vec2 lo = glm::max(min, o.min), hi = glm::min(max(), o.max());
  return lo.x < hi.x && lo.y < hi.y;
}

UiRect UiRect::intersect(const UiRect& o) const {
  const glm::vec2 lo = glm::max(min, o.min), hi = glm::min(max(), o.max());
  // Rectangles that do not meet give size zero instead of a negative one.
  return {lo, glm::max(hi - lo, glm::vec2(0.0f))};
}

glm::vec2 UiFrame::toLocal(glm::vec2 screen) const {
  const glm::vec2 d = screen - origin;
  // A zero scale cannot be inverted, so that axis reads 0.
  return {scale.x != 0.0f ? d.x / scale.x : 0.0f, scale.y != 0.0f ? d.y / scale.y : 0.0f};
}

void RectTransform::stretch() {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  sizeDelta = glm::vec2(0.0f);
  anchoredPosition = glm::vec2(0.0f);
}

RectTransform* RectTransform::parentRect() const {
  const Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

UiFrame RectTransform::frame() const {
  if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->isRoot())
    return canvas->rootFrame();
  const RectTransform* parent = parentRect();
  // An element outside any interface tree keeps its own size at the screen origin.
  const UiFrame pf = parent ? parent->frame() : UiFrame{};
  const glm::vec2 size = (anchorMax - anchorMin) * pf.local.size + sizeDelta;
  // With stretched anchors the pivot picks the point between them: 0.5 gives the parent's middle.
  const glm::vec2 anchorPoint =
      pf.local.min + glm::mix(anchorMin, anchorMax, pivot) * pf.local.size;
  const glm::vec3 offset = transform().localPosition();
  const glm::vec2 position = anchorPoint + anchoredPosition + glm::vec2(offset);
  UiFrame f;
  // The pivot is the local zero: a size of 100 with pivot 0.5 spans -50 to 50.
  f.local = {-pivot * size, size};
  f.scale = pf.scale * glm::vec2(transform().localScale());
  f.origin = pf.toScreen(position);
  return f;
}

glm::vec2 RectTransform::sizeInParent() const {
  const RectTransform* parent = parentRect();
  const glm::vec2 parentSize = parent ? parent->rect().size : glm::vec2(0.0f);
  return (anchorMax - anchorMin) * parentSize + sizeDelta;
}

}  // namespace engine
