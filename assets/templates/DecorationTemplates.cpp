#include "assets/templates/DecorationTemplates.h"

#include <memory>
#include <string>

#include "assets/templates/TemplateParts.h"
#include "engine/geometry/Mesh.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "game/content/CatalogSource.h"
#include "game/content/TemplateIndex.h"
#include "game/modes/GuaShiCtr.h"
#include "game/paint/DecalCtr.h"
#include "game/paint/ModelCtr.h"

namespace assets {
namespace {

constexpr const char* kQuadMesh = "Mesh/Sticker/Quad";
constexpr const char* kAnchorMesh = "Mesh/Pendant/Anchor";
constexpr float kFallbackSide = 0.02f;
// The pendant: the anchor's grab reach, the charm's ring below the anchor, its body.
constexpr float kAnchorReach = 0.004f, kCharmDrop = 0.011f, kCharmReach = 0.005f;
constexpr float kCharmMass = 0.01f, kCharmDamping = 0.6f;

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

// Placed stickers lie on the case in its working pose, facing the camera above.
const glm::vec3 kLyingFlat{-90.0f, 0.0f, 0.0f};
constexpr float kStickerSide = 0.02f;  // the quad mesh's side
constexpr float kStickerDepth = 0.002f;
// Scale limits of the handle drag, about the sticker's side at scale 1.
constexpr float kStickerSizeMin = 0.7f, kStickerSizeMax = 2.5f;
constexpr float kButtonSide = 0.008f;
constexpr float kOverlayLift = 0.0015f;  // the handles lie over the picture, nearest the camera

// The handle overlay: a frame round the picture, the close button at its top left corner and the
// size button at its bottom right as the craft camera sees them (its view mirrors the sticker's x),
// both with colliders so that presses on them reach their own
// handlers before the sticker's. The buttons start at sizeMin: the handle keeps them at
// sizeMin ÷ scale, the same size on screen whatever the sticker's.
engine::GameObject* handleOverlay(engine::World& world) {
  engine::GameObject* overlay = world.CreateGameObject("Handles");
  overlay->transform().setLocalPosition({0.0f, 0.0f, kOverlayLift});
  engine::GameObject* frame = shape(world, "Frame", kQuadMesh, "Texture/UI/StickerFrame");
  frame->transform().setLocalScale(glm::vec3(1.2f, 1.2f, 1.0f));
  attach(*frame, *overlay);
  const struct {
    const char* name;
    const char* icon;
    glm::vec2 corner;
  } buttons[] = {{"Close", "Texture/UI/Icon/Close", {1.0f, 1.0f}},
                 {"Size", "Texture/UI/Icon/Resize", {-1.0f, -1.0f}}};
  for (const auto& b : buttons) {
    engine::GameObject* button = shape(world, b.name, kQuadMesh, b.icon);
    button->transform().setLocalPosition(glm::vec3(b.corner * (0.6f * kStickerSide), 0.0005f));
    button->transform().setLocalScale(glm::vec3(kStickerSizeMin));
    button->GetComponent<engine::MeshRenderer>()->mesh =
        std::make_shared<engine::Mesh>(engine::makeQuad(kButtonSide, kButtonSide));
    button->AddComponent<engine::BoxCollider>()->size = {kButtonSide, kButtonSide, 0.0005f};
    attach(*button, *overlay);
  }
  return overlay;
}

// The root carries the item's name, a solid collider for its presses and drags, and the
// sticker's controller; child 0 is the handle overlay, child 1 the picture.
engine::GameObject* sticker(engine::World& world, const std::string& name,
                            const std::string& picture) {
  engine::GameObject* root = world.CreateGameObject(name);
  root->transform().setEulerAngles(kLyingFlat);
  root->AddComponent<engine::BoxCollider>()->size = {kStickerSide, kStickerSide, kStickerDepth};
  attach(*handleOverlay(world), *root);
  attach(*shape(world, "Picture", kQuadMesh, picture), *root);
  auto* decal = root->AddComponent<game::DecalCtr>();
  decal->sizeMin = kStickerSizeMin;
  decal->sizeMax = kStickerSizeMax;
  return root;
}

engine::GameObject* sticker3D(engine::World& world, const std::string& name,
                              const std::string& picture) {
  engine::GameObject* root = shape(world, name, "Mesh/Sticker3D/" + name, picture);
  root->transform().setEulerAngles(kLyingFlat);
  const engine::Bounds bounds = root->GetComponent<engine::MeshRenderer>()->mesh->bounds();
  auto* box = root->AddComponent<engine::BoxCollider>();
  box->size = bounds.size();
  box->center = bounds.center();
  root->AddComponent<game::ModelCtr>();
  return root;
}

// Child 0 is the anchor the pendant step drags, on the layer the drag looks for and moved by its
// parent; child 1 the charm, swinging on a hinge at its ring below the anchor.
engine::GameObject* pendant(engine::World& world, const std::string& name,
                            const std::string& picture) {
  const std::string charmName = "Charm" + std::to_string(game::catalogNumber(name));
  engine::GameObject* root = world.CreateGameObject(name);
  engine::GameObject* anchor = shape(world, "Anchor", kAnchorMesh, picture);
  attach(*anchor, *root);
  anchor->setLayer(game::GuaShiCtr::kPendantLayer);
  anchor->AddComponent<engine::SphereCollider>()->radius = kAnchorReach;
  auto* held = anchor->AddComponent<engine::Rigidbody>();
  held->settings.kinematic = true;
  anchor->AddComponent<game::GuaShiCtr>();
  engine::GameObject* charm =
      shape(world, charmName, "Mesh/Pendant/" + charmName, "Texture/Pendant/" + charmName);
  attach(*charm, *root);
  charm->transform().setLocalPosition({0.0f, -kCharmDrop, 0.0f});
  charm->setLayer(game::GuaShiCtr::kPendantLayer);
  charm->AddComponent<engine::SphereCollider>()->radius = kCharmReach;
  auto* body = charm->AddComponent<engine::Rigidbody>();
  body->settings.mass = kCharmMass;
  body->settings.linearDamping = kCharmDamping;
  body->settings.angularDamping = kCharmDamping;
  auto* hinge = charm->AddComponent<engine::HingeJoint>();
  hinge->connectedBody = held;
  hinge->anchor = {0.0f, kCharmDrop, 0.0f};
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
