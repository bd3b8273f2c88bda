#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/modes/BottomLight.h"
#include "game/shop/SliderAni.h"
#include "game/shop/TreasureAnimation.h"

namespace game {

// The treasure progress bar of the settlement: each level grows it by a quarter over two seconds;
// full, the chest wiggles and a tap opens the reward page. The progress is saved under
// "CurSliderValue" after every change, and when the bar goes away mid-growth its target is.
class SliderController : public engine::Component {
 public:
  static constexpr const char* kKey = "CurSliderValue";

  engine::Ref<SliderAni> sliderAni;                  // editor
  engine::Ref<engine::Button> treasureButton;        // editor
  engine::Ref<TreasureAnimation> treasureAnimation;  // editor
  engine::Ref<BottomLight> bottomLight;              // editor
  engine::Ref<engine::Text> sliderValueText;         // editor
  std::string tipsPrefab;                            // editor: template of the hint
  engine::Ref<engine::GameObject> tipsParent;        // editor
  float duration = 2.0f;
  float startValue = 0.0f, targetValue = 0.0f, curValue = 0.0f;

  void start() override;
  void update() override;
  void onDestroy() override;

  void SliderStart(float addValue);
  void TreasureAniStart();
  void TreasureOnclick();
  void Tips();
  bool chestReady() const { return ready_; }

 private:
  void show(float v);
  void finish();
  void bindChest(bool ready);

  bool growing_ = false;
  bool started_ = false;  // SliderStart ran
  bool ready_ = false;
  float elapsed_ = 0.0f;
};

}  // namespace game
