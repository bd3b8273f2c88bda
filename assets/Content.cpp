#include "assets/Content.h"

#include "assets/pages/HintTemplates.h"
#include "assets/scenes/Scenes.h"
#include "assets/templates/ModelTemplates.h"
#include "assets/templates/Preload.h"
#include "game/content/ABLoadAssets.h"
#include "game/core/InputTimeoutChecker.h"
#include "game/core/UIController.h"
#include "game/shop/Instructions.h"

namespace assets {
namespace {

// The core reaches the asset loader and the tutorial hand, which start after it, through hooks.
void wireCoreLinks() {
  game::pageLinks().pageForName = [](const std::string& name) {
    return game::ABLoadAssets::Instance()->LoadPageForName(name);
  };
  game::pageLinks().templateForName = [](const std::string& name) {
    return game::ABLoadAssets::Instance()->LoadForNameTemplate(name);
  };
  game::hintLinks().showPointer = [](glm::vec3 position, engine::Transform* parent, bool isCircle) {
    game::Instructions::Instance()->ShowInstruction(position, parent, isCircle);
  };
  game::hintLinks().hidePointer = [] {
    if (game::Instructions::HasInstance()) game::Instructions::Instance()->PutOffInstruction();
  };
}

}  // namespace

void registerContent(engine::World& world) {
  wireCoreLinks();
  registerScenes(world);
  registerHintTemplates(world);
  registerPreloadTemplate(world);
  registerModelTemplates(world);
}

}  // namespace assets
