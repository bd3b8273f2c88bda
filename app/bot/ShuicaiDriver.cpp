#include "app/bot/CraftPanels.h"
#include "app/bot/ModeSteps.h"
#include "app/bot/Presses.h"
#include "app/bot/ScreenPoints.h"
#include "engine/scene/World.h"
#include "game/core/SceneNameForIndex.h"
#include "game/modes/shuicai/ShuiCaiCtr.h"
#include "game/modes/shuicai/ShuiCaiPaint_Mgr.h"

namespace app::bot {
namespace {

// The watercolour workshop, scene 5: a few drops of chosen colours on the water, each once the
// last has spread, then the water stirred until the stirring's confirm shows, and the dip.
class ShuicaiDriver : public SceneDriver {
 public:
  ShuicaiDriver() {
    panels_.add(
        "panel_selectColor",
        announced("watercolour drops", [this](BotContext& bot, const engine::GameObject& panel,
                                              int& phase) { drops(bot, panel, phase); }));
    panels_.add("panel_jiaoban", announced("stirring", stir));
    // The case goes down into the cup and comes out dyed.
    panels_.add("panel_ranse",
                announced("dip", [](BotContext& bot, const engine::GameObject& panel, int&) {
                  if (!CraftPanels::confirm(bot, panel)) bot.hands.wait(CraftPanels::kSettleFrames);
                }));
    addDecorationSteps(panels_);
  }
  void act(BotContext& bot) override { panels_.act(bot); }

 private:
  static constexpr int kMostDrops = 3;

  static std::optional<std::pair<glm::vec2, glm::vec2>> water(BotContext& bot) {
    const engine::GameObject* surface = bot.world.Find("waterColor");
    return surface ? screenBounds(bot.world, *surface) : std::nullopt;
  }

  void drops(BotContext& bot, const engine::GameObject& panel, int& phase) {
    if (phase == 0) {
      wanted_ = 1 + static_cast<int>(bot.pickIndex(kMostDrops));
      phase = 1;
    }
    if (dropped_ >= wanted_ && CraftPanels::confirm(bot, panel)) return;
    const auto* mgr = bot.world.FindObjectOfType<game::ShuiCaiPaint_Mgr>();
    const auto area = water(bot);
    // A drop falls only once the last one has spread.
    if (!mgr || !mgr->shuicaiCtr || !mgr->shuicaiCtr->can_Draw || !area) {
      bot.hands.wait(CraftPanels::kSettleFrames);
      return;
    }
    if (phase == 1) {
      phase = 2;
      if (pressAny(bot, CraftPanels::openItems(panel), "watercolour")) return;
    }
    phase = 1;
    ++dropped_;
    bot.press((area->first + area->second) * 0.5f, "drop on the water");
  }

  static void stir(BotContext& bot, const engine::GameObject& panel, int&) {
    if (CraftPanels::confirm(bot, panel)) return;
    const auto area = water(bot);
    if (!area || !sweepOver(bot, *area, topEdge(&panel), 5, 16, "stirring stick"))
      bot.hands.wait(CraftPanels::kSettleFrames);
  }

  CraftPanels panels_;
  int wanted_ = 1, dropped_ = 0;
};

}  // namespace

void registerShuicaiDriver() {
  registerSceneDriver(game::paint_shuicai, [] { return std::make_unique<ShuicaiDriver>(); });
}

}  // namespace app::bot
