/*
 * On each act while the selection page is up, gathers the modes the bot can both play and press,
 * picks one, and presses either its video unlock or the mode itself.
 */
#include <vector>

#include "app/bot/Presses.h"
#include "app/bot/ScreenPoints.h"
#include "engine/scene/World.h"
#include "game/shop/GameTypeItem.h"

namespace app::bot {
namespace {

// The selection page: a craft mode the bot can play, unlocked by video when it is locked.
class SelectPageDriver : public SceneDriver {
 public:
  void act(BotContext& bot) override {
    if (!activeObject(bot, "SelectCanvas")) return;
    std::vector<game::GameTypeItem*> playable;
    // The scene number is the mode's index plus one: index 4 needs a driver registered for scene
    // 5.
    for (game::GameTypeItem* item : bot.world.FindObjectsOfType<game::GameTypeItem>())
      if (hasSceneDriver(item->gameTypeIndex + 1) && pressPoint(item->gameObject()))
        playable.push_back(item);
    if (playable.empty()) return;
    game::GameTypeItem* pick = playable[bot.pickIndex(playable.size())];
    const engine::GameObject* lock = pick->gameTypeLock.get();
    if (lock && lock->activeInHierarchy() && pressIn(bot, lock, "ADButton")) return;
    // Dereferencing is sound because the list holds just items that had a press point.
    bot.press(*pressPoint(pick->gameObject()), "select " + pick->gameObject().name());
  }
};

}  // namespace

void registerSelectPageDriver() {
  registerPageDriver([] { return std::make_unique<SelectPageDriver>(); });
}

}  // namespace app::bot
