/*
 * Keeps the single hand-over that finished levels go through, built on first use as one that logs
 * the counts and loads the main scene. Installing another swaps it in and gives the old one to the
 * caller.
 */
#include "game/modes/LevelHandOver.h"

#include "engine/platform/Log.h"
#include "game/core/GameController.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SceneNameForIndex.h"

namespace game {
namespace {

class ReturnToShop : public LevelHandOver {
 public:
  void HandOver(engine::GameObject*, const LevelResult& r) override {
    engine::logInfo("Level finished: mode {} kind {} model {}, {} of {} choices", r.gameEnum,
                    r.modelKind, r.caseId, r.gameSelectCount, r.allSelectCount);
    // The order was played: the shop sends its customer away, and later starts need no tutorial.
    GameController* game = GameController::Instance();
    game->IsGameFirst = true;
    game->GameFirst = 1;
    // firstOrderOfGame tests this stored 1, so later levels no longer count as the first order.
    QXLocalStorage::setIntItem("GameFirst", 1);
    game->LoadTargetScene(MainScene);
  }
};

std::unique_ptr<LevelHandOver>& installed() {
  static std::unique_ptr<LevelHandOver> handOver = std::make_unique<ReturnToShop>();
  return handOver;
}

}  // namespace

LevelHandOver& levelHandOver() {
  return *installed();
}

std::unique_ptr<LevelHandOver> installLevelHandOver(std::unique_ptr<LevelHandOver> handOver) {
  // Null is refused, so levelHandOver can dereference the installed one without a check.
  if (!handOver) return nullptr;
  std::swap(installed(), handOver);
  return handOver;
}

}  // namespace game
