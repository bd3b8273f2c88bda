#pragma once

namespace engine {
class World;
}

namespace assets {

// Scene 6 "paint_yeti", the liquid colouring workshop: the glue step, then an insert on the case
// whose compartments the syringe fills, with the step bar, panels and the liquid manager.
void registerYetiScene(engine::World& world);

}  // namespace assets
