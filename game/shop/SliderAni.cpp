#include "game/shop/SliderAni.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/scene/GameObject.h"

namespace game {

namespace {

engine::RectTransform* rectOf(const engine::Ref<engine::GameObject>& o) {
  return o ? o->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

void SliderAni::start() {
  fullWidth();
}

float SliderAni::fullWidth() {
  // Taken before the first change: the content sets the fill after the component is made.
  if (auto* fill = rectOf(sliderGameObject); fill && width <= 0.0f) width = fill->sizeDelta.x;
  return width;
}

void SliderAni::SetValue(float v) {
  if (auto* fill = rectOf(sliderGameObject)) fill->sizeDelta = {fullWidth() * v, fill->sizeDelta.y};
  if (sliderText) sliderText->text = fmt::format("{:.0f}%", v * 100.0f);
}

}  // namespace game
