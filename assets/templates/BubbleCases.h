#pragma once

#include <string>

namespace engine {
class GameObject;
class MeshRenderer;
class World;
}  // namespace engine

namespace assets {

// The pressed-in look of one bubble, "prefabs/paopaoCase/Pressed".
void registerBubbleTemplates(engine::World& world);

// Puts the bubbles of the bubble case with body mesh `bodyMesh` on `model`, as the pack's
// "Data/PopBubbles/Layout" places them, with the case's BubblePhone and bubble controller on
// `root`.
void addBubbles(engine::World& world, engine::GameObject& root, engine::GameObject& model,
                const std::string& bodyMesh, engine::MeshRenderer* body);

}  // namespace assets
