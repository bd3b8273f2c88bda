/*
 * Wraps panel plays so that their first run leaves a log line, and swaps such plays in for the
 * shared decoration and pendant steps.
 */
#include "app/bot/ModeSteps.h"

#include <memory>

#include "engine/platform/Log.h"

namespace app::bot {

CraftPanels::Play announced(std::string step, CraftPanels::Play play) {
  // A std::function may be copied, so the flag is shared between copies; a panel that returns to
  // phase 0 is not announced again.
  return [step = std::move(step), play = std::move(play), begun = std::make_shared<bool>(false)](
             BotContext& bot, const engine::GameObject& panel, int& phase) {
    if (phase == 0 && !*begun) {
      *begun = true;
      engine::logInfo("autoplay: {}", step);
    }
    play(bot, panel, phase);
  };
}

void addDecorationSteps(CraftPanels& panels) {
  panels.add("panel_Sticker", announced("decoration", CraftPanels::pickThenConfirm));
  panels.add("panel_guashi", announced("pendant", CraftPanels::pickThenConfirm));
}

}  // namespace app::bot
