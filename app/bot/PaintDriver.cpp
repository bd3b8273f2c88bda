#include "app/bot/CraftPanels.h"
#include "app/bot/Presses.h"

namespace app::bot {
namespace {

// A colour, a coat of it; now and then a second colour before the confirm.
void sprayColours(BotContext& bot, const engine::GameObject& panel, int& phase) {
  switch (phase) {
    case 0:
    case 2:
      ++phase;
      if (pressAny(bot, CraftPanels::openItems(panel), "colour")) return;
      [[fallthrough]];
    case 1:
    case 3:
      if (CraftPanels::workCase(bot, panel, 6, 14, "spray")) {
        phase = phase == 1 && bot.oneIn(3) ? 2 : 4;
      } else {
        bot.hands.wait(CraftPanels::kSettleFrames);
      }
      return;
    default:
      if (!CraftPanels::confirm(bot, panel)) phase = 0;  // not enough paint yet
  }
}

// Part of the case dried, then confirmed (the confirm is up from the start).
void dry(BotContext& bot, const engine::GameObject& panel, int& phase) {
  if (phase == 0 && CraftPanels::workCase(bot, panel, 10, 16, "dryer")) {
    phase = 1;
    return;
  }
  if (!CraftPanels::confirm(bot, panel)) bot.hands.wait(CraftPanels::kSettleFrames);
}

// The spray workshop, scene 1: glue, spray colours and the dryer besides the shared steps.
class PaintDriver : public SceneDriver {
 public:
  PaintDriver() {
    panels_.add("panel_jiaoshui", [](BotContext& bot, const engine::GameObject& panel, int&) {
      CraftPanels::workThenConfirm(bot, panel, 14, 22, "glue");
    });
    panels_.add("panel_selectColor", sprayColours);
    panels_.add("panel_chuifengji", dry);
  }
  void act(BotContext& bot) override { panels_.act(bot); }

 private:
  CraftPanels panels_;
};

}  // namespace

void registerPaintDriver() {
  registerSceneDriver(1, [] { return std::make_unique<PaintDriver>(); });
}

}  // namespace app::bot
