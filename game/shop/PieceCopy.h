#pragma once

#include <cstdint>

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {

// A copy of a finished piece for showing it: its object tree with local poses, active flags and
// mesh renderers (the pictures are shared, not copied, and kept alive); behaviour is not copied.
// Under `parent` at local position zero and identity rotation.
engine::GameObject* copyPiece(const engine::GameObject& original, engine::Transform* parent);

// Renderers copied from a frozen piece point into its pictures: `shower` keeps them alive too, or
// they die with the kept piece while `shower` is still drawn.
void keepPicturesOf(const engine::GameObject& piece, engine::GameObject& shower);

// Entry `index` of the blank models of the current kind under `parent`, showing its dirt (a
// cleaning order); nullptr, logged, when there is no such model.
engine::GameObject* showDirtyPhone(engine::World& world, int32_t index, engine::Transform* parent);

}  // namespace game
