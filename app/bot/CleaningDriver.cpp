#include "app/bot/CraftPanels.h"
#include "app/bot/Presses.h"
#include "app/bot/ScreenPoints.h"
#include "engine/scene/World.h"
#include "game/modes/CaseAni_ctr.h"

namespace app::bot {
namespace {

// Cleaning scene 7: the case wiped with the sponge, then the shared steps.
class WipeDriver : public SceneDriver {
 public:
  void act(BotContext& bot) override { panels_.act(bot); }

 private:
  CraftPanels panels_;
};

// Cleaning scene 8: the water gun swept over the case held up to the camera until the finish
// button shows.
class WaterGunDriver : public SceneDriver {
 public:
  void act(BotContext& bot) override {
    if (pressIn(bot, activeObject(bot, "Canvas"), "gameButton")) return;
    const game::CaseAni_ctr* held = bot.world.FindObjectOfType<game::CaseAni_ctr>();
    const auto area = held ? screenBounds(bot.world, held->gameObject()) : std::nullopt;
    if (!area || !sweepOver(bot, *area, 0.0f, 8, 12, "water gun"))
      bot.hands.wait(CraftPanels::kSettleFrames);
  }
};

}  // namespace

void registerCleaningDrivers() {
  registerSceneDriver(7, [] { return std::make_unique<WipeDriver>(); });
  registerSceneDriver(8, [] { return std::make_unique<WaterGunDriver>(); });
}

}  // namespace app::bot
