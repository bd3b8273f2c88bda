#include "assets/templates/DecorationTemplates.h"

#include <map>
#include <memory>
#include <string>

#include "engine/geometry/Mesh.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "game/content/CatalogSource.h"
#include "game/content/TemplateIndex.h"

namespace assets {
namespace {

constexpr const char* kQuadMesh = "Mesh/Sticker/Quad";
constexpr const char* kAnchorMesh = "Mesh/Pendant/Anchor";
constexpr float kFallbackSide = 0.02f;

// Materials point at pictures they may change, while the pack hands out shared read-only ones:
// each picture is copied once and kept for the process.
engine::Image* shownPicture(const std::string& path) {
  static std::map<std::string, std::shared_ptr<engine::Image>> copies;
  auto& copy = copies[path];
  if (!copy) {
    auto original = engine::resources().texture(path);
    if (!original) return nullptr;
    copy = std::make_shared<engine::Image>(*original);
  }
  return copy.get();
}

std::shared_ptr<const engine::Mesh> meshOrQuad(const std::string& path) {
  if (auto mesh = engine::resources().mesh(path)) return mesh;
  engine::logWarn("decoration: no mesh {} in the content pack; a flat square stands in", path);
  return std::make_shared<engine::Mesh>(engine::makeQuad(kFallbackSide, kFallbackSide));
}

engine::GameObject* shape(engine::World& world, const std::string& name, const std::string& mesh,
                          const std::string& picture) {
  engine::GameObject* o = world.CreateGameObject(name);
  auto* renderer = o->AddComponent<engine::MeshRenderer>();
  renderer->mesh = meshOrQuad(mesh);
  renderer->material = engine::Material("transparent");
  if (engine::Image* image = shownPicture(picture))
    renderer->material.properties.setTexture(engine::kBaseMap, image);
  return o;
}

void attach(engine::GameObject& child, engine::GameObject& parent) {
  child.transform().SetParent(&parent.transform(), false);
}

// The root carries the item's name; the picture sits on child 0.
engine::GameObject* sticker(engine::World& world, const std::string& name,
                            const std::string& picture) {
  engine::GameObject* root = world.CreateGameObject(name);
  attach(*shape(world, "Picture", kQuadMesh, picture), *root);
  return root;
}

engine::GameObject* sticker3D(engine::World& world, const std::string& name,
                              const std::string& picture) {
  return shape(world, name, "Mesh/Sticker3D/" + name, picture);
}

// Child 0 is the anchor the pendant step drags; the charm hangs below it.
engine::GameObject* pendant(engine::World& world, const std::string& name,
                            const std::string& picture) {
  const std::string charm = "Charm" + std::to_string(game::catalogNumber(name));
  engine::GameObject* root = world.CreateGameObject(name);
  attach(*shape(world, "Anchor", kAnchorMesh, picture), *root);
  attach(*shape(world, charm, "Mesh/Pendant/" + charm, "Texture/Pendant/" + charm), *root);
  return root;
}

using Build = engine::GameObject* (*)(engine::World&, const std::string& name,
                                      const std::string& picture);

struct Category {
  const char* folder;    // template folder
  const char* pictures;  // one template per picture, named after it
  Build build;
};

constexpr Category kCategories[] = {
    {"prefabs/sticker", "Texture/Sticker", sticker},
    {"prefabs/3dmodel", "Texture/Sticker3D", sticker3D},
    {"prefabs/guashi", "Texture/UI/Pendant", pendant},
};

}  // namespace

void registerDecorationTemplates(engine::World& world) {
  auto& pack = engine::resources();
  for (const Category& c : kCategories) {
    const auto pictures = pack.list(c.pictures, engine::ResourceKind::Texture);
    if (pictures.empty())
      engine::logError("decoration: no pictures under {}; {} holds no templates", c.pictures,
                       c.folder);
    for (const engine::ResourceEntry* e : pictures) {
      const std::string name(e->name());
      game::addTemplate(world, std::string(c.folder) + "/" + name,
                        [build = c.build, name, picture = e->path](engine::World& w) {
                          return build(w, name, picture);
                        });
    }
  }
}

}  // namespace assets
