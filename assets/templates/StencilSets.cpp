#include "assets/templates/StencilSets.h"

#include <array>

#include <glm/gtc/quaternion.hpp>

#include <fmt/format.h>

#include "assets/templates/ModelTemplates.h"
#include "assets/templates/TemplateParts.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "game/content/TemplateIndex.h"
#include "game/modes/moban/MobanItem.h"
#include "game/modes/moban/SideFlipEffect.h"
#include "game/modes/moban/SidePlane.h"
#include "game/modes/moban/moban_Paint_Mgr.h"
#include "game/paint/Tiezhi_Drag.h"

namespace assets {
namespace {

constexpr int kSheets = 3;
constexpr int kStencilLayer = 14;      // the stencil spray's nozzle ray looks for this layer
constexpr float kSheetStart = 300.0f;  // local Euler y a sheet turns in from
constexpr float kLift = 0.0008f;       // over the case back, so the film draws on top
constexpr float kMaskOver = 0.0002f;   // the mask picture over its sheet
constexpr int kFilmLayer = 15;         // the film takes presses; the nozzle ray passes it by
constexpr float kFilmOver = 0.0004f;   // the template film over the sheets
constexpr float kPeelTurn = 0.5f;      // of the film's angle, as the turn off the case

engine::Material filmLook(glm::vec4 colour) {
  engine::Material m("transparent");
  m.properties.setColor(engine::kBaseColor, colour);
  return m;
}

// The film lifts off the case about its left edge as its peel angle grows.
class FilmPeel : public engine::Component {
 public:
  engine::Ref<game::Tiezhi_Drag> film;
  void lateUpdate() override {
    if (film)
      transform().setLocalRotation(
          glm::angleAxis(-film->angle * kPeelTurn, glm::vec3(0.0f, 1.0f, 0.0f)));
  }
};

// The template film over the set: the film object peels and slides, a hinge at the plate's left
// edge turns it off the case, and the plate shows the film and takes the presses.
void addFilm(engine::World& world, engine::GameObject& root,
             const std::shared_ptr<const engine::Mesh>& mesh) {
  engine::GameObject* filmObject = makeChild(world, root, "Film");
  engine::GameObject* hinge = makeChild(world, *filmObject, "Hinge");
  engine::GameObject* plate = makeChild(world, *hinge, "Plate");
  const engine::Bounds b = mesh ? mesh->bounds() : engine::Bounds{};
  const glm::vec3 edge{b.min.x, 0.0f, b.max.z};
  hinge->transform().setLocalPosition(edge + glm::vec3(0.0f, 0.0f, kFilmOver));
  plate->transform().setLocalPosition(-edge);
  plate->setLayer(kFilmLayer);
  engine::MeshRenderer* look = showMesh(*plate, mesh, filmLook(glm::vec4(1.0f)));
  if (mesh) plate->AddComponent<engine::MeshCollider>()->setMesh(*mesh);
  auto* film = filmObject->AddComponent<game::Tiezhi_Drag>();
  film->tiezhiMat = look;
  hinge->AddComponent<FilmPeel>()->film = film;
  auto* item = filmObject->AddComponent<game::MobanItem>();
  item->moban_mat = look;
  item->fanshu_mat = look;
  item->tiezhi_Drag = film;
}

struct KindPlan {
  const char* folder;
  const char* caseMesh;   // the blank the set is drawn for
  glm::vec3 setPosition;  // where the mode puts the set under the model
};

// The sets sit under the model's root at the mode's offsets; for phone and flat cases their
// plates are drawn where that puts them on the case back. Handle sets take the staged grip's mesh.
std::array<KindPlan, 3> kindPlans() {
  using Mgr = game::moban_Paint_Mgr;
  return {{{"prefabs/moban/Phone", "Mesh/Model/Phone/Phone1", Mgr::kPhoneTemplateOri},
           {"prefabs/moban/Flat", "Mesh/Model/Flat/Flat1", Mgr::kFlatTemplateOri},
           {"prefabs/moban/GameHandle", "Mesh/Model/Handle/Handle1", Mgr::kHandleTemplateOri}}};
}

// A flat plate over the back of the case, with the case back's texture coordinates (the back
// covers the whole texture square), moved from the case's frame into the set's.
std::shared_ptr<const engine::Mesh> backPlate(const engine::Mesh& caseMesh, glm::vec3 shift) {
  const engine::Bounds b = caseMesh.bounds();
  auto plate = std::make_shared<engine::Mesh>();
  plate->name = caseMesh.name + "/StencilPlate";
  const float z = b.max.z + kLift;
  for (const glm::vec2 uv : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
    plate->positions.push_back(
        glm::vec3(glm::mix(b.min.x, b.max.x, uv.x), glm::mix(b.min.y, b.max.y, uv.y), z) + shift);
    plate->normals.emplace_back(0.0f, 0.0f, 1.0f);
    plate->uvs.push_back(uv);
  }
  plate->indices = {0, 1, 2, 0, 2, 3};
  return plate;
}

std::shared_ptr<const engine::Mesh> setMesh(int kind, const KindPlan& plan) {
  const auto caseMesh = engine::resources().mesh(plan.caseMesh);
  if (!caseMesh) {
    engine::logWarn("stencil sets: no mesh {} to draw the set of {} for", plan.caseMesh,
                    plan.folder);
    return nullptr;
  }
  if (kind == 2) return caseMesh;  // replaced by the staged grip's mesh
  return backPlate(*caseMesh, modelPartOffset(kind) - plan.setPosition);
}

engine::GameObject* buildSet(engine::World& world, int kind) {
  const KindPlan plan = kindPlans()[kind];
  const auto mesh = setMesh(kind, plan);
  engine::GameObject* root = world.CreateGameObject("Moban1");
  auto* plane = root->AddComponent<game::SidePlane>();
  for (int i = 0; i < kSheets; ++i) {
    engine::GameObject* sheet = makeChild(world, *root, fmt::format("up{}", i + 1));
    sheet->transform().setLocalEulerAngles({0.0f, kSheetStart, 0.0f});
    showMesh(*sheet, mesh, filmLook(glm::vec4(1.0f)));
    sheet->SetActive(false);
    plane->stencilUps.push_back(sheet->AddComponent<game::SideFlipEffect>());
    // The mask hints faintly where this sheet lets the spray through; the spray's ray meets it.
    engine::GameObject* down = makeChild(world, *root, fmt::format("down{}", i + 1));
    down->setLayer(kStencilLayer);
    if (mesh) down->AddComponent<engine::MeshCollider>()->setMesh(*mesh);
    engine::GameObject* picture = makeChild(world, *down, "mask");
    picture->transform().setLocalPosition({0.0f, 0.0f, kMaskOver});
    showMesh(*picture, mesh, filmLook({1.0f, 1.0f, 1.0f, 0.18f}));
    down->SetActive(false);
    plane->stencilDowns.push_back(down);
  }
  addFilm(world, *root, mesh);
  return root;
}

}  // namespace

void registerStencilSetTemplates(engine::World& world) {
  for (int kind = 0; kind < 3; ++kind)
    game::addTemplate(world, fmt::format("{}/Moban1", kindPlans()[kind].folder),
                      [kind](engine::World& w) { return buildSet(w, kind); });
}

}  // namespace assets
