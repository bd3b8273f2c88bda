#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Slider;
}

namespace game {

// The loading page of scene 0: fills its bar over two seconds, restores the saved state once per
// process, then opens the first craft scene on a first launch or the shop otherwise. When a level
// was already completed in this process it moves on at once.
class LoadCanvas : public engine::Component {
 public:
  static constexpr float kFillSeconds = 2.0f;

  engine::Ref<engine::Slider> sliderAni;  // editor: the progress bar, 0 to 1

  void start() override;
  void update() override;

  bool finished() const { return finished_; }

 private:
  void loadPreload();
  void setBar(float value);
  void finish();

  float timer_ = 0.0f;
  bool finished_ = false;
};

}  // namespace game
