#pragma once

namespace engine {
class World;
}

namespace assets {

// Scene 3 "paint_paopao": the bubble mode on a bubble case.
void registerPaopaoScene(engine::World& world);

}  // namespace assets
