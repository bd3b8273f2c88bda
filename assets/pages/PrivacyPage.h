#pragma once

namespace engine {
class World;
}

namespace assets {

// The privacy consent panel's template. With the setting "kit.privacy_panel" on, the panel opens
// in the first scene after loading until the player accepts it.
void registerPrivacyPage(engine::World& world);

}  // namespace assets
