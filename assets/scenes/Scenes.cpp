#include "assets/scenes/Scenes.h"

#include "assets/scenes/AuctionScene.h"
#include "assets/scenes/BingXiScene.h"
#include "assets/scenes/LoadingScene.h"
#include "assets/scenes/MainScene.h"
#include "assets/scenes/MobanScene.h"
#include "assets/scenes/PaintScene.h"
#include "assets/scenes/PaopaoScene.h"
#include "assets/scenes/PlaceholderScenes.h"
#include "assets/scenes/QingxiScene.h"
#include "assets/scenes/ShuicaiScene.h"
#include "assets/scenes/StageScene.h"
#include "assets/scenes/ToolsScene.h"
#include "assets/scenes/YetiScene.h"
#include "engine/scene/World.h"

namespace assets {

void registerScenes(engine::World& world) {
  world.scenes().add(0, "Loading", buildLoadingScene);
  // Has to come before the modules below, since registerQingxiScenes and registerShuicaiScene
  // replace entries that this call adds.
  registerPlaceholderScenes(world);
  registerAuctionScene(world);
  registerPaopaoScene(world);
  registerMobanScene(world);
  registerMainScene(world);
  registerPaintScene(world);
  registerBingXiScene(world);
  registerQingxiScenes(world);
  registerShuicaiScene(world);
  registerYetiScene(world);
  registerStageScene(world);
  registerToolsScene(world);
}

}  // namespace assets
