#pragma once

namespace engine {
class World;
}

namespace assets {

// The test agent's placeholder ads (banner strip, interstitial card, icon, rewarded-video card),
// the privacy panel, the ad manager hooked into the kit and the game's video unlocks. With
// --dev, "dev.ad" set to banner, interstitial or video asks for that ad in the first scene after
// loading.
void registerAdCards(engine::World& world);

}  // namespace assets
