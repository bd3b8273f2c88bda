#pragma once

namespace engine {
class World;
}

namespace assets {

// The stencil sets of the pattern colouring mode, one per model kind: "prefabs/moban/Phone/Moban1",
// "prefabs/moban/Flat/Moban1" and "prefabs/moban/GameHandle/Moban1". Each holds three sheets and
// their masks, whose colliders on layer 14 take the stencil spray. Phone and flat sets are plates
// drawn to lie on the case back at the mode's offsets; handle sets take the staged grip's mesh.
void registerStencilSetTemplates(engine::World& world);

}  // namespace assets
