#pragma once

namespace engine {
class World;
}

namespace assets {

// For developer scenes whose runs are compared frame by frame: scales this frame's game time so
// that every frame advances a sixtieth of a second whatever the real frame rate.
void paceAtSixtyFrames(engine::World& world);

}  // namespace assets
