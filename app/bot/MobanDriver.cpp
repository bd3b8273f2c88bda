#include "app/bot/CraftPanels.h"
#include "app/bot/ModeSteps.h"
#include "app/bot/Presses.h"
#include "engine/scene/World.h"
#include "game/core/SceneNameForIndex.h"
#include "game/paint/SprayPaintTemplate.h"

namespace app::bot {
namespace {

// The pattern workshop, scene 4: each stencil sheet gets a colour of its own and a held sweep over
// the whole case; the sheet flips away when its open area is covered and the next one lands.
// After the last sheet the colours are confirmed.
class MobanDriver : public SceneDriver {
 public:
  MobanDriver() {
    panels_.add(
        "panel_selectColor",
        announced("stencil spraying", [this](BotContext& bot, const engine::GameObject& panel,
                                             int&) { spray(bot, panel); }));
    addDecorationSteps(panels_);
  }
  void act(BotContext& bot) override { panels_.act(bot); }

 private:
  static constexpr int kSheetFrames = 60;  // a look between sweeps: a finished sheet flips away

  void spray(BotContext& bot, const engine::GameObject& panel) {
    if (CraftPanels::confirm(bot, panel)) return;
    const game::SprayPaintTemplate* stencil = game::SprayPaintTemplate::Instance();
    if (!stencil) {
      bot.hands.wait(CraftPanels::kSettleFrames);
      return;
    }
    if (stencil->curRTIndex != colouredSheet_ &&
        pressAny(bot, CraftPanels::openItems(panel), "stencil colour")) {
      colouredSheet_ = stencil->curRTIndex;
      return;
    }
    const bool swept = CraftPanels::workCase(bot, panel, 22, 11, "stencil spray");
    bot.hands.wait(swept ? kSheetFrames : CraftPanels::kSettleFrames);
  }

  CraftPanels panels_;
  int colouredSheet_ = -1;  // the sheet the last colour was chosen for
};

}  // namespace

void registerMobanDriver() {
  registerSceneDriver(game::paint_moban, [] { return std::make_unique<MobanDriver>(); });
}

}  // namespace app::bot
