/*
 * Turns requests to a customer into animator states, sounds and objects hung on its hand anchors.
 * State changes go through PlayAnimation, which drops them while the animator is missing or
 * inactive. The dirty phone arrives through the event centre, by the listener that awake
 * registers.
 */
#include "game/shop/RoleAnimation.h"

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/shop/AnimationEvent.h"
#include "game/shop/CustomerVoice.h"
#include "game/shop/PieceCopy.h"
#include "game/shop/RoleAnimator.h"

namespace game {

// The footstep sound starts even when PlayAnimation drops the state.
void RoleAnimation::WalkTarget() {
  rolePlaySound(SoundEnum::Footstep, roleId, true);
  PlayAnimation("Walk");
}

void RoleAnimation::PlayAnimation(std::string_view state) {
  if (animator && animator->gameObject().activeInHierarchy()) animator->Play(state);
}

std::string RoleAnimation::state() const {
  return animator ? animator->state() : std::string();
}

void RoleAnimation::SetRoleTowards(glm::vec3 euler) {
  if (animator) animator->transform().setLocalEulerAngles(euler);
}

void RoleAnimation::CreatePhone(engine::GameObject* phone) {
  if (!phone) return;
  engine::GameObject* hand = phoneTransform.get();
  if (!photoLightPrefab.empty() && hand) {
    // The flash is created dark and handed to the AnimationEvent on the first child, so that
    // component can reach it later.
    engine::GameObject* light = world().Instantiate(photoLightPrefab, &hand->transform());
    if (light) light->SetActive(false);
    if (transform().childCount() > 0)
      if (auto* events = transform().GetChild(0)->gameObject().GetComponent<AnimationEvent>())
        events->photoLight = light;
  }
  // Kind 2 is the handle, which hangs on its own anchor; the flash above stays on the phone hand
  // for each kind.
  const bool handle = GameController::Instance()->ModeIndex == 2;
  engine::GameObject* anchor = handle ? handleTransform.get() : hand;
  if (!anchor) {
    engine::logWarn("RoleAnimation: {} has no hand anchor for the case", gameObject().name());
    return;
  }
  // The copy is shown; the kept piece stays hidden wherever it is kept.
  copyPiece(*phone, &anchor->transform())->SetActive(true);
}

void RoleAnimation::HoldingPhone(int32_t modelIndex) {
  // The dirty-phone anchor is optional, so a character without one ignores the broadcast.
  if (!phoneTransform17) return;
  showDirtyPhone(world(), modelIndex, &phoneTransform17->transform());
}

void RoleAnimation::awake() {
  // At creation: the queue may show an order before the new customer's first frame.
  EventCenter::AddListener(EventType::HoldingPhone, life(),
                           CallBack<int32_t>::bind<&RoleAnimation::HoldingPhone>(this));
}

void RoleAnimation::start() {
  // The AnimationEvent sits on the animator's object, not on this one, and gets "M" or "F" from
  // here.
  if (animator)
    if (auto* events = animator->GetComponent<AnimationEvent>()) events->Sex = Sex();
}

void RoleAnimation::update() {
  // The test keys work only when the "dev" setting is on; it is read each frame, so a change takes
  // effect at once.
  if (!engine::settings().getBool("dev", false)) return;
  const engine::Input& input = world().input();
  if (input.GetKeyUp("b")) Idle2();
  if (input.GetKeyUp("f")) Eyes();
}

}  // namespace game
