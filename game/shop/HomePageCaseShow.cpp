/*
 * Stands a copy of the finished piece on the counter at scene start when IsShowCase is set, at the
 * anchor of its model kind; HomePageLineUp calls EjectCase once the customer takes it.
 */
#include "game/shop/HomePageCaseShow.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/GameController.h"
#include "game/shop/PieceCopy.h"

namespace game {

void HomePageCaseShow::start() {
  const GameController* game = GameController::Instance();
  if (!game->IsShowCase) return;
  const engine::GameObject* piece = game->GameModel.get();
  const int kind = game->ModeIndex;
  if (!piece || kind < 0 || kind >= static_cast<int>(caseTransforms.size()) ||
      !caseTransforms[kind]) {
    engine::logWarn("HomePageCaseShow: no finished case or no anchor for model kind {}", kind);
    return;
  }
  // A copy, because HomePageLineUp later passes GameModel itself to the customer.
  caseObject = copyPiece(*piece, &caseTransforms[kind]->transform());
  caseObject->transform().setLocalScale(glm::vec3(1.0f));
  caseObject->SetActive(true);
}

void HomePageCaseShow::EjectCase() {
  if (caseObject) world().Destroy(caseObject.get());
  caseObject = nullptr;
}

}  // namespace game
