#pragma once

namespace engine {
class World;
}

namespace assets {

// Scene 2 "paint_BingXi", the acrylic workshop: table, lit case, step bar, the colour and
// spreading panels, the pot and pen, the cleaning step and the acrylic manager wired to them.
// Registered in place of the scene's placeholder.
void registerBingXiScene(engine::World& world);

}  // namespace assets
