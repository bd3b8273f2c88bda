#include "assets/Content.h"

#include "assets/scenes/Scenes.h"

namespace assets {

void registerContent(engine::World& world) {
  registerScenes(world);
}

}  // namespace assets
