#pragma once

namespace engine {
class World;
}

namespace assets {

// Stand-ins for the craft, cleaning, auction and shop scenes until their content exists: each
// registers under its build index and name and shows its name.
void registerPlaceholderScenes(engine::World& world);

}  // namespace assets
