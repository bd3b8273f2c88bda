#pragma once

namespace engine {
class World;
}

namespace assets {

// Scene 10: the workshop with its counter, shelves and customer queue, and the home page.
void registerMainScene(engine::World& world);

}  // namespace assets
