#pragma once

namespace engine {
class World;
}

namespace assets {

// The sign-in, egg, shop-decoration and settings pages with their day slots, eggs and tiles.
void registerShopFrontPages(engine::World& world);

}  // namespace assets
