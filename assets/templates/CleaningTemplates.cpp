/*
 * Supplies the props for the acrylic and cleaning steps and prepares parts of a model for them.
 * The pot, pen and sponge are registered as templates and built on demand. The two dress functions
 * instead work on objects that already exist, turning a film into a blob that deforms under the
 * finger and dirt pieces into targets with colliders. Meshes come from the content pack, and a
 * missing one is logged rather than treated as fatal.
 */
#include "assets/templates/CleaningTemplates.h"

#include <array>

#include "assets/templates/TemplateParts.h"
#include "assets/templates/ToolTemplates.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/content/TemplateIndex.h"
#include "game/modes/qingxi/dirty_item.h"
#include "game/paint/Deformation_Custom.h"
#include "game/paint/JiaoShui.h"
#include "game/paint/JiaoShuiComponent.h"
#include "game/paint/PaintGameLinks.h"

namespace assets {
namespace {

struct Blob {
  const char* mesh;
  float unitsPerMetre;  // the blob mesh's units
  float reach;          // the finger's reach, world units
  float lift;           // over the case's back, model units
};
// Indexed by the kind given to dressAcrylicFilm, so the order phone, flat, handle must stay.
constexpr std::array<Blob, 3> kBlobs = {{{"Mesh/Blob/Phone", 50.0f, 0.014f, 0.0066f},
                                         {"Mesh/Blob/Flat", 50.0f, 0.014f, 0.0026f},
                                         {"Mesh/Blob/Handle", 150.0f, 0.03f, 0.0050f}}};
// The blob is pushed hard while the player spreads it and does not spread by itself until the
// step is done (the mode then gives it a spring).
constexpr float kPush = 40.0f;
constexpr int kFilmLayer = 14;
const glm::vec4 kDirtTints[] = {{0.55f, 0.42f, 0.30f, 1.0f},
                                {0.45f, 0.40f, 0.32f, 1.0f},
                                {0.60f, 0.50f, 0.35f, 1.0f},
                                {0.40f, 0.35f, 0.28f, 1.0f}};

// A null picture gives a plain coloured material; with a picture, the colour is set alongside it
// and is white by default.
engine::Material lit(const char* picture, glm::vec4 colour = glm::vec4(1.0f)) {
  engine::Material m("lit");
  m.properties.setColor(engine::kBaseColor, colour);
  if (picture) m.properties.setTexture(engine::kBaseMap, shownPicture(picture));
  return m;
}

// With no mesh the object stays in the tree as an empty node, so child order and positions hold.
void addMesh(engine::GameObject& o, const char* path, engine::Material look) {
  if (auto mesh = engine::resources().mesh(path))
    showMesh(o, mesh, std::move(look));
  else
    engine::logWarn("cleaning templates: no mesh {} in the content pack", path);
}

// The pot stands beside the case; its "lid" child slides over the case when a colour is chosen.
engine::GameObject* propylenePot(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("PropylenePot");
  root->transform().setPosition(kToolOrigin + glm::vec3(0.07f, -0.02f, 0.06f));
  // The quarter turn sits on this child alone, so the lid, its sibling, keeps the root's upright
  // axes.
  engine::GameObject* pot = makeChild(world, *root, "Pot");
  pot->transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  addMesh(*pot, "Mesh/Tool/PaintPot", lit("Texture/Props/Propylene/Propylene1"));
  engine::GameObject* lid = makeChild(world, *root, "lid");
  lid->transform().setLocalPosition({0.0f, 0.04f, 0.0f});
  showMesh(*lid, std::make_shared<engine::Mesh>(engine::makeBox({0.064f, 0.004f, 0.064f})),
           lit(nullptr, {0.95f, 0.95f, 0.95f, 1.0f}));
  return root;
}

// The brush-pen follows the finger once the mode sets it free; child 0 its body.
engine::GameObject* propylenePen(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("PropylenePen");
  engine::GameObject* body = makeChild(world, *root, "Body");
  body->transform().setLocalEulerAngles({40.0f, -45.0f, 0.0f});
  body->transform().setLocalScale(glm::vec3(0.6f));
  addMesh(*body, "Mesh/Tool/Marker", lit(nullptr));
  auto* hand = root->AddComponent<game::JiaoShuiComponent>();
  // The component takes ownership of the JiaoShui. The callback holds the world by reference, so
  // the world must outlive the pen.
  hand->Own(std::make_unique<game::JiaoShui>(
      [&world] { return game::pointerOverInterface(world, {}); }, hand->gameHooks()));
  // Starts switched off, otherwise the pen would react to the finger before the mode lets it.
  hand->setEnabled(false);
  return root;
}

engine::GameObject* sponge(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("Sponge");
  engine::GameObject* body = makeChild(world, *root, "Body");
  // Scaled on the child, so the root that gets moved about keeps a scale of one.
  body->transform().setLocalScale(glm::vec3(0.25f));
  addMesh(*body, "Mesh/Tool/Sponge", lit(nullptr, {0.98f, 0.85f, 0.35f, 1.0f}));
  return root;
}

}  // namespace

void registerCleaningTemplates(engine::World& world) {
  game::addTemplate(world, kPropylenePotPath, propylenePot);
  game::addTemplate(world, kPropylenePenPath, propylenePen);
  game::addTemplate(world, kSpongePath, sponge);
}

void dressAcrylicFilm(engine::GameObject& film, int kind) {
  // Kinds out of range take the nearest entry: -1 becomes the phone blob and 7 the handle blob.
  const Blob& blob = kBlobs[std::clamp(kind, 0, 2)];
  auto mesh = engine::resources().mesh(blob.mesh);
  auto* renderer = film.GetComponent<engine::MeshRenderer>();
  // Checked before anything is changed, so a film that cannot be dressed keeps its old mesh, pose
  // and layer.
  if (!mesh || !renderer) {
    engine::logWarn("cleaning templates: no blob {} for the acrylic film", blob.mesh);
    return;
  }
  renderer->mesh = mesh;
  renderer->material.properties.setColor(engine::kBaseColor, {1.0f, 0.6f, 0.75f, 1.0f});
  // Brings the mesh to model size: 50 units per metre gives a scale of 0.02, so a blob 4 units
  // wide becomes 0.08 wide.
  film.transform().setLocalScale(glm::vec3(1.0f / blob.unitsPerMetre));
  film.transform().setLocalPosition({0.0f, 0.0f, blob.lift});
  // The finger finds the film even where the case under it is hidden (the flat case's plane).
  film.setLayer(kFilmLayer);
  auto* touch = film.AddComponent<engine::BoxCollider>();
  const engine::Bounds b = mesh->bounds();
  // The box is in mesh units, because it shares the film's scale. The extra 0.2 of depth is
  // therefore 0.004 in the model at 50 units per metre, half on each side, and gives a thin film
  // something to be hit on.
  touch->size = b.size() + glm::vec3(0.0f, 0.0f, 0.2f);
  touch->center = b.center();
  auto* spread = film.AddComponent<game::Deformation_Custom>();
  spread->springForce = 0.0f;
  spread->tooFarPower = kPush;
  spread->beForceDistance = blob.reach;
  spread->playSound = [] { game::playEffect(game::SoundEnum::Propylene, true); };
  spread->pauseSound = [] { game::pauseEffectLoop(); };
}

void dressDirtPieces(engine::GameObject& clean2) {
  int k = 0;
  // Only direct children become pieces; anything nested deeper is left as it is.
  for (engine::Transform* t : clean2.transform().children()) {
    engine::GameObject& piece = t->gameObject();
    piece.setLayer(kDirtLayer);
    auto* box = piece.AddComponent<engine::BoxCollider>();
    box->size = {0.02f, 0.02f, 0.004f};
    auto* item = piece.AddComponent<game::dirty_item>();
    item->ren = piece.GetComponent<engine::MeshRenderer>();
    // The tints repeat after four pieces, so the fifth has the first one's colour again.
    item->m_color = kDirtTints[k++ % 4];
  }
}

}  // namespace assets
