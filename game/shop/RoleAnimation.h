#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}

namespace game {

class RoleAnimator;

// The vocabulary the queue and the auction speak to a customer: each operation plays one named
// state of the character's animator; a few also start a sound or put a case in its hand.
class RoleAnimation : public engine::Component {
 public:
  engine::Ref<RoleAnimator> animator;                // content, on a child
  engine::Ref<engine::GameObject> phoneTransform;    // content: hand anchor of a phone or flat case
  std::string photoLightPrefab;                      // content, optional: template of the flash
  engine::Ref<engine::GameObject> handleTransform;   // content: hand anchor of a handle
  int32_t roleId = 0;                                // content
  engine::Ref<engine::GameObject> phoneTransform17;  // content, optional: dirty-phone anchor
  int32_t sexIndex = 0;                              // content: 0 male, other female

  std::string Sex() const { return sexIndex != 0 ? "F" : "M"; }
  int32_t RoleId() const { return roleId; }

  void Idle1() { PlayAnimation("Idle1"); }
  void Idle2() { PlayAnimation("Idle2"); }
  void Idle3() { PlayAnimation("Idle3"); }
  void IdleTalk1() { PlayAnimation("IdleTalk1"); }
  void IdleTalk2() { PlayAnimation("IdleTalk2"); }
  void IdleTalk3() { PlayAnimation("IdleTalk3"); }
  void Eyes() { PlayAnimation("Eyes"); }
  void WalkTarget();
  void Take() { PlayAnimation("take"); }
  void HandPhone() { PlayAnimation("Shoupeng"); }
  void Photo() { PlayAnimation("Paizhao"); }
  void Leave() { PlayAnimation("Wave"); }
  void BowHead() { PlayAnimation("TurnRound 0"); }
  void Vomiting() { PlayAnimation("Vomiting"); }
  void Bid() { PlayAnimation("Chushou"); }
  void TurnRound() { PlayAnimation("TurnRound"); }
  void TurnRound2() { PlayAnimation("TurnRound 1"); }
  void Applause() { PlayAnimation("Guzhang"); }

  // Plays only while the animator's object is active in the scene.
  void PlayAnimation(std::string_view state);
  // The state playing now; empty before the first one.
  std::string state() const;
  void SetRoleTowards(glm::vec3 euler);
  // Puts a copy of the finished case in the hand (the handle anchor for a handle).
  void CreatePhone(engine::GameObject* phone);
  void HoldingPhone(int32_t modelIndex);

  void awake() override;
  void start() override;
  void update() override;
};

}  // namespace game
