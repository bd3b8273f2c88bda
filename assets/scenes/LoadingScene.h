#pragma once

namespace engine {
class World;
}

namespace assets {

// Scene 0: the loading page over a plain camera, with the process-lifetime hint objects.
void buildLoadingScene(engine::World& world);

}  // namespace assets
