#include "assets/scenes/Scenes.h"

#include "assets/scenes/StartScene.h"
#include "engine/scene/World.h"

namespace assets {

void registerScenes(engine::World& world) {
  world.scenes().add(0, "Start", buildStartScene);
}

}  // namespace assets
