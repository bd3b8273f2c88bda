#include "game/core/LoadCanvas.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/core/GameController.h"
#include "game/core/GameLinks.h"
#include "game/core/SceneNameForIndex.h"
#include "game/core/UIController.h"

namespace game {
namespace {

constexpr const char* kPreloadBuiltIn = "prefabs/Preload/readinfoobj";
constexpr const char* kPreloadBundle = "readinfoobj";

bool bundleMode() {
  return gameLinks().isABLoad && gameLinks().isABLoad();
}

}  // namespace

void LoadCanvas::start() {
  setBar(0.0f);
  if (gameLinks().whenBundlesReady) {
    const engine::Ref<LoadCanvas> self(this);
    gameLinks().whenBundlesReady([self] {
      if (self) self->loadPreload();
    });
  } else {
    loadPreload();
  }
  if (GameController::Instance()->IsGameFirst) finish();
}

void LoadCanvas::update() {
  showNotice();  // also after finishing: the next scene's download may still fail
  if (finished_) return;
  timer_ += world().time().deltaTime;
  // The bar is a straight fill, full after kFillSeconds; it stays full while content downloads.
  setBar(std::clamp(timer_ / kFillSeconds, 0.0f, 1.0f));
  if (timer_ >= kFillSeconds && contentReady()) {
    setBar(1.0f);
    finish();
  }
}

void LoadCanvas::loadPreload() {
  std::optional<std::string> path;
  if (bundleMode()) {
    if (pageLinks().templateForName) path = pageLinks().templateForName(kPreloadBundle);
    if (!path)
      engine::logWarn(
          "LoadCanvas: the preload object {} did not come with the bundles; using the "
          "built-in one",
          kPreloadBundle);
  }
  world().Instantiate(path.value_or(kPreloadBuiltIn));
  preloadMade_ = true;
  preloadFrame_ = world().time().frameCount;
}

bool LoadCanvas::contentReady() const {
  if (!preloadMade_ || world().time().frameCount <= preloadFrame_) return false;
  return !(gameLinks().contentBusy && gameLinks().contentBusy());
}

void LoadCanvas::showNotice() {
  if (noticeShown_ || !gameLinks().contentNotice) return;
  const auto notice = gameLinks().contentNotice();
  if (!notice) return;
  noticeShown_ = true;
  std::string line = *notice;
  std::ranges::replace(line, '\n', ' ');
  engine::logWarn("loading page: {}", line);
  if (engine::Text* text = noticeText.get()) text->text = *notice;
}

void LoadCanvas::setBar(float value) {
  if (engine::Slider* bar = sliderAni.get()) bar->setValue(value);
}

void LoadCanvas::finish() {
  finished_ = true;
  showNotice();
  GameController* game = GameController::Instance();
  // Once a process: a developer start that went straight to a scene reaches here after a level
  // with the saves still unread, and every coin after it would be lost.
  game->InitGame();
  if (game->GameFirst == 1) {
    game->LoadTargetScene(MainScene);
    return;
  }
  game->GameStartLevel();
  game->CurDayLevelInfos.CurLevelInfos.HaveModelIndex = 0;
  game->LoadTargetScene(paint);
}

}  // namespace game
