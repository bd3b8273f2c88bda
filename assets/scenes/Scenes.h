/*
 * Declares the call that fills a World's scene table.
 */
#pragma once

namespace engine {
class World;
}

namespace assets {

void registerScenes(engine::World& world);

}  // namespace assets
