#include "assets/pages/LevelEndPages.h"

#include <memory>
#include <string>

#include "engine/platform/Settings.h"
#include "engine/scene/World.h"
#include "game/core/PagesEnum.h"
#include "game/core/UIController.h"
#include "game/modes/LevelHandOver.h"
#include "game/paint/PhotoController.h"
#include "game/shop/GameOver.h"

namespace assets {
namespace {

// A developer run may open the album or the reward page over the first scene after the loading.
void openForDeveloper(engine::World& world) {
  world.onSceneLoaded(
      [opened = std::make_shared<bool>(false)](const engine::SceneInfo& scene) {
        const auto& s = engine::settings();
        if (*opened || scene.buildIndex == 0 || !s.getBool("dev", false)) return;
        const std::string page = s.getString("dev.page");
        for (game::PagesEnum p : {game::PagesEnum::NewPhotoCanvas, game::PagesEnum::RewardCanvas})
          if (page == game::PagesEnumName(p)) {
            *opened = true;
            game::UIController::Instance()->EjectPages(p);
          }
      },
      engine::LifetimeRef::unowned());
}

}  // namespace

void registerLevelEndPages(engine::World& world) {
  registerSettlementPage(world);
  registerAlbumPage(world);
  registerRewardPage(world);
  openForDeveloper(world);
  game::installLevelHandOver(std::make_unique<game::GameOver>());
  game::PhotoController::Instance();  // before the game state starts: it reads the album
}

}  // namespace assets
