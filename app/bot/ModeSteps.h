#pragma once

#include <string>

#include "app/bot/CraftPanels.h"

namespace app::bot {

// The play of a panel, with a line in the log when its step begins: what the bot did shows in
// the run's log beside the game's own lines.
CraftPanels::Play announced(std::string step, CraftPanels::Play play);

// The decoration and pendant steps, announced, for the modes that have them.
void addDecorationSteps(CraftPanels& panels);

}  // namespace app::bot
