/*
 * Turns a pointer position into a value and the value into anchors. Pointer events go through
 * follow to a fraction of the slider's rectangle, then through set, which limits and stores the
 * value, redraws and notifies. Only start and a changed value redraw, so a range or direction
 * altered later shows at the next change.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {

int Slider::axis() const {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0
                                                                                                : 1;
}

bool Slider::reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::normalizedValue() const {
  return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Slider::setNormalizedValue(float n) {
  setValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::start() {
  set(value_, false);  // a value set before the range moves into it
  // set returns early when the value already fits, so the first drawing is asked for here.
  updateVisuals();
}

void Slider::set(float v, bool notify) {
  // Ordered first because std::clamp needs lo <= hi, and minValue may be the larger one.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  updateVisuals();
  if (notify) onValueChanged.invoke(value_);
}

void Slider::follow(const PointerEventData& e) {
  const RectTransform* own = GetComponent<RectTransform>();
  if (!interactable || !own) return;
  const UiRect r = own->screenRect();
  const int a = axis();
  if (r.size[a] <= 0.0f) return;
  // In a rectangle 200 wide starting at x = 100, a pointer at 150 gives 0.25, or 0.75 when
  // reversed.
  const float t = std::clamp((e.position[a] - r.min[a]) / r.size[a], 0.0f, 1.0f);
  setNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::updateVisuals() {
  const float n = normalizedValue();
  const int a = axis();
  if (RectTransform* fill = fillRect.get()) {
    // Reversed at n = 0.25, the fill spans 0.75 to 1 and the handle sits at 0.75.
    fill->anchorMin[a] = reversed() ? 1.0f - n : 0.0f;
    fill->anchorMax[a] = reversed() ? 1.0f : n;
  }
  if (RectTransform* handle = handleRect.get())
    handle->anchorMin[a] = handle->anchorMax[a] = reversed() ? 1.0f - n : n;
}

}  // namespace engine
