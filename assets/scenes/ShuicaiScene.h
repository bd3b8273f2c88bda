#pragma once

namespace engine {
class World;
}

namespace assets {

// Scene 5 "paint_shuicai", the watercolour dyeing workshop: the cup of water on the table, the
// dropper pen and stirring stick, the step bar and panels, and the dyeing manager wired to them.
void registerShuicaiScene(engine::World& world);

}  // namespace assets
