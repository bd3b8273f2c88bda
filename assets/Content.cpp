/*
 * Fills a world with the game's content: scene builders, page templates and object templates, each
 * group added by its own register function. Before that it installs the hooks through which core
 * code reaches the asset loader, the tutorial hand and the interface raycast. The hooks capture
 * nothing and look up their targets at call time, so they can be set before those targets exist.
 * Registering only prepares the content; the hooks run later, when the game calls them.
 */
#include "assets/Content.h"

#include "assets/pages/AdCards.h"
#include "assets/pages/CoinPages.h"
#include "assets/pages/HintTemplates.h"
#include "assets/pages/LevelEndPages.h"
#include "assets/pages/OrderPage.h"
#include "assets/pages/PageTemplates.h"
#include "assets/pages/PrivacyPage.h"
#include "assets/pages/SelectPage.h"
#include "assets/pages/ShopFrontPages.h"
#include "assets/pages/VideoFailPage.h"
#include "assets/scenes/Scenes.h"
#include "assets/templates/BubbleCases.h"
#include "assets/templates/CleaningTemplates.h"
#include "assets/templates/CustomerTemplates.h"
#include "assets/templates/DecorationTemplates.h"
#include "assets/templates/DyeingTemplates.h"
#include "assets/templates/ModelTemplates.h"
#include "assets/templates/Preload.h"
#include "assets/templates/StencilSets.h"
#include "assets/templates/ToolTemplates.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "game/content/ABLoadAssets.h"
#include "game/content/SoundController.h"
#include "game/core/InputTimeoutChecker.h"
#include "game/core/UIController.h"
#include "game/shop/Instructions.h"

namespace assets {
namespace {

// The core reaches the asset loader and the tutorial hand, which start after it, through hooks.
void wireCoreLinks() {
  // Instance() is evaluated when a page is asked for, not here, so the loader need not exist
  // during registration.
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
    // A request to hide with no tutorial hand present does nothing, and does not ask for an
    // instance merely to hide it.
    if (game::Instructions::HasInstance()) game::Instructions::Instance()->PutOffInstruction();
  };
  // The painting tools ask the sound controller whether a touch landed on the interface.
  game::SoundController::pointerOverUi() = [](glm::vec2 point) {
    // The world is fetched on every call rather than captured, so the hook follows whichever world
    // is current. With no world or no event system the answer is false, and the touch counts as
    // off the interface.
    engine::World* world = engine::World::current();
    engine::EventSystem* events = world ? engine::EventSystem::current(*world) : nullptr;
    return events && !events->RaycastAll(point).empty();
  };
}

}  // namespace

void registerContent(engine::World& world) {
  wireCoreLinks();
  registerScenes(world);
  registerHintTemplates(world);
  registerDecorationTemplates(world);
  registerPreloadTemplate(world);
  registerModelTemplates(world);
  registerBubbleTemplates(world);
  registerStencilSetTemplates(world);
  registerSelectPage(world);
  registerCoinPages(world);
  registerToolTemplates(world);
  registerAdCards(world);
  registerPrivacyPage(world);
  registerCleaningTemplates(world);
  registerShopFrontPages(world);
  registerLevelEndPages(world);
  registerDyeingTemplates(world);
  registerCustomerTemplates(world);
  registerOrderPage(world);
  registerVideoFailPage(world);
  // Add a new page's own registration above this call, since the placeholders cover what is still
  // missing here.
  registerPageTemplates(world);  // placeholders for the pages not registered above
}

}  // namespace assets
