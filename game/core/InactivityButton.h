#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// A page's idle hint: shown once no key or touch was pressed for inactivityThreshold seconds,
// removed at the next press. The timer keeps counting while the hint is shown.
class InactivityButton : public engine::Component {
 public:
  float inactivityTimer = 0.0f;
  float inactivityThreshold = 3.0f;                   // editor
  std::string hintTemplate;                           // editor: template path of the hint
  engine::Ref<engine::GameObject> instructionParent;  // editor
  engine::Ref<engine::GameObject> instruction;        // the hint shown, if any

  void update() override;

 private:
  bool createFailed_ = false;
};

}  // namespace game
