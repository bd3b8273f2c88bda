#pragma once

namespace engine {
class World;
}

namespace assets {

// The pages of a level's end (the settlement, the album, the reward page) and the hand-over from
// the craft scenes to them.
void registerLevelEndPages(engine::World& world);

// Each page's own builders, registered by registerLevelEndPages.
void registerSettlementPage(engine::World& world);
void registerAlbumPage(engine::World& world);
void registerRewardPage(engine::World& world);

}  // namespace assets
