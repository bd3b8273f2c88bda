/*
 * Sets the shared IsGameLobby flag before it asks the world for the scene.
 */
#include "game/core/LoadScene.h"

#include "engine/scene/World.h"
#include "game/core/GameController.h"

namespace game {

void LoadScene::LoadSceneByIndex(int32_t index) {
  GameController::Instance()->IsGameLobby = true;
  world().LoadScene(index);
}

}  // namespace game
