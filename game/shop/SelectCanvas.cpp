/*
 * Drives a page of buttons that each load a scene by build index. start wires the fixed buttons
 * and shows the panel of the current model kind; showPanel switches panels and wires the scene
 * buttons through SceneFor. A tap on a kind button goes through ShowKind, which also changes the
 * game's state, while a tap on a scene button ends in jump.
 */
#include "game/shop/SelectCanvas.h"

#include <array>
#include <functional>

#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "game/content/ModelReadInfo.h"
#include "game/content/ReadInfo.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/UIController.h"
#include "game/shop/GoldCoinOverlay.h"
#include "game/shop/ShopSound.h"

namespace game {
namespace {

constexpr int32_t kPhone = 0, kFlat = 1, kHandle = 2;
// Indexed by button position: handles have no scene 3, 6 or later, so the fourth button loads
// scene 5.
constexpr std::array<int32_t, 4> kHandleScenes = {1, 2, 4, 5};

// One handler at a time: a panel wired again must not load two scenes per tap.
void onClick(const engine::Ref<engine::Button>& button, std::function<void()> action,
             const engine::LifetimeRef& owner) {
  if (!button) return;
  button->onClick.removeAllListeners();
  button->onClick.addListener(std::move(action), owner);
}

}  // namespace

// Flat button 1 gives scene 2 and button 2 gives scene 4, stepping over 3. Phone and flat kinds
// have no upper limit here, so a panel must not hold more buttons than there are scenes; a handle
// index past the table gives -1.
int32_t SelectCanvas::SceneFor(int32_t kind, int32_t index) {
  if (index < 0) return -1;
  switch (kind) {
    case kPhone:
      return index + 1;
    case kFlat:
      return index < 2 ? index + 1 : index + 2;  // flat cases have no bubble scene
    case kHandle:
      return static_cast<size_t>(index) < kHandleScenes.size() ? kHandleScenes[index] : -1;
    default:
      return -1;
  }
}

void SelectCanvas::start() {
  GoldCoinOverlay::Open(world());  // the balance shows over the page
  onClick(
      AdministratorButton, [this] { Administrator(); }, life());
  onClick(
      clean1, [this] { jump(clean1.get(), kClean1Scene); }, life());
  onClick(
      clean2, [this] { jump(clean2.get(), kClean2Scene); }, life());
  const std::array<engine::Ref<engine::Button>, 3> switches = {phoneButton, flatButton,
                                                               handleButton};
  // `kind` is captured by value, so each button keeps its own number after the loop ends.
  for (int32_t kind = 0; kind < 3; ++kind)
    onClick(
        switches[kind], [this, kind] { ShowKind(kind); }, life());
  // Calls showPanel rather than ShowKind, so opening the page plays no click and leaves the game's
  // mode and day info alone.
  showPanel(GameController::Instance()->ModeIndex);
}

void SelectCanvas::ShowKind(int32_t kind) {
  playShopSound(SoundEnum::Click);
  // A kind without a panel stops here, before any game state changes.
  if (!showPanel(kind)) return;
  GameController* game = GameController::Instance();
  game->ModeIndex = kind;
  game->testModel = true;
  game->ReadDayInfo(-1);
}

bool SelectCanvas::showPanel(int32_t kind) {
  if (kind < kPhone || kind > kHandle) {
    engine::logError("SelectCanvas: no panel for model kind {}", kind);
    return false;
  }
  const std::array<engine::Ref<engine::GameObject>, 3> panels = {phoneModel, flatModel,
                                                                 handleModel};
  // A missing panel is skipped; the others still switch.
  for (int32_t k = 0; k < 3; ++k)
    if (panels[k]) panels[k]->SetActive(k == kind);
  const std::array<const Buttons*, 3> lists = {&curPhoneButton, &curFlatList, &curHandleList};
  curShowButton = *lists[kind];
  // Runs on each switch, which is why onClick clears the old handlers first.
  wire(curShowButton, kind);
  return true;
}

void SelectCanvas::wire(const Buttons& buttons, int32_t kind) {
  for (int32_t i = 0; i < static_cast<int32_t>(buttons.size()); ++i) {
    const int32_t scene = SceneFor(kind, i);
    if (scene < 0) {
      engine::logWarn("SelectCanvas: button {} of model kind {} has no scene", i, kind);
      // A button without a scene stays visible but gets no handler.
      continue;
    }
    engine::Button* button = buttons[i].get();
    onClick(
        buttons[i], [this, button, scene] { jump(button, scene); }, life());
  }
}

void SelectCanvas::jump(engine::Button* button, int32_t scene) {
  // Disabled before the load, so a second tap on the same button cannot ask for the scene again.
  if (button) button->setInteractable(false);
  playShopSound(SoundEnum::Click);
  world().LoadScene(scene);
}

void SelectCanvas::Administrator() {
  playShopSound(SoundEnum::Click);
  // Only catalogs that already exist are unlocked; neither is created for this.
  if (ReadInfo::HasInstance()) ReadInfo::Instance()->Administrator();
  if (ModelReadInfo::HasInstance()) ModelReadInfo::Instance()->Administrator();
  // Sent last, so listeners that look at the catalogs find them already changed.
  EventCenter::Broadcast(EventType::UnLockAll);
}

}  // namespace game
