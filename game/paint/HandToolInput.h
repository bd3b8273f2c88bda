#pragma once

#include "game/paint/DaojuBase.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// The pointer of this frame as a hand tool sees it, through the main camera (no finger point
// without one).
PropFrame readPropFrame(engine::World& world);

// A hand tool on its object starts where the object is, at the main camera's height above it.
void startHandTool(DaojuBase& tool, const engine::GameObject& object);

}  // namespace game
