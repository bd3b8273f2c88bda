#pragma once

namespace engine {
class World;
}

namespace assets {

// "prefabs/Preload/readinfoobj": the object the loading page creates first, holding the catalogs
// with their colour lists, and the sound and vibration players. The asset loader is not on it: in
// bundle mode this object itself comes through the loader.
void registerPreloadTemplate(engine::World& world);

}  // namespace assets
