#pragma once

namespace engine {
class World;
}

namespace assets {

// Scene 1 "paint", the spray design workshop: table, lit case, step bar, the step panels and the
// spray design manager wired to them. Registered in place of the scene's placeholder.
void registerPaintScene(engine::World& world);

}  // namespace assets
