/*
 * Moves a content rectangle behind a view. Positions are in the content's parent units, while
 * edges are tested in screen pixels. Drag events place the content from the press point;
 * lateUpdate measures the velocity during a drag and, once it has ended, glides the content or
 * pulls it back. Both ask offsetFor how far the content is out and write through
 * setContentPosition, which raises onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/scene/World.h"

namespace engine {
namespace {

// Resistance past an edge: the further out, the less the content follows the pointer.
float rubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // The result has the sign of overStretching and stays below viewSize: 100 past the edge of a
  // view of 200 gives (1 - 1 / 1.275) * 200, about 43.
  return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped approach to target within about smoothTime seconds.
float smoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // A polynomial close to exp(-x); it stays between 0 and 1 for x >= 0, so a long frame cannot
  // make the step blow up.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  if ((target - current > 0.0f) == (out > target)) {  // never overshoot
    out = target;
    speed = dt > 0.0f ? (out - target) / dt : 0.0f;
  }
  return out;
}

}  // namespace

RectTransform* ScrollRect::view() const {
  return viewport ? viewport.get() : GetComponent<RectTransform>();
}

glm::vec2 ScrollRect::parentScale() const {
  // anchoredPosition is in the parent's units, so the parent's scale, not the content's own,
  // converts between it and pixels.
  const RectTransform* c = content.get();
  const RectTransform* p = c ? c->parentRect() : nullptr;
  return p ? p->frame().scale : glm::vec2(1.0f);
}

glm::vec2 ScrollRect::offsetFor(glm::vec2 delta) const {
  const RectTransform* c = content.get();
  const RectTransform* v = view();
  if (!c || !v || movementType == MovementType::Unrestricted) return glm::vec2(0.0f);
  const glm::vec2 scale = parentScale();
  const UiRect viewRect = v->screenRect();
  UiRect contentRect = c->screenRect();
  // delta becomes pixels here and the offset goes back to parent units at the end. At scale 2,
  // content resting on the view's low edge and moved by 20 lies 40 pixels inside, which gives -40
  // / 2 = -20.
  contentRect.min += delta * scale;
  glm::vec2 offset{0.0f};
  for (int a = 0; a < 2; ++a) {
    if (!enabledAxis(a) || scale[a] == 0.0f) continue;
    float lo = contentRect.min[a], hi = contentRect.max()[a];
    const float excess = viewRect.size[a] - contentRect.size[a];
    if (excess > 0.0f) {  // smaller than the view: it rests at its pivot's side
      // Padding makes the span as long as the view, so any shift from the rest place counts as
      // out. With 40 to spare, pivot 0 puts it all at the high end, pivot 0.5 puts 20 at each.
      lo -= excess * c->pivot[a];
      hi += excess * (1.0f - c->pivot[a]);
    }
    if (lo > viewRect.min[a])
      offset[a] = viewRect.min[a] - lo;
    else if (hi < viewRect.max()[a])
      offset[a] = viewRect.max()[a] - hi;
    offset[a] /= scale[a];
  }
  return offset;
}

void ScrollRect::setContentPosition(glm::vec2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  for (int a = 0; a < 2; ++a)
    if (!enabledAxis(a)) position[a] = c->anchoredPosition[a];
  if (position == c->anchoredPosition) return;
  c->anchoredPosition = position;
  onValueChanged.invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!content || !isActiveAndEnabled()) return;
  dragging_ = true;
  pointerStart_ = e.pressPosition;  // the content stays under the finger from the press on
  contentStart_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !content) return;
  const glm::vec2 scale = parentScale();
  // Measured from the press, not from the last event, so the rubber resistance is not applied
  // again to a position that already has it.
  const glm::vec2 moved = e.position - pointerStart_;
  glm::vec2 position = contentStart_ + glm::vec2(scale.x != 0 ? moved.x / scale.x : 0.0f,
                                                 scale.y != 0 ? moved.y / scale.y : 0.0f);
  // offsetFor starts from where the content is now, so it gets the difference. Adding the offset
  // puts the content at the edge, which is all Clamped needs; Elastic then lets it out again by
  // the damped amount.
  const glm::vec2 offset = offsetFor(position - content->anchoredPosition);
  position += offset;
  if (movementType == MovementType::Elastic) {
    const glm::vec2 viewSize = view()->rect().size;
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0.0f) position[a] -= rubberDelta(offset[a], viewSize[a]);
  }
  setContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
}

void ScrollRect::onDisable() {
  dragging_ = false;
  velocity = glm::vec2(0.0f);
}

void ScrollRect::lateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  const float dt = world().time().unscaledDeltaTime;
  if (dt <= 0.0f) return;
  const glm::vec2 offset = offsetFor(glm::vec2(0.0f));
  if (!dragging_ && (offset != glm::vec2(0.0f) || velocity != glm::vec2(0.0f))) {
    glm::vec2 position = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
        float speed = velocity[a];
        // The glide speed feeds the pull, so content that flies past an edge slows and turns back
        // without a jump.
        position[a] = smoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
        velocity[a] = std::abs(speed) < 1.0f ? 0.0f : speed;
      } else if (inertia) {
        // The power makes the slowing independent of the frame rate: at 0.135, two steps of half a
        // second leave 0.367 each, together 0.135.
        velocity[a] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity[a]) < 1.0f) velocity[a] = 0.0f;
        position[a] += velocity[a] * dt;
      } else {
        velocity[a] = 0.0f;
      }
    }
    if (movementType == MovementType::Clamped)
      position += offsetFor(position - c->anchoredPosition);
    setContentPosition(position);
  }
  if (dragging_ && inertia) {
    const glm::vec2 now = (c->anchoredPosition - previousPosition_) / dt;
    // Blending keeps one uneven frame from setting the release speed: at dt 0.02 a frame counts
    // for 20%. Holding still before the release lets the velocity fade.
    velocity = glm::mix(velocity, now, std::min(dt * 10.0f, 1.0f));
  }
  // Kept up outside drags too, so the first frame of a drag measures only its own movement.
  previousPosition_ = c->anchoredPosition;
}

glm::vec2 ScrollRect::normalizedPosition() const {
  const RectTransform* c = content.get();
  const RectTransform* v = view();
  if (!c || !v) return glm::vec2(0.0f);
  const UiRect view = v->screenRect(), rect = c->screenRect();
  glm::vec2 out{0.0f};
  for (int a = 0; a < 2; ++a) {
    const float room = rect.size[a] - view.size[a];
    // With 200 of room and the content's low end 50 below the view's, this is 0.25. Without room
    // there is nothing to divide by, so only the side counts.
    out[a] = room > 0.0f ? (view.min[a] - rect.min[a]) / room
                         : (view.min[a] > rect.min[a] ? 1.0f : 0.0f);
  }
  return out;
}

void ScrollRect::setNormalizedPosition(glm::vec2 p) {
  RectTransform* c = content.get();
  const RectTransform* v = view();
  if (!c || !v) return;
  const UiRect view = v->screenRect(), rect = c->screenRect();
  const glm::vec2 scale = parentScale();
  glm::vec2 position = c->anchoredPosition;
  for (int a = 0; a < 2; ++a) {
    const float room = rect.size[a] - view.size[a];
    // Solves normalizedPosition for the content's low end. p is not clamped; lateUpdate brings
    // content placed past an edge back unless movement is Unrestricted.
    const float wantedMin = view.min[a] - p[a] * room;
    if (scale[a] != 0.0f) position[a] += (wantedMin - rect.min[a]) / scale[a];
  }
  setContentPosition(position);
}

}  // namespace engine
