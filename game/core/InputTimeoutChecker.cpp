/*
 * Drives the first-play pointer through the two hooks of hintLinks and detects presses that begin
 * in the current frame. SetPosition records the target and its parent, and the next press makes
 * update call Off. Off leaves both recorded values in place, so ShowStar can still put the star
 * effect there afterwards.
 */
#include "game/core/InputTimeoutChecker.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/GameController.h"

namespace game {

HintLinks& hintLinks() {
  static HintLinks links;
  return links;
}

bool pressedThisFrame(const engine::Input& input) {
  // Only a touch in its Began phase counts, so a finger that stays down is reported in one frame
  // only.
  return input.anyKeyDown() || std::ranges::any_of(input.touches(), [](const engine::Touch& t) {
           return t.phase == engine::TouchPhase::Began;
         });
}

void InputTimeoutChecker::SetPosition(glm::vec3 position, engine::Transform* formalTransform,
                                      bool isCircle) {
  GameController* game = GameController::Instance();
  // A result other than 0 returns before anything is stored, so the previous target stays in
  // force.
  if (game->JudgeFirstPlay(game->CurGameEnum) != 0) return;
  targetPosition = position;
  parentTransform = formalTransform ? &formalTransform->gameObject() : nullptr;
  checkInputTimeout = true;
  if (hintLinks().showPointer) hintLinks().showPointer(position, formalTransform, isCircle);
}

void InputTimeoutChecker::Off() {
  if (hintLinks().hidePointer) hintLinks().hidePointer();
  checkInputTimeout = false;
}

engine::GameObject* InputTimeoutChecker::ShowStar() {
  if (starTemplate.empty()) {
    engine::logWarn("InputTimeoutChecker: no star effect template is set");
    return nullptr;
  }
  engine::GameObject* parent = parentTransform.get();
  engine::GameObject* star =
      world().Instantiate(starTemplate, parent ? &parent->transform() : nullptr);
  if (star) star->transform().setPosition(targetPosition);
  return star;
}

void InputTimeoutChecker::update() {
  if (pressedThisFrame(world().input())) Off();
}

}  // namespace game
