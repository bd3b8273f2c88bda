#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {
class CoinEffect;
}

namespace assets {

inline constexpr const char* kCoinTemplate = "prefabs/UI/Coin/Coin";
inline constexpr const char* kCoinBurstPage = "prefabs/UI/Coin/CoinBurstPage";

// The flying coin, and the coin ledger's start: the first scene after loading pays what a burst
// cut short by the end of the last run still owed. With --dev and "dev.coins" set to an amount,
// that scene also opens a page that flies the amount into its counter and, after
// "dev.coins.leave" seconds (if set), moves on to the shop scene.
void registerCoinPages(engine::World& world);

// A page's own coin counter in its top left corner, with a burst that flies into its icon.
game::CoinEffect* addCoinCounter(engine::World& world, engine::GameObject& page);

}  // namespace assets
