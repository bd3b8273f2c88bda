#include "game/core/LoadCanvas.h"

#include <algorithm>
#include <string>

#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "game/core/GameController.h"
#include "game/core/GameLinks.h"
#include "game/core/SceneNameForIndex.h"
#include "game/core/UIController.h"

namespace game {
namespace {

constexpr const char* kPreloadBuiltIn = "prefabs/Preload/readinfoobj";
constexpr const char* kPreloadBundle = "readinfoobj";

}  // namespace

void LoadCanvas::start() {
  loadPreload();
  setBar(0.0f);
  if (GameController::Instance()->IsGameFirst) finish();
}

void LoadCanvas::update() {
  if (finished_) return;
  timer_ += world().time().deltaTime;
  // The bar is a straight fill, full after kFillSeconds.
  setBar(std::clamp(timer_ / kFillSeconds, 0.0f, 1.0f));
  if (timer_ >= kFillSeconds) {
    setBar(1.0f);
    finish();
  }
}

void LoadCanvas::loadPreload() {
  const bool bundles = gameLinks().isABLoad && gameLinks().isABLoad();
  if (!bundles) {
    world().Instantiate(kPreloadBuiltIn);
    return;
  }
  const auto found =
      pageLinks().templateForName ? pageLinks().templateForName(kPreloadBundle) : std::nullopt;
  if (!found) {
    engine::logWarn("LoadCanvas: the preload object {} is not in the downloaded bundles",
                    kPreloadBundle);
    return;
  }
  world().Instantiate(*found);
}

void LoadCanvas::setBar(float value) {
  if (engine::Slider* bar = sliderAni.get()) bar->setValue(value);
}

void LoadCanvas::finish() {
  finished_ = true;
  GameController* game = GameController::Instance();
  if (!game->IsGameFirst) game->InitGame();
  if (game->GameFirst == 1) {
    game->LoadTargetScene(MainScene);
    return;
  }
  game->GameStartLevel();
  game->CurDayLevelInfos.CurLevelInfos.HaveModelIndex = 0;
  game->LoadTargetScene(paint);
}

}  // namespace game
