#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue set by pressing or dragging along the slider's own
// rectangle. The fill rectangle stretches from the start to the value, the handle's anchors sit
// at the value; onValueChanged runs when the value changes.
class Slider : public Component,
               public IPointerDownHandler,
               public IBeginDragHandler,
               public IDragHandler {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamped (and rounded with wholeNumbers); notifies when it changes.
  void setValue(float v) { set(v, true); }
  void setValueWithoutNotify(float v) { set(v, false); }
  float normalizedValue() const;
  void setNormalizedValue(float n);

  void start() override;
  void OnPointerDown(PointerEventData& e) override { follow(e); }
  void OnBeginDrag(PointerEventData& e) override { follow(e); }
  void OnDrag(PointerEventData& e) override { follow(e); }

 private:
  void set(float v, bool notify);
  void follow(const PointerEventData& e);
  void updateVisuals();
  int axis() const;
  bool reversed() const;

  float value_ = 0.0f;
};

}  // namespace engine
