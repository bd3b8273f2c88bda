#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class RoleAnimator;

// Receives the events placed in a character's clips and turns them into sounds and effects.
class AnimationEvent : public engine::Component {
 public:
  engine::Ref<RoleAnimator> animator;                 // content
  std::string Sex = "M";                              // copied from RoleAnimation at its start
  engine::Ref<engine::GameObject> photoLight;         // the flash made by CreatePhone
  engine::Ref<engine::GameObject> skeletonAnimation;  // content: the vomit effect

  // An event by its operation name; unknown names are logged.
  void Call(std::string_view function);

  void ClapStart();
  void ApplauseEnds();
  void Walk() {}
  void PhotoLight();
  void PhotoLightEnds();
  void ShowVomit();
  void VomitEnds();
  void PlayAnimation(std::string_view state);

  void update() override;
};

}  // namespace game
