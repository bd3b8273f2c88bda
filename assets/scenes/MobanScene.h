#pragma once

namespace engine {
class World;
}

namespace assets {

// Scene 4 "paint_moban": the pattern colouring mode.
void registerMobanScene(engine::World& world);

}  // namespace assets
