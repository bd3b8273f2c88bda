#pragma once

namespace engine {
class World;
}

namespace assets {

// Registers every scene builder (by build index and name) and object template (by resource path)
// of the game with a world.
void registerContent(engine::World& world);

}  // namespace assets
