/*
 * Holds the steps shared by the template builders: a process-wide cache of picture copies, and
 * helpers that create a parented object and give it a mesh renderer.
 */
#include "assets/templates/TemplateParts.h"

#include <map>

#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"

namespace assets {

engine::Image* shownPicture(const std::string& path) {
  static std::map<std::string, std::unique_ptr<engine::Image>> copies;
  // Looking up a new path inserts an empty slot. A failed load leaves it empty, so the next call
  // tries again and logs again.
  auto& copy = copies[path];
  if (!copy) {
    auto own = engine::resources().ownTexture(path);
    if (!own) {
      engine::logWarn("templates: no picture {} in the content pack", path);
      return nullptr;
    }
    copy = std::make_unique<engine::Image>(std::move(*own));
  }
  // The map keeps ownership and drops no entry, so the pointer stays valid until static objects
  // are destroyed at exit.
  return copy.get();
}

engine::GameObject* makeChild(engine::World& world, engine::GameObject& parent, std::string name) {
  engine::GameObject* o = world.CreateGameObject(std::move(name));
  o->transform().SetParent(&parent.transform(), false);
  return o;
}

engine::MeshRenderer* showMesh(engine::GameObject& o, std::shared_ptr<const engine::Mesh> mesh,
                               engine::Material material) {
  auto* r = o.AddComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material = std::move(material);
  return r;
}

}  // namespace assets
