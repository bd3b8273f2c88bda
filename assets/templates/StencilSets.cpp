#include "assets/templates/StencilSets.h"

#include <fmt/format.h>

#include "assets/templates/TemplateParts.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "game/content/TemplateIndex.h"
#include "game/modes/moban/SideFlipEffect.h"
#include "game/modes/moban/SidePlane.h"

namespace assets {
namespace {

constexpr int kSheets = 3;
constexpr float kSheetStart = 300.0f;  // local Euler y a sheet turns in from
constexpr float kLift = 1.012f;        // over the case, so the film draws on top
constexpr const char* kFolders[] = {"prefabs/moban/Phone", "prefabs/moban/Flat",
                                    "prefabs/moban/GameHandle"};

engine::Material filmLook(glm::vec4 colour) {
  engine::Material m("transparent");
  m.properties.setColor(engine::kBaseColor, colour);
  return m;
}

engine::GameObject* buildSet(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("Moban1");
  root->transform().setLocalScale(glm::vec3(kLift));
  auto* plane = root->AddComponent<game::SidePlane>();
  for (int i = 0; i < kSheets; ++i) {
    engine::GameObject* sheet = makeChild(world, *root, fmt::format("up{}", i + 1));
    sheet->transform().setLocalEulerAngles({0.0f, kSheetStart, 0.0f});
    showMesh(*sheet, nullptr, filmLook(glm::vec4(1.0f)));
    sheet->SetActive(false);
    plane->stencilUps.push_back(sheet->AddComponent<game::SideFlipEffect>());
    // The mask hints faintly where this sheet lets the spray through.
    engine::GameObject* down = makeChild(world, *root, fmt::format("down{}", i + 1));
    engine::GameObject* picture = makeChild(world, *down, "mask");
    picture->transform().setLocalScale(glm::vec3(1.002f));
    showMesh(*picture, nullptr, filmLook({1.0f, 1.0f, 1.0f, 0.18f}));
    down->SetActive(false);
    plane->stencilDowns.push_back(down);
  }
  return root;
}

}  // namespace

void registerStencilSetTemplates(engine::World& world) {
  for (const char* folder : kFolders)
    game::addTemplate(world, fmt::format("{}/Moban1", folder), buildSet);
}

}  // namespace assets
