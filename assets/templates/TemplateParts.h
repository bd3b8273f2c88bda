#pragma once

#include <memory>
#include <string>

#include "engine/geometry/Mesh.h"
#include "engine/image/Image.h"
#include "engine/render/Material.h"

namespace engine {
class GameObject;
class MeshRenderer;
class World;
}  // namespace engine

namespace assets {

// Small builders the object templates share.

// A copy of a content picture that materials may point at (the renderer marks its uploads in
// it), made once for the process; nullptr, logged, when the pack lacks it.
engine::Image* shownPicture(const std::string& path);
// A new object under `parent`, at its origin.
engine::GameObject* makeChild(engine::World& world, engine::GameObject& parent, std::string name);
engine::MeshRenderer* showMesh(engine::GameObject& o, std::shared_ptr<const engine::Mesh> mesh,
                               engine::Material material);

}  // namespace assets
