#pragma once

namespace engine {
class World;
}

namespace assets {

// For a craft or cleaning scene whose content is not built yet: names the mode and offers a
// button back to the shop, so no mode tile leads to a dead end. Other scenes get nothing.
void addModeStandIn(engine::World& world, int sceneIndex);

}  // namespace assets
