/*
 * Maps the names of clip events to member functions that start or stop sounds and switch effect
 * objects on and off. Events come in through Call; PlayAnimation goes the other way and sets the
 * character's state. The effects are paired, one event showing an object and a later one hiding
 * it, so a clip needs both.
 */
#include "game/shop/AnimationEvent.h"

#include <array>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/content/SoundDotDie.h"
#include "game/shop/CustomerVoice.h"
#include "game/shop/RoleAnimator.h"
#include "game/shop/ShopSound.h"

namespace game {

void AnimationEvent::Call(std::string_view function) {
  using Handler = void (AnimationEvent::*)();
  // Names must match exactly, case included. Walk does nothing but is listed so that its events do
  // not reach the warning below.
  static constexpr std::array<std::pair<std::string_view, Handler>, 7> kHandlers = {{
      {"ClapStart", &AnimationEvent::ClapStart},
      {"ApplauseEnds", &AnimationEvent::ApplauseEnds},
      {"Walk", &AnimationEvent::Walk},
      {"PhotoLight", &AnimationEvent::PhotoLight},
      {"PhotoLightEnds", &AnimationEvent::PhotoLightEnds},
      {"ShowVomit", &AnimationEvent::ShowVomit},
      {"VomitEnds", &AnimationEvent::VomitEnds},
  }};
  for (const auto& [name, handler] : kHandlers)
    if (name == function) return (this->*handler)();
  engine::logWarn("AnimationEvent: no operation {} for a clip event", function);
}

void AnimationEvent::ClapStart() {
  playShopSound(SoundEnum::Clap);
}

void AnimationEvent::ApplauseEnds() {
  if (SoundDotDie::HasInstance()) SoundDotDie::Instance()->PauseSoundLoop();
}

// Without a flash object the shutter sound is skipped too, whereas ShowVomit speaks even when its
// effect is missing.
void AnimationEvent::PhotoLight() {
  if (!photoLight) return;
  playShopSound(SoundEnum::Screenshot);
  photoLight->SetActive(true);
}

void AnimationEvent::PhotoLightEnds() {
  if (photoLight) photoLight->SetActive(false);
}

void AnimationEvent::ShowVomit() {
  talk(talkClip(Sex, "Vomit"), Sex);
  if (skeletonAnimation) skeletonAnimation->SetActive(true);
}

void AnimationEvent::VomitEnds() {
  if (skeletonAnimation) skeletonAnimation->SetActive(false);
}

// Not in Call's table, so a clip event cannot reach it; a character inactive in the hierarchy
// ignores the request.
void AnimationEvent::PlayAnimation(std::string_view state) {
  if (animator && gameObject().activeInHierarchy()) animator->Play(state);
}

void AnimationEvent::update() {
  // A developer shortcut of the character rigs.
  if (engine::settings().getBool("dev", false) && world().input().GetKeyUp("a"))
    PlayAnimation("Sit01");
}

}  // namespace game
