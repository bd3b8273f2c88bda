#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace game {

// The settings page: vibration, sound effects and music, each saved when switched.
class SetUpCanvas : public engine::Component {
 public:
  engine::Ref<engine::Button> offButton, vibrateButton, soundButton, musicButton;  // editor
  engine::Ref<engine::GameObject> vibrateImage, soundImage, musicImage;  // editor: "on" looks
  int32_t vibrate = 1, sound = 1, music = 1;

  void start() override;
  void Off();
  void OffVibration();
  void OffSound();
  void OffMusic();
};

}  // namespace game
