#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/bot/SceneDriver.h"

namespace engine {
class GameObject;
}

namespace app::bot {

// Plays a craft scene's step panels: whichever known panel is up is played in phases (the
// phase starts at 0 each time another panel comes up). It knows the panels every craft scene
// shares (the case model, the decoration, the pendants, the handle core, the cleaning wipe);
// a mode's driver adds its own steps.
class CraftPanels {
 public:
  using Play = std::function<void(BotContext&, const engine::GameObject& panel, int& phase)>;

  CraftPanels();
  // Adds or replaces the play of a panel, found by name among the active objects.
  void add(std::string panel, Play play);
  // Plays the first known panel that is up; false when none is.
  bool act(BotContext& bot);
  // Plays any active "panel_..." under the craft canvas as a pick, a coat and a confirm: for
  // scenes the bot has no driver of their own for (a cleaning order sends it there).
  bool actOnAnyPanel(BotContext& bot);

  // The panel's "Button_ok", when it can be pressed.
  static bool confirm(BotContext& bot, const engine::GameObject& panel);
  // A held sweep over the staged case above the panel; false when the case is not on screen.
  static bool workCase(BotContext& bot, const engine::GameObject& panel, int rows, int steps,
                       const char* tool);
  // A held spiral widening from the middle of the case above the panel.
  static bool spreadOnCase(BotContext& bot, const engine::GameObject& panel, const char* tool);
  // The panel's list items that a press reaches and no lock covers: the buttons named as the
  // scenes name their items ("SelectItem", "Pick<id>", "Item<id>").
  static std::vector<const engine::GameObject*> openItems(const engine::GameObject& panel);
  // Pick an item (when there is one), let it settle, confirm.
  static void pickThenConfirm(BotContext& bot, const engine::GameObject& panel, int& phase);
  // Work the case with the panel's tool until its confirm shows, then confirm.
  static void workThenConfirm(BotContext& bot, const engine::GameObject& panel, int rows, int steps,
                              const char* tool);

  static constexpr int kSettleFrames = 30;
  static constexpr int kSpreadMoves = 600;
  static constexpr const char* kItemPrefixes[] = {"SelectItem", "Pick", "Item"};

 private:
  struct Step {
    std::string panel;
    Play play;
  };
  bool play(BotContext& bot, const engine::GameObject& panel, const Play& how);

  std::vector<Step> steps_;
  std::string current_;
  int phase_ = 0;
};

// The driver for a craft scene the bot has no driver of its own for.
std::unique_ptr<SceneDriver> makeAnyCraftDriver();

}  // namespace app::bot
