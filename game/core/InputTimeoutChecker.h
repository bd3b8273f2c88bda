#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Ref.h"
#include "engine/scene/Singleton.h"

namespace engine {
class GameObject;
class Input;
class Transform;
}  // namespace engine

namespace game {

// The tutorial pointer lives with the shop subsystem, which starts after the core; the content
// wiring fills these hooks. Empty hooks show nothing.
struct HintLinks {
  std::function<void(glm::vec3 position, engine::Transform* parent, bool isCircle)> showPointer;
  std::function<void()> hidePointer;
};

HintLinks& hintLinks();

// A key press, a mouse button press or a new touch in this frame.
bool pressedThisFrame(const engine::Input& input);

// The first-play pointer: shown at the spot the player should touch next while a mode is played for
// the first time on the current model kind, hidden at the first press.
class InputTimeoutChecker : public engine::MonoSingletonDontDestroy<InputTimeoutChecker> {
 public:
  bool checkInputTimeout = false;
  glm::vec3 targetPosition{0.0f};
  engine::Ref<engine::GameObject> parentTransform;
  std::string starTemplate;  // editor: the star effect's template path

  void SetPosition(glm::vec3 position, engine::Transform* formalTransform, bool isCircle);
  void Off();
  // The star effect at the last target, or nullptr when there is no template.
  engine::GameObject* ShowStar();

  void update() override;
};

}  // namespace game
