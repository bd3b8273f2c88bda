#include <algorithm>

#include "app/bot/CraftPanels.h"
#include "app/bot/ModeSteps.h"
#include "app/bot/Presses.h"
#include "app/bot/ScreenPoints.h"
#include "engine/scene/World.h"
#include "game/core/SceneNameForIndex.h"
#include "game/modes/paopao/paopaoCaseItem.h"

namespace app::bot {
namespace {

// The bubble workshop, scene 3: a colour sprayed over the case (now and then a second one), the
// dryer passed over it, then a held finger slid row by row over the bubbles until the pressing
// panel's confirm shows.
class PaopaoDriver : public SceneDriver {
 public:
  PaopaoDriver() {
    panels_.add("panel_selectColor", announced("spray", spray));
    panels_.add("panel_chuifengji", announced("drying", dry));
    panels_.add("panel_pressPaoPao", announced("bubble pressing", press));
  }
  void act(BotContext& bot) override { panels_.act(bot); }

 private:
  static constexpr int kTurnFrames = 60;  // the case turns its back to the camera
  static constexpr float kBubbleRow = 14.0f, kBubbleStep = 8.0f;  // pixels between passes

  static void spray(BotContext& bot, const engine::GameObject& panel, int& phase) {
    switch (phase) {
      case 0:
      case 2:
        ++phase;
        if (pressAny(bot, CraftPanels::openItems(panel), "spray colour")) return;
        [[fallthrough]];
      case 1:
      case 3:
        if (CraftPanels::workCase(bot, panel, 7, 14, "spray"))
          phase = phase == 1 && bot.oneIn(3) ? 2 : 4;
        else
          bot.hands.wait(CraftPanels::kSettleFrames);
        return;
      default:
        if (!CraftPanels::confirm(bot, panel)) phase = 1;  // no stroke took: spray again
    }
  }

  static void dry(BotContext& bot, const engine::GameObject& panel, int& phase) {
    if (phase == 0 && CraftPanels::workCase(bot, panel, 5, 12, "dryer")) {
      phase = 1;
      return;
    }
    if (!CraftPanels::confirm(bot, panel)) bot.hands.wait(CraftPanels::kSettleFrames);
  }

  static void press(BotContext& bot, const engine::GameObject& panel, int& phase) {
    if (phase == 0) {
      ++phase;
      bot.hands.wait(kTurnFrames);
      return;
    }
    if (CraftPanels::confirm(bot, panel)) return;
    const game::paopaoCaseItem* bubbles = game::paopaoCaseItem::Instance();
    const engine::GameObject* parent = bubbles ? bubbles->bubbleParent.get() : nullptr;
    const auto area = parent ? screenBounds(bot.world, *parent) : std::nullopt;
    if (!area) {
      bot.hands.wait(CraftPanels::kSettleFrames);
      return;
    }
    const glm::vec2 size = area->second - area->first;
    const int rows = std::max(2, static_cast<int>(size.y / kBubbleRow) + 1);
    const int steps = std::max(2, static_cast<int>(size.x / kBubbleStep));
    sweepOver(bot, *area, topEdge(&panel), rows, steps, "bubbles");
  }

  CraftPanels panels_;
};

}  // namespace

void registerPaopaoDriver() {
  registerSceneDriver(game::paint_paopao, [] { return std::make_unique<PaopaoDriver>(); });
}

}  // namespace app::bot
