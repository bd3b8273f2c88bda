#include "assets/templates/ToolTemplates.h"

#include <memory>
#include <string>

#include <fmt/format.h>

#include "assets/templates/PaintTargets.h"
#include "assets/templates/TemplateParts.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/render/Particles.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "game/content/TemplateIndex.h"
#include "game/paint/AirDrying.h"
#include "game/paint/ChuiFengJi.h"
#include "game/paint/GluePaint.h"
#include "game/paint/JiaoShuiComponent.h"
#include "game/paint/MarkDraw.h"
#include "game/paint/PaintGameLinks.h"

namespace assets {
namespace {

constexpr const char* kGlueBottleLooks = "Texture/Props/GlueBottle";
constexpr const char* kDryerLooks = "Texture/Props/Dryer";
constexpr const char* kPenLook = "Texture/Props/ColourPencil/Pencil1";
constexpr float kTipReach = 0.01f;  // radius of the glue and pen-tip volumes
// Glue stamps: c1 the coverage scale and the rings' widest, c2 the sheen's first.
constexpr float kGlueC1 = 0.8f, kGlueC2 = 0.5f;
constexpr float kDryBrushSize = 0.5f;
constexpr float kDryerRise = 0.021f;  // the dryer's mouth over the glue bottle's tip height
// The bodies lean back from their working ends towards the bottom right of the craft camera's
// view, where the hand holding them would be.
constexpr float kBottleLean = 50.0f, kPenLean = 40.0f, kDryerLean = 60.0f;
constexpr float kTowardsHand = -45.0f;
constexpr float kBottleScale = 0.45f, kPenScale = 0.6f, kDryerScale = 0.3f;
constexpr float kBottleTip = 0.126f;  // the turned meshes' lengths from base to tip
constexpr float kDryerMouth = 0.141f;

std::shared_ptr<const engine::Image> packPicture(const char* path) {
  auto picture = engine::resources().texture(path);
  if (!picture) engine::logWarn("tool templates: no picture {} in the content pack", path);
  return picture;
}

// The pointer over an on-screen control, asked of the world's event system.
std::function<bool()> overInterface(engine::World& world) {
  return [&world] { return game::pointerOverInterface(world, {}); };
}

engine::Material propLook(const std::string& picture) {
  engine::Material m("lit");
  m.properties.setTexture(engine::kBaseMap, shownPicture(picture));
  return m;
}

// The prop's body: its mesh turned by `euler` and placed so that the mesh point `end` (the tip
// or the mouth) sits at the parent's origin.
engine::GameObject* body(engine::World& world, engine::GameObject& parent, const char* mesh,
                         const std::string& look, glm::vec3 euler, glm::vec3 end, float scale) {
  engine::GameObject* o = makeChild(world, parent, "Body");
  o->transform().setLocalEulerAngles(euler);
  o->transform().setLocalScale(glm::vec3(scale));
  o->transform().setLocalPosition(-(engine::quatFromEuler(euler) * (end * scale)));
  if (auto m = engine::resources().mesh(mesh)) {
    showMesh(*o, m, propLook(look));
  } else {
    engine::logWarn("tool templates: no mesh {} in the content pack", mesh);
  }
  return o;
}

// A trigger volume at the tool's working end.
void tipVolume(engine::GameObject& o) {
  auto* volume = o.AddComponent<engine::SphereCollider>();
  volume->isTrigger = true;
  volume->radius = kTipReach;
}

// Child 0 the bottle, child 1 the glue painter whose backward axis points down into the case.
engine::GameObject* glueBottle(engine::World& world, const std::string& name,
                               const std::string& look) {
  engine::GameObject* root = world.CreateGameObject(name);
  root->transform().setPosition(kToolOrigin);
  body(world, *root, "Mesh/Tool/GlueBottle", look, {180.0f + kBottleLean, kTowardsHand, 0.0f},
       {0.0f, kBottleTip, 0.0f}, kBottleScale);
  engine::GameObject* nozzle = makeChild(world, *root, "GluePaint");
  nozzle->transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  tipVolume(*nozzle);
  PaintTargets& t = paintTargets();
  static const auto brush = packPicture("Texture/Brush/Glue");
  static const auto blank = packPicture("Texture/Case/Clear");
  static const auto white = packPicture("Texture/Case/White");
  auto painter = std::make_unique<game::GluePaint>(
      game::GlueTextures{&t.glue, &t.sheen, brush.get(), blank.get(), white.get()},
      game::glueGameHooks());
  painter->glue.c1_size = kGlueC1;
  painter->glue.c2_size = kGlueC2;
  nozzle->AddComponent<game::GluePaintComponent>()->Own(std::move(painter));
  auto* hand = root->AddComponent<game::JiaoShuiComponent>();
  hand->Own(std::make_unique<game::JiaoShui>(overInterface(world), hand->gameHooks()));
  return root;
}

engine::ParticleSystem* airStream(engine::World& world, engine::GameObject& parent,
                                  glm::vec3 euler) {
  engine::GameObject* o = makeChild(world, parent, "Air");
  o->transform().setLocalEulerAngles(euler);
  auto* air = o->AddComponent<engine::ParticleSystem>();
  air->playOnAwake = false;
  air->texture = shownPicture("Texture/Brush/Round");
  air->shape = engine::ParticleShape::Cone;
  air->coneAngle = 12.0f;
  air->radius = 0.006f;
  air->startSpeed = {0.15f, 0.3f};
  air->startLifetime = {0.12f, 0.2f};
  air->startSize = {0.004f, 0.009f};
  air->emissionRate = 90.0f;
  air->startColorMin = {0.75f, 0.9f, 1.0f, 0.5f};
  air->startColorMax = {1.0f, 1.0f, 1.0f, 0.8f};
  air->colorOverLifetime = {{0.0f, glm::vec4(1.0f)}, {1.0f, {1.0f, 1.0f, 1.0f, 0.0f}}};
  air->sizeAtDeath = 2.0f;
  return air;
}

// The root follows the finger and carries the drying painter, whose ray goes straight down from
// it; child 0 is the swaying body with the dryer mouth at its origin and the air stream.
engine::GameObject* dryer(engine::World& world, const std::string& name, const std::string& look) {
  engine::GameObject* root = world.CreateGameObject(name);
  root->transform().setPosition(kToolOrigin + glm::vec3(0.0f, kDryerRise, 0.0f));
  engine::GameObject* sway = makeChild(world, *root, "Sway");
  const glm::vec3 aim{90.0f + kDryerLean, kTowardsHand, 0.0f};  // the mouth's axis
  body(world, *sway, "Mesh/Tool/Dryer", look, aim, {0.0f, 0.0f, kDryerMouth}, kDryerScale);
  auto* blower = root->AddComponent<game::ChuiFengJiComponent>();
  blower->smokePS = airStream(world, *sway, aim);
  blower->Own(std::make_unique<game::ChuiFengJi>(overInterface(world), blower->gameHooks()),
              sway->transform());
  PaintTargets& t = paintTargets();
  static const auto brush = packPicture("Texture/Brush/Dry");
  auto painter = std::make_unique<game::AirDrying>(&t.paint, &t.drying, brush.get(),
                                                   game::airDryingGameHooks());
  painter->dryBushSize = kDryBrushSize;
  root->AddComponent<game::AirDryingComponent>()->Own(std::move(painter));
  return root;
}

// Child 0 the pen, child 1 its tip on the marker layer.
engine::GameObject* markPen(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("MarkPen");
  root->transform().setPosition(kToolOrigin);
  body(world, *root, "Mesh/Tool/Marker", kPenLook, {kPenLean, kTowardsHand, 0.0f}, glm::vec3(0.0f),
       kPenScale);
  engine::GameObject* tip = makeChild(world, *root, "MarkDraw");
  tipVolume(*tip);
  tip->AddComponent<game::MarkDrawComponent>()->Own(
      std::make_unique<game::MarkDraw>(&paintTargets().marks, game::markDrawGameHooks()));
  auto* hand = root->AddComponent<game::JiaoShuiComponent>();
  hand->Own(std::make_unique<game::JiaoShui>(overInterface(world), hand->gameHooks()));
  return root;
}

using Build = engine::GameObject* (*)(engine::World&, const std::string& name,
                                      const std::string& look);

// One tool per look of the pack, numbered as the shop's items are.
void registerNumbered(engine::World& world, const char* folder, const char* prefix,
                      const char* looks, Build build) {
  const auto pictures = engine::resources().list(looks, engine::ResourceKind::Texture);
  if (pictures.empty()) engine::logError("tool templates: no pictures under {}", looks);
  for (size_t k = 0; k < pictures.size(); ++k) {
    const std::string name = fmt::format("{}{}", prefix, k + 1);
    game::addTemplate(
        world, fmt::format("{}/{}", folder, name),
        [build, name, look = pictures[k]->path](engine::World& w) { return build(w, name, look); });
  }
}

}  // namespace

game::GluePaint* bottleGluePainter(engine::GameObject* bottle) {
  engine::Transform* nozzle = bottle ? bottle->transform().GetChild(1) : nullptr;
  auto* painter = nozzle ? nozzle->gameObject().GetComponent<game::GluePaintComponent>() : nullptr;
  return painter ? painter->painter() : nullptr;
}

void registerToolTemplates(engine::World& world) {
  registerNumbered(world, kGlueBottleFolder, "JiaoShui", kGlueBottleLooks, glueBottle);
  registerNumbered(world, kDryerFolder, "ChuiFengJi", kDryerLooks, dryer);
  game::addTemplate(world, kMarkPenPath, markPen);
}

}  // namespace assets
