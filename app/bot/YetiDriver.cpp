#include "app/bot/CraftPanels.h"
#include "app/bot/ModeSteps.h"
#include "app/bot/Presses.h"
#include "app/bot/ScreenPoints.h"
#include "engine/scene/World.h"
#include "game/core/SceneNameForIndex.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/modes/yeti/glass.h"
#include "game/modes/yeti/yeti_paint_Mgr.h"

namespace app::bot {
namespace {

// The liquid workshop, scene 6: the glue coat, then each of the insert's compartments filled
// with a liquid of its own by holding on the case while the syringe drips into it.
class YetiDriver : public SceneDriver {
 public:
  YetiDriver() {
    panels_.add("panel_jiaoshui",
                announced("glue", [](BotContext& bot, const engine::GameObject& panel, int&) {
                  CraftPanels::workThenConfirm(bot, panel, 14, 22, "glue");
                }));
    panels_.add("panel_selectColor",
                announced("liquids", [this](BotContext& bot, const engine::GameObject& panel,
                                            int&) { fill(bot, panel); }));
  }
  void act(BotContext& bot) override { panels_.act(bot); }

 private:
  static constexpr int kHoldFrames = 120;  // a hold, then a look at which compartment fills

  void fill(BotContext& bot, const engine::GameObject& panel) {
    if (CraftPanels::confirm(bot, panel)) return;
    const auto* mgr = bot.world.FindObjectOfType<game::yeti_paint_Mgr>();
    const game::glass* insert = mgr ? mgr->glass_ctr : nullptr;
    const auto* stage = bot.world.FindObjectOfType<game::CaseAni_ctr>();
    const auto area = stage ? screenBounds(bot.world, stage->gameObject()) : std::nullopt;
    if (!insert || !area) {
      bot.hands.wait(CraftPanels::kSettleFrames);
      return;
    }
    if (insert->liquidIndex != chosenFor_ &&
        pressAny(bot, CraftPanels::openItems(panel), "liquid")) {
      chosenFor_ = insert->liquidIndex;
      return;
    }
    // Held on the case above the panel: a press on the panel pours nothing.
    glm::vec2 at = (area->first + area->second) * 0.5f;
    at.y = std::max(at.y, topEdge(&panel) + 1.0f);
    bot.lastTried = "syringe hold";
    bot.hands.drag({at, at}, kHoldFrames);
  }

  CraftPanels panels_;
  int chosenFor_ = -1;  // the compartment the last liquid was chosen for
};

}  // namespace

void registerYetiDriver() {
  registerSceneDriver(game::paint_yeti, [] { return std::make_unique<YetiDriver>(); });
}

}  // namespace app::bot
