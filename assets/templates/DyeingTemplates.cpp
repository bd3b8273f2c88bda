/*
 * Builds the props of the dyeing steps in code and registers a builder for each under its template
 * path, so that running a builder makes a new object tree in the world it is given. Each tree is a
 * root with a controller component over child objects that carry the meshes, and the controllers
 * reach the scene through callbacks handed to them here. Callbacks that hold a part through
 * engine::Ref test it before use. The pen sets up its own controller in awake, and must have done
 * so before show() hands it a picture.
 */
#include "assets/templates/DyeingTemplates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "assets/templates/TemplateParts.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "game/content/TemplateIndex.h"
#include "game/core/EventCenter.h"
#include "game/core/RecommeController.h"
#include "game/core/StateEnum.h"
#include "game/paint/JiaoShuiComponent.h"
#include "game/paint/PaintGameLinks.h"
#include "game/paint/WaterColorPenAni.h"

namespace assets {
namespace {

const glm::vec4 kPenBody{0.92f, 0.92f, 0.95f, 1.0f};
const glm::vec4 kStickWood{0.78f, 0.60f, 0.40f, 1.0f};

// A prop body of a pack mesh, hanging straight down from the root with its tip at the origin.
engine::MeshRenderer* hangingBody(engine::World& world, engine::GameObject& root, const char* mesh,
                                  glm::vec4 colour, float scale) {
  // The child is made before the mesh is looked up, so a missing mesh leaves an empty "Body" and a
  // null return. stirStick and syringe test that result; the pen looks for its renderer anew at
  // each use.
  engine::GameObject* o = makeChild(world, root, "Body");
  o->transform().setLocalScale(glm::vec3(scale));
  auto m = engine::resources().mesh(mesh);
  if (!m) {
    engine::logWarn("dyeing templates: no mesh {} in the content pack", mesh);
    return nullptr;
  }
  engine::Material look("lit");
  look.properties.setColor(engine::kBaseColor, colour);
  return showMesh(*o, m, look);
}

engine::GameObject* waterColorPen(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("WaterColorPen");
  hangingBody(world, *root, "Mesh/Tool/Marker", kPenBody, 0.6f);
  root->AddComponent<WaterColorPen>();
  return root;
}

engine::GameObject* stirStick(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("Stir");
  // A stick, not a pen: the pen's shape stretched thicker and longer.
  if (engine::MeshRenderer* r = hangingBody(world, *root, "Mesh/Tool/Marker", kStickWood, 1.0f))
    r->transform().setLocalScale({1.6f, 1.3f, 1.6f});
  auto* hand = root->AddComponent<game::JiaoShuiComponent>();
  // The first callback keeps a reference to the world, so the world has to outlive the hand.
  hand->Own(std::make_unique<game::JiaoShui>(
      [&world] { return game::pointerOverInterface(world, {}); }, hand->gameHooks()));
  return root;
}

engine::Material clear(glm::vec4 colour) {
  engine::Material m("transparent");
  m.properties.setColor(engine::kBaseColor, colour);
  return m;
}

const glm::vec4 kGlassLook{0.95f, 0.97f, 1.0f, 0.35f};
constexpr float kInsertWidth = 0.05f, kInsertHeight = 0.1f, kInsertDepth = 0.004f;
constexpr float kInsertCentreY = -0.033f;  // the case's middle from where the insert is laid
constexpr float kWall = 0.003f;

// HasInstance is asked first, so Instance() is reached only when a controller exists. No
// controller and an empty recommendDic both count as nothing showing.
bool recommendShowing() {
  return game::RecommeController::HasInstance() &&
         !game::RecommeController::Instance()->recommendDic.empty();
}

// The hooks are given by position, so their order must match the members of game::glass::Hooks.
game::glass::Hooks insertHooks() {
  return {[](glm::vec3 at) { game::EventCenter::Broadcast(game::EventType::SwitchSyringe, at); },
          [] { game::playEffect(game::SoundEnum::Drip, true); },
          game::pauseEffectLoop,
          recommendShowing,
          [](int id) { game::RecommeController::Instance()->RecommendButtonClick(id); },
          [](int id) {
            if (game::RecommeController::HasInstance())
              game::RecommeController::Instance()->Revocation(game::StateSyringe, id);
          }};
}

// Design k: 2 to 4 compartments, in rows for even designs and in columns for odd ones.
engine::GameObject* liquidInsert(engine::World& world, int k) {
  engine::GameObject* root = world.CreateGameObject(fmt::format("glass{}", k + 1));
  auto* insert = root->AddComponent<LiquidInsert>();
  insert->insert = std::make_unique<game::glass>(insertHooks());
  // The count follows k % 3 and the direction k % 2, so the layouts repeat after six: k = 0 gives
  // 2 rows, 1 gives 3 columns, 2 gives 4 rows, 3 gives 2 columns, and 6 gives 2 rows again.
  const int n = 2 + k % 3;
  const bool rows = k % 2 == 0;
  const glm::vec2 cell = rows ? glm::vec2(kInsertWidth, kInsertHeight / n)
                              : glm::vec2(kInsertWidth / n, kInsertHeight);
  auto boxMesh = std::make_shared<engine::Mesh>(engine::makeBox({1.0f, 1.0f, 1.0f}));
  for (int i = 0; i < n; ++i) {
    // The centre of compartment i as a fraction of the insert, measured from its middle: -0.25 and
    // 0.25 for n = 2. Rows subtract it, which puts compartment 0 at the top, at y = -0.033 + 0.025
    // = -0.008.
    const float along = (static_cast<float>(i) + 0.5f) / n - 0.5f;
    engine::GameObject* box = makeChild(world, *root, fmt::format("liquid{}", i));
    box->transform().setLocalPosition(
        rows ? glm::vec3(0.0f, kInsertCentreY - along * kInsertHeight, 0.0f)
             : glm::vec3(along * kInsertWidth, kInsertCentreY, 0.0f));
    // Half of kWall comes off each side, which leaves 0.003 between neighbours: two rows have
    // cells of 0.05 by 0.05 and boxes of 0.047 by 0.047.
    box->transform().setLocalScale({cell.x - kWall, cell.y - kWall, kInsertDepth});
    showMesh(*box, boxMesh, clear(kGlassLook));
    // As a child of the scaled box, the liquid takes its sizes and positions as fractions of the
    // compartment.
    engine::GameObject* liquid = makeChild(world, *box, "fill");
    liquid->transform().setLocalScale({0.9f, 0.0f, 0.8f});
    auto* look = showMesh(*liquid, boxMesh, clear(glm::vec4(1.0f)));
    auto level = std::make_unique<game::fillLiquid>(game::fillLiquid::Hooks{
        [liquid = engine::Ref<engine::GameObject>(liquid), base = 1.1f](const char* name, float h) {
          if (!liquid || std::string_view(name) != "_height") return;
          // "_height" falls from base (empty) to -base (full); the liquid rises from the bottom.
          const float f = std::clamp((base - h) / (2.0f * base), 0.0f, 1.0f);
          liquid->SetActive(f > 0.0f);
          // Scale and position change together so that the bottom stays at -0.45: h = 0 gives f =
          // 0.5, a height of 0.45 centred at -0.225, reaching from -0.45 to 0.
          liquid->transform().setLocalScale({0.9f, 0.9f * f, 0.8f});
          liquid->transform().setLocalPosition({0.0f, -0.45f + 0.45f * f, 0.0f});
        },
        [look = engine::Ref<engine::MeshRenderer>(look)](const char* name, game::Rgba c) {
          if (look && std::string_view(name) == "_frontColor")
            look->material.properties.setColor(engine::kBaseColor, {c.r, c.g, c.b, 0.9f});
        },
        {},
        {}});
    // The glass gets a plain pointer and compartments the ownership, so the pointer must be taken
    // before the move. All three lists share one index.
    insert->insert->liquids.push_back(level.get());
    insert->compartments.push_back(std::move(level));
    insert->boxes.push_back(box);
  }
  return root;
}

engine::GameObject* syringe(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("Syringe");
  engine::MeshRenderer* barrel =
      hangingBody(world, *root, "Mesh/Tool/Syringe", glm::vec4(1.0f), 0.4f);
  auto* prop = root->AddComponent<SyringeProp>();
  // Without a barrel the animation moves the root instead, and the colour callback does nothing.
  engine::GameObject* needle = barrel ? &barrel->gameObject() : root;
  prop->ani = std::make_unique<game::SyringeAni>(
      needle->transform(), [look = engine::Ref<engine::MeshRenderer>(barrel)](game::Rgba c) {
        if (look) look->material.properties.setColor(engine::kBaseColor, c);
      });
  prop->ani->targetPos = {0.0f, -0.006f, 0.0f};
  return root;
}

}  // namespace

void WaterColorPen::awake() {
  ani_ = std::make_unique<game::WaterColorPenAni>(
      transform(), [this](std::shared_ptr<const engine::Image> texture) {
        auto* r = gameObject().GetComponentInChildren<engine::MeshRenderer>();
        if (!r || !texture) return;
        picture_ = std::move(texture);
        // The renderer only reads the picture; the shared copy keeps it alive while shown.
        r->material.properties.setTexture(engine::kBaseMap,
                                          const_cast<engine::Image*>(picture_.get()));
        // White replaces kPenBody, or a plain colour left by show(), so that it does not tint the
        // picture.
        r->material.properties.setColor(engine::kBaseColor, glm::vec4(1.0f));
      });
  game::EventCenter::AddListener(game::EventType::WaterColorPenClick, life(),
                                 game::CallBack<>([this] { ani_->OnWaterColorPenClick(); }));
}

// A picture goes to ani_, which holds the callback that puts pictures on the renderer; a plain
// colour is set on the renderer directly.
void WaterColorPen::show(const game::PaintColor& colour) {
  if (colour.MaterialTexture) {
    ani_->ChangeMaterial(colour.MaterialTexture);
    return;
  }
  if (auto* r = gameObject().GetComponentInChildren<engine::MeshRenderer>())
    r->material.properties.setColor(engine::kBaseColor, colour.OriginColor);
}

void registerDyeingTemplates(engine::World& world) {
  game::addTemplate(world, kWaterColorPenPath, waterColorPen);
  game::addTemplate(world, kStirStickPath, stirStick);
  game::addTemplate(world, kSyringePath, syringe);
  // k is copied into the builder because the builder outlives the loop. Paths count from 1 as the
  // root names do: k = 0 is "prefabs/yeti/glass/glass1", k = 8 ends in "glass9".
  for (int k = 0; k < kGlassDesigns; ++k)
    game::addTemplate(world, fmt::format("{}/glass{}", kGlassFolder, k + 1),
                      [k](engine::World& w) { return liquidInsert(w, k); });
}

}  // namespace assets
