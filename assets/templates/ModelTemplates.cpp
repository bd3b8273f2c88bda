/*
 * Turns the case meshes of the content pack into model templates, and adds three effect templates:
 * a burst of stars, a group of glow and star particle systems, and a glowing square of light.
 * Registration scans a table of mesh folders and stores one ModelSpec for each matching mesh. When
 * such a template is built, buildModel makes a root with the stage controller, hangs the case, its
 * hidden layers and the parts special to its kind under it, and hands them to the controller. The
 * parts are shifted under the camera last, once they all exist. The effect pictures are drawn in
 * code once and shared.
 */
#include "assets/templates/ModelTemplates.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "assets/templates/BubbleCases.h"
#include "assets/templates/CleaningTemplates.h"
#include "assets/templates/PaintTargets.h"
#include "assets/templates/TemplateParts.h"
#include "engine/geometry/Mesh.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/render/Particles.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "game/content/TemplateIndex.h"
#include "game/modes/BottomLight.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/modes/CaseEffect.h"
#include "game/modes/ParticleCase.h"

namespace assets {
namespace {

constexpr const char* kSparkPath = "prefabs/Effect/Spark";
constexpr const char* kCaseEffectPath = "prefabs/Effect/CaseEffect";
constexpr const char* kBottomLightPath = "prefabs/Effect/BottomLight";
constexpr int kPaintLayer = 9;        // the painters' rays and the dryer look for the case here
constexpr int kMarkLayer = 13;        // the marker pen's tip touches this layer
constexpr int kGlueLayer = 16;        // the glue bottle's volume touches this layer
constexpr float kLayerLift = 1.01f;   // films sit just over the case so they draw on top
constexpr float kHandleScale = 5.0f;  // the handle meshes are grip-sized; the stage shows them up
constexpr int kCoreVariants = 10;
constexpr int kDirtPieces = 4;

// The numeric values matter: they index the tints in caseTint and the shifts in modelPartOffset,
// and choose the acrylic dressing. A new or moved kind needs those tables changed in the same
// order.
enum class Kind { Phone, Flat, Handle, Bubble };

// A picture drawn from a coverage function of the point in -1..1, white with that alpha.
std::unique_ptr<engine::Image> drawnPicture(int size, float (*coverage)(float x, float y)) {
  auto image = std::make_unique<engine::Image>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples are taken at pixel centres, so the picture is symmetric: at size 64 the first
      // column is at -0.984 and the last at 0.984.
      const float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
      const float a = std::clamp(coverage(u, v), 0.0f, 1.0f);
      image->set(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
    }
  return image;
}

// A star with five points: the cosine term peaks every 72 degrees, where the edge reaches 0.95,
// and falls to 0.4 between the points. Multiplying by 12 makes a soft rim about 0.08 wide once
// drawnPicture clamps it; on a point's axis, r = 0.9 gives 0.05 * 12 = 0.6.
float starCoverage(float x, float y) {
  const float r = std::hypot(x, y), angle = std::atan2(y, x);
  const float edge = 0.4f + 0.55f * std::pow(std::abs(std::cos(2.5f * angle)), 4.0f);
  return (edge - r) * 12.0f;
}

// A bright ring at radius 0.72 over a faint disc that fades from 0.45 at the centre to 0 at the
// rim. The last factor cuts everything from r = 1 outwards, so the corners of the square stay
// clear.
float glowCoverage(float x, float y) {
  const float r = std::hypot(x, y);
  const float ring = std::exp(-std::pow((r - 0.72f) * 9.0f, 2.0f));
  return std::max(ring, 0.45f * (1.0f - r)) * (r < 1.0f);
}

// Drawn at the first call and kept in a static, so the plain pointer stays valid for the materials
// and particle systems that hold it.
engine::Image* starPicture() {
  static const auto star = drawnPicture(64, starCoverage);
  return star.get();
}

engine::Image* glowPicture() {
  static const auto glow = drawnPicture(128, glowCoverage);
  return glow.get();
}

// Gives null after a warning when the pack lacks the mesh. layer and addMeshCollider accept that
// null, so a model is still built with its objects in place but nothing to show or touch.
std::shared_ptr<const engine::Mesh> contentMesh(const std::string& path) {
  auto mesh = engine::resources().mesh(path);
  if (!mesh) engine::logWarn("model templates: no mesh {} in the content pack", path);
  return mesh;
}

engine::Material film(glm::vec4 color, engine::Image* picture = nullptr) {
  engine::Material m("transparent");
  m.properties.setColor(engine::kBaseColor, color);
  if (picture) m.properties.setTexture(engine::kBaseMap, picture);
  return m;
}

// A layer over the case: the case's own mesh lifted a little, hidden until its step shows it.
engine::GameObject* layer(engine::World& world, engine::GameObject& root, const char* name,
                          const std::shared_ptr<const engine::Mesh>& mesh,
                          engine::Material material) {
  engine::GameObject* o = makeChild(world, root, name);
  o->transform().setLocalScale(glm::vec3(kLayerLift));
  // Without a mesh the object is still made and hidden, so the stage controller gets an object for
  // each layer either way.
  if (mesh) showMesh(*o, mesh, std::move(material));
  o->SetActive(false);
  return o;
}

void addMeshCollider(engine::GameObject& o, const std::shared_ptr<const engine::Mesh>& mesh,
                     int physicsLayer) {
  o.setLayer(physicsLayer);
  if (mesh) o.AddComponent<engine::MeshCollider>()->setMesh(*mesh);
}

glm::vec4 caseTint(Kind kind) {
  static const glm::vec4 tints[] = {{0.97f, 0.96f, 0.98f, 1.0f},
                                    {0.98f, 0.95f, 0.93f, 1.0f},
                                    {0.99f, 0.93f, 0.95f, 1.0f},
                                    {0.96f, 0.90f, 0.98f, 1.0f}};
  // The tints stand in the order of Kind, one for each value.
  return tints[static_cast<int>(kind)];
}

// Ten variants on the handle's core, each a small raised shape of its own colour.
void addCoreVariants(engine::World& world, engine::GameObject& core) {
  const auto shapes = engine::resources().list("Mesh/Sticker3D", engine::ResourceKind::Mesh);
  for (int k = 0; k < kCoreVariants; ++k) {
    engine::GameObject* variant = makeChild(world, core, fmt::format("Core{}", k + 1));
    variant->transform().setLocalPosition({0.0f, 0.0f, 0.006f});
    variant->transform().setLocalScale(glm::vec3(0.8f));
    // The test also protects the modulo below from dividing by zero. With no shapes the ten
    // variants still exist, but empty.
    if (!shapes.empty()) {
      const float hue = static_cast<float>(k) / kCoreVariants;
      // Three cosines a third of a turn apart give a colour wheel whose channels stay between 0.2
      // and 1.0: k = 0 gives about (1.0, 0.41, 0.41), a light red.
      const glm::vec4 color{0.6f + 0.4f * std::cos(6.283f * hue),
                            0.6f + 0.4f * std::cos(6.283f * (hue - 0.33f)),
                            0.6f + 0.4f * std::cos(6.283f * (hue - 0.67f)), 1.0f};
      engine::Material m("lit");
      m.properties.setColor(engine::kBaseColor, color);
      // The shapes are used again from the first when the pack has fewer than ten.
      showMesh(*variant, contentMesh(shapes[k % shapes.size()]->path), m);
    }
    variant->SetActive(false);
  }
}

void addHandleCore(engine::World& world, engine::GameObject& root, game::CaseAni_ctr& stage,
                   const std::string& coreMesh) {
  engine::GameObject* core = makeChild(world, root, "core");
  engine::Material m("lit");
  m.properties.setTexture(engine::kBaseMap, shownPicture("Texture/Case/White"));
  stage.handleCoreMaterials = showMesh(*core, contentMesh(coreMesh), m);
  // The variants are children of the core, so they move with it, and each keeps its own active
  // flag besides the core's.
  addCoreVariants(world, *core);
  core->SetActive(false);
  stage.core = core;
}

void addCleaningPieces(engine::World& world, engine::GameObject& root, game::CaseAni_ctr& stage) {
  engine::GameObject* clean2 = makeChild(world, root, "clean2");
  const auto quad = contentMesh("Mesh/Sticker/Quad");
  for (int k = 0; k < kDirtPieces; ++k) {
    engine::GameObject* piece = makeChild(world, *clean2, fmt::format("dirty{}", k + 1));
    // Bit 0 of k picks the side and bit 1 the end, one piece to each corner: k = 0 is at (-0.015,
    // -0.03), k = 1 at (0.015, -0.03), k = 2 at (-0.015, 0.03).
    piece->transform().setLocalPosition(
        {(k % 2 ? 0.015f : -0.015f), (k / 2 ? 0.03f : -0.03f), 0.0065f});
    if (quad)
      showMesh(*piece, quad,
               film(glm::vec4(1.0f), shownPicture(fmt::format("Texture/Clean/Dirt{}", k + 1))));
  }
  clean2->SetActive(false);
  stage.clean2 = clean2;
}

}  // namespace

// The parts sit off the root so that the case lies centred under the craft camera in the working
// pose, whose position the stage controller fixes apart from the camera's.
glm::vec3 modelPartOffset(int kind) {
  // Indexed by Kind: the parts shift by -0.0461 for Phone and Bubble, -0.0551 for Flat and 0.0749
  // for Handle, in world units along z.
  static const float shiftZ[] = {2.2339f - 2.28f, 2.2339f - 2.289f, 2.3339f - 2.259f,
                                 2.2339f - 2.28f};
  const float rootScale = kind == static_cast<int>(Kind::Handle) ? kHandleScale : 1.0f;
  // The inverse of the working pose's rotation turns the world shift into the root's own axes.
  // Local positions are multiplied by the root's scale, so the shift is divided by it first: a
  // handle's 0.0749 becomes 0.01498. An index out of range is clamped to the nearest entry.
  return glm::inverse(engine::quatFromEuler({-90.0f, 0.0f, 0.0f})) *
         glm::vec3(0.0f, 0.0f, shiftZ[std::clamp(kind, 0, 3)]) / rootScale;
}

namespace {

// Moves the direct children only, since deeper parts follow their parents. It must run once, after
// the last child is added: a part added later would miss the shift, and a second run would double
// it.
void centreUnderTheCamera(engine::GameObject& root, Kind kind) {
  const glm::vec3 offset = modelPartOffset(static_cast<int>(kind));
  for (engine::Transform* part : root.transform().children())
    part->setLocalPosition(part->localPosition() + offset);
}

// Holds its own strings, because the template's builder keeps a copy long after the scan of the
// pack has ended.
struct ModelSpec {
  Kind kind;
  std::string name;
  std::string mesh;
  std::string coreMesh;  // handles only
};

engine::GameObject* buildModel(engine::World& world, const ModelSpec& spec) {
  engine::GameObject* root = world.CreateGameObject(spec.name);
  // The stage controller takes its start and working positions from where the root stands.
  root->transform().setPosition(kModelOrigin);
  if (spec.kind == Kind::Handle) root->transform().setLocalScale(glm::vec3(kHandleScale));
  auto* stage = root->AddComponent<game::CaseAni_ctr>();
  auto* effect = root->AddComponent<game::CaseEffect>();
  // The effects are named by template path, with the same constants that registerModelTemplates
  // registers them under.
  effect->caseEffect = kCaseEffectPath;
  effect->bottomLight = kBottomLightPath;
  stage->spark = kSparkPath;
  stage->cameraUpTarget = {1.663f, 2.0f, 2.3339f};
  stage->watercolorOffset = {1.0f, 1.0f};
  stage->watercolorScale = {0.0f, 0.0f};

  const auto mesh = contentMesh(spec.mesh);
  engine::GameObject* model = makeChild(world, *root, "model");
  engine::Material look("case");
  look.properties.setColor(engine::kBaseColor, caseTint(spec.kind));
  // The renderer's mesh material is kept only if there is a mesh; addBubbles below is handed what
  // is stored here, so this has to come first.
  if (mesh) stage->mesh = showMesh(*model, mesh, look);
  addMeshCollider(*model, mesh, kPaintLayer);
  stage->model = model;

  if (spec.kind == Kind::Flat) {
    engine::GameObject* plane = makeChild(world, *root, "modelPlane");
    if (mesh) showMesh(*plane, mesh, look);
    // It stands in for the model once the glue step hides it, so the tools must still reach it.
    addMeshCollider(*plane, mesh, kPaintLayer);
    stage->modelPlane = plane;
  }
  // The film points at the sheen picture held by paintTargets(), not at a copy, and so does the
  // mark layer with the marks picture. Both pictures must stay in place as long as a model shows
  // them.
  engine::GameObject* glue =
      layer(world, *root, "glue", mesh, film({1.0f, 1.0f, 1.0f, 0.35f}, &paintTargets().sheen));
  glue->setTag("Glue");
  addMeshCollider(*glue, mesh, kGlueLayer);
  stage->glue = glue;

  engine::Material acrylic = film({1.0f, 1.0f, 1.0f, 0.85f});
  acrylic.properties.setColor("TColor", {1.0f, 0.6f, 0.75f, 1.0f});
  acrylic.properties.setColor("DColor", {0.55f, 0.75f, 1.0f, 1.0f});
  acrylic.properties.setColor("NoiseColor", {1.0f, 1.0f, 1.0f, 1.0f});
  stage->propylene = layer(world, *root, "propylene", mesh, acrylic);
  // The dressing number is capped at 2, so Bubble, whose value is 3, shares the one of Handle.
  dressAcrylicFilm(*stage->propylene, std::min(static_cast<int>(spec.kind), 2));
  stage->blot = layer(world, *root, "blot", mesh,
                      film(glm::vec4(1.0f), shownPicture("Texture/Case/DirtLayer")));

  engine::GameObject* mark =
      layer(world, *root, "mark", mesh, film(glm::vec4(1.0f), &paintTargets().marks));
  addMeshCollider(*mark, mesh, kMarkLayer);
  stage->mark = mark;

  // This call sets stage->clean2, which the next line dereferences, so the two cannot change
  // places.
  addCleaningPieces(world, *root, *stage);
  dressDirtPieces(*stage->clean2);
  if (spec.kind == Kind::Handle) addHandleCore(world, *root, *stage, spec.coreMesh);
  if (spec.kind == Kind::Bubble) addBubbles(world, *root, *model, spec.mesh, stage->mesh.get());
  centreUnderTheCamera(*root, spec.kind);
  return root;
}

// The common settings of the case effect's systems; buildCaseEffect changes what differs on the
// returned pointer. Particles live in the parent's space and so move along with it, and they fade
// to clear by the end of their life.
engine::ParticleSystem* particles(engine::World& world, engine::GameObject& parent,
                                  const char* name, engine::Image* texture) {
  engine::GameObject* o = makeChild(world, parent, name);
  auto* p = o->AddComponent<engine::ParticleSystem>();
  p->texture = texture;
  p->worldSpace = false;
  p->startSize = {0.004f, 0.008f};
  p->startLifetime = {0.6f, 1.2f};
  p->startSpeed = {0.02f, 0.05f};
  p->radius = 0.03f;
  // With lifetimes of 0.6 to 1.2 seconds, this rate keeps about 7 to 14 particles alive at a time.
  p->emissionRate = 12.0f;
  p->colorOverLifetime = {{0.0f, glm::vec4(1.0f)}, {1.0f, {1.0f, 1.0f, 1.0f, 0.0f}}};
  return p;
}

engine::GameObject* buildSpark(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("Spark");
  auto* stars = root->AddComponent<engine::ParticleSystem>();
  stars->texture = starPicture();
  stars->looping = false;
  stars->duration = 1.0f;
  // With no steady rate and no looping, the single burst of 30 stars at time 0 is all that is
  // emitted.
  stars->emissionRate = 0.0f;
  stars->bursts = {{0.0f, 30}};
  stars->shape = engine::ParticleShape::Sphere;
  stars->radius = 0.01f;
  stars->startSpeed = {0.06f, 0.14f};
  stars->startSize = {0.008f, 0.016f};
  stars->startLifetime = {0.7f, 1.0f};
  stars->startColorMin = {1.0f, 0.85f, 0.3f, 1.0f};
  stars->startColorMax = {1.0f, 1.0f, 0.8f, 1.0f};
  stars->sizeAtDeath = 0.3f;
  return root;
}

engine::GameObject* buildCaseEffect(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("CaseEffect");
  auto* effect = root->AddComponent<game::ParticleCase>();
  engine::Image* glow = glowPicture();
  // Two smokes lean 20 degrees to either side of -90, at -110 and -70, and each has a floor glow
  // beside it, so both lists hold two entries in the same order.
  for (int k = 0; k < 2; ++k) {
    auto* smoke = particles(world, *root, k ? "Smoke2" : "Smoke1", glow);
    smoke->transform().setLocalEulerAngles({k ? -70.0f : -110.0f, 0.0f, 0.0f});
    effect->colorSmokeList.push_back(smoke);
    auto* floor = particles(world, *root, k ? "Floor2" : "Floor1", glow);
    floor->shape = engine::ParticleShape::Sphere;
    // Both ends of the colour range get the same alpha, so the floor glow is evenly half clear.
    floor->startColorMin.a = floor->startColorMax.a = 0.5f;
    effect->floorList.push_back(floor);
  }
  effect->bubbles = particles(world, *root, "Bubbles", glow);
  effect->bubblesFire = particles(world, *root, "BubblesFire", glow);
  effect->fireworks = particles(world, *root, "Fireworks", starPicture());
  effect->ghost = particles(world, *root, "Ghost", glow);
  return root;
}

engine::GameObject* buildBottomLight(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("BottomLight");
  // Under the model of the presentation, lying flat.
  root->transform().setPosition({kModelOrigin.x, 1.6f, 2.28f});
  root->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
  engine::Material m("transparent");
  m.properties.setColor(engine::kBaseColor, {1.0f, 0.92f, 0.55f, 0.9f});
  m.properties.setTexture(engine::kBaseMap, glowPicture());
  // The quad reaches 0.1 from its centre, so the picture's bright ring lies at a radius of about
  // 0.072.
  showMesh(*root, std::make_shared<engine::Mesh>(engine::makeQuad(0.2f, 0.2f)), m);
  root->AddComponent<game::BottomLight>()->IsRotate = true;
  return root;
}

// One row ties a folder of meshes to a folder of templates; the number after meshPrefix carries
// over to templatePrefix, so "Body3" of the bubble row becomes "PaopaoCase3".
struct Folder {
  Kind kind;
  const char* meshFolder;
  const char* meshPrefix;  // mesh names of the folder that are models
  const char* templateFolder;
  const char* templatePrefix;
};

constexpr Folder kFolders[] = {
    {Kind::Phone, "Mesh/Model/Phone", "Phone", "prefabs/Model/Phone", "Phone"},
    {Kind::Flat, "Mesh/Model/Flat", "Flat", "prefabs/Model/Flat", "Flat"},
    {Kind::Handle, "Mesh/Model/Handle", "Handle", "prefabs/Model/Handle", "Handle"},
    {Kind::Bubble, "Mesh/PopBubbles", "Body", "prefabs/paopaoCase/Phone", "PaopaoCase"},
};

}  // namespace

void registerModelTemplates(engine::World& world) {
  game::addTemplate(world, kSparkPath, buildSpark);
  game::addTemplate(world, kCaseEffectPath, buildCaseEffect);
  game::addTemplate(world, kBottomLightPath, buildBottomLight);
  for (const Folder& f : kFolders)
    for (const engine::ResourceEntry* e :
         engine::resources().list(f.meshFolder, engine::ResourceKind::Mesh)) {
      const std::string_view name = e->name();
      // Other meshes may share the folder; only names with the prefix are models, and the test
      // also makes the cut below valid.
      if (!name.starts_with(f.meshPrefix)) continue;
      const std::string number(name.substr(std::string_view(f.meshPrefix).size()));
      // "Phone7" gives the number "7" and the template "prefabs/Model/Phone/Phone7". The core path
      // is filled in for every kind, but buildModel reads it for handles only.
      ModelSpec spec{f.kind, f.templatePrefix + number, e->path,
                     "Mesh/Model/HandleCore/Core" + number};
      // The spec is captured by value because the builder runs after this loop's variables are
      // gone.
      game::addTemplate(world, fmt::format("{}/{}", f.templateFolder, spec.name),
                        [spec](engine::World& w) { return buildModel(w, spec); });
    }
}

}  // namespace assets
