#pragma once

namespace engine {
class World;
}

namespace assets {

// The stencil sets of the pattern colouring mode, one per model kind: "prefabs/moban/Phone/Moban1",
// "prefabs/moban/Flat/Moban1" and "prefabs/moban/GameHandle/Moban1". Each holds three sheets and
// their masks, meshless until the mode fits them to the staged model.
void registerStencilSetTemplates(engine::World& world);

}  // namespace assets
