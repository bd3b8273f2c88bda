#pragma once

namespace engine {
class World;
}

namespace assets {

// Scene 9, the auction: the finished case turning on its podium, four bidders from the shop's
// characters, the bid, the hammer and the buttons of each stage.
void registerAuctionScene(engine::World& world);

}  // namespace assets
