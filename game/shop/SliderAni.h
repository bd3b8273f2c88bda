#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

// A progress bar that grows its fill by width.
class SliderAni : public engine::Component {
 public:
  engine::Ref<engine::GameObject> sliderGameObject;  // editor: the fill
  engine::Ref<engine::Text> sliderText;              // editor, optional
  float width = 0.0f;  // the fill's full width, taken before its first change

  void start() override;
  // v in 0..1 of the full width.
  void SetValue(float v);

 private:
  float fullWidth();
};

}  // namespace game
