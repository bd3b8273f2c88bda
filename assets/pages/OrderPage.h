#pragma once

namespace engine {
class World;
}

namespace assets {

// Page 12, the auction offer of an order at the counter.
void registerOrderPage(engine::World& world);

}  // namespace assets
