/*
 * Connects the painters to the sound player, the recommendation and game controllers and the event
 * system. Instance is called only after HasInstance says yes, so a painter also works in a scene
 * without these modules: its reports are dropped and its queries answer false or 0.
 */
#include "game/paint/PaintGameLinks.h"

#include "engine/platform/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/content/SoundDotDie.h"
#include "game/core/GameController.h"
#include "game/core/RecommeController.h"

namespace game {

void playEffect(SoundEnum sound, bool loop) {
  if (!SoundDotDie::HasInstance()) {
    engine::logInfo("painter: no effect player, sound {} not played", static_cast<int>(sound));
    return;
  }
  SoundDotDie* player = SoundDotDie::Instance();
  if (loop) {
    player->PlaySound(sound, 1);
  } else {
    player->PlaySoundOneShot(sound, 1);
  }
}

void pauseEffectLoop() {
  if (SoundDotDie::HasInstance()) SoundDotDie::Instance()->PauseSoundLoop();
}

// The caller must test the result for null; report serves only as the name in the log line.
RecommeController* recommendations(const char* report) {
  if (RecommeController::HasInstance()) return RecommeController::Instance();
  engine::logInfo("painter: no recommendation controller, {} not reported", report);
  return nullptr;
}

void reportRecommendClick(int id) {
  if (auto* r = recommendations("RecommendButtonClick")) r->RecommendButtonClick(id);
}

void reportRevocation(int state, int id) {
  if (auto* r = recommendations("Revocation")) r->Revocation(state, id);
}

bool isShowRecommend() {
  return GameController::HasInstance() && GameController::Instance()->IsShowRecommend;
}

int modeIndex() {
  return GameController::HasInstance() ? GameController::Instance()->ModeIndex : 0;
}

bool pointerOverInterface(engine::World& world, const std::function<bool()>& override) {
  // The override replaces the lookup entirely: even its false is final, and the event system is
  // not asked.
  if (override) return override();
  engine::EventSystem* events = engine::EventSystem::current(world);
  return events && events->IsPointerOverGameObject();
}

}  // namespace game
