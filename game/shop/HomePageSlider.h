#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class Slider;
}  // namespace engine

namespace game {

class BottomLight;
class NumberLayout;
class TreasureAnimation;

// The treasure progress bar on the home page, with its percentage and the chest button.
class HomePageSlider : public engine::Component {
 public:
  engine::Ref<engine::Slider> slider;  // content, like every field here
  engine::Ref<engine::Button> rewardButton;
  engine::Ref<TreasureAnimation> treasureAnimation;
  engine::Ref<BottomLight> bottomLight;
  engine::Ref<NumberLayout> numberLayout;
  engine::Ref<engine::GameObject> parent;    // the percentage digits
  std::vector<engine::Sprite> greenNumber1;  // digits 0 to 9
  std::string tipsPrefab;
  engine::Ref<engine::GameObject> tipsParent;

  void start() override;
  void SetSliderValue(float value);
  void TreasureOnclick();
  void Tips();

 private:
  void setChest(bool full);

  float baseX_ = 0.0f;
  bool based_ = false;
};

}  // namespace game
