#pragma once

namespace engine {
class World;
}

namespace assets {

// "prefabs/Preload/readinfoobj": the object the loading page creates first, holding the asset
// loader, the catalogs with their colour lists, and the sound and vibration players.
void registerPreloadTemplate(engine::World& world);

}  // namespace assets
