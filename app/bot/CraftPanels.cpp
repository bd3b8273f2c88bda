/*
 * Turns whichever craft panel is up into gestures queued on the bot's hands. A call to act() walks
 * steps_ in order and hands the first active panel to play(), which passes that panel's play a
 * reference to phase_; the play moves the phase on, so a pick, a coat and a confirm spread over
 * several calls. The static helpers are the building blocks for those plays, here and in the mode
 * drivers. A false from confirm() means the button cannot be pressed yet, and the plays keep
 * working or waiting on it.
 */
#include "app/bot/CraftPanels.h"

#include <fmt/format.h>

#include "app/bot/Presses.h"
#include "app/bot/ScreenPoints.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/modes/CaseAni_ctr.h"

namespace app::bot {
namespace {

CraftPanels::Play pickList() {
  return [](BotContext& bot, const engine::GameObject& panel, int& phase) {
    CraftPanels::pickThenConfirm(bot, panel, phase);
  };
}

// A pick, a coat over the case, a confirm; the coat again until the confirm shows.
void anyPanel(BotContext& bot, const engine::GameObject& panel, int& phase) {
  // The pick is tried once per phase run; with no open item the call falls through and goes on to
  // the confirm and the coat at once.
  if (phase == 0) {
    ++phase;
    if (pressAny(bot, CraftPanels::openItems(panel), panel.name())) return;
  }
  // The confirm comes before another coat, so no stroke is queued once the button can be pressed.
  // After the pick the phase is 1, so the first coat runs at phase 2 as a spiral, the next at 3 as
  // a zig-zag, and so on.
  if (CraftPanels::confirm(bot, panel)) return;
  // Tools that spread from where they are put down want a spiral from the middle; the others
  // a zig-zag: the two take turns.
  const bool worked = ++phase % 2 == 0
                          ? CraftPanels::spreadOnCase(bot, panel, panel.name().c_str())
                          : CraftPanels::workCase(bot, panel, 10, 16, panel.name().c_str());
  if (!worked) bot.hands.wait(CraftPanels::kSettleFrames);
}

// A craft scene without a driver of its own: the shared steps, and any other panel played as a
// pick, a coat and a confirm.
class AnyCraftDriver : public SceneDriver {
 public:
  void act(BotContext& bot) override { panels_.actOnAnyPanel(bot); }

 private:
  CraftPanels panels_;
};

}  // namespace

std::unique_ptr<SceneDriver> makeAnyCraftDriver() {
  return std::make_unique<AnyCraftDriver>();
}

CraftPanels::CraftPanels() {
  add("panel_selectPhoneCase", pickList());
  add("panel_Sticker", pickList());
  add("panel_guashi", pickList());
  add("handleSelection", pickList());
  // The wipe keeps no phase: each call either confirms or sweeps again. The 14 rows and 22 steps
  // are minimums that sweepOver() raises for a large case.
  add("panel_clean1", [](BotContext& bot, const engine::GameObject& panel, int&) {
    workThenConfirm(bot, panel, 14, 22, "sponge");
  });
}

void CraftPanels::add(std::string panel, Play play) {
  // A replaced play keeps its place in the list, and a new one goes to the end. The order matters,
  // because act() serves the first entry whose panel is active.
  for (Step& s : steps_)
    if (s.panel == panel) {
      s.play = std::move(play);
      return;
    }
  steps_.push_back({std::move(panel), std::move(play)});
}

bool CraftPanels::play(BotContext& bot, const engine::GameObject& panel, const Play& how) {
  // The phase belongs to the panel name last played. A panel that closes and comes back with no
  // other played in between carries on from its old phase.
  if (panel.name() != current_) {
    current_ = panel.name();
    phase_ = 0;
  }
  how(bot, panel, phase_);
  return true;
}

bool CraftPanels::act(BotContext& bot) {
  for (const Step& step : steps_)
    if (const engine::GameObject* panel = activeObject(bot, step.panel))
      return play(bot, *panel, step.play);
  return false;
}

bool CraftPanels::actOnAnyPanel(BotContext& bot) {
  // Known panels come first, so the generic play is left for panels without a step of their own.
  if (act(bot)) return true;
  const engine::GameObject* canvas = activeObject(bot, "Canvas");
  if (!canvas) return false;
  // Looks at the direct children of the canvas, so a "panel_" object nested deeper is not picked
  // up.
  for (const engine::Transform* child : canvas->transform().children()) {
    const engine::GameObject& panel = child->gameObject();
    if (panel.activeInHierarchy() && panel.name().starts_with("panel_"))
      return play(bot, panel, anyPanel);
  }
  return false;
}

bool CraftPanels::confirm(BotContext& bot, const engine::GameObject& panel) {
  return pressIn(bot, &panel, "Button_ok");
}

bool CraftPanels::workCase(BotContext& bot, const engine::GameObject& panel, int rows, int steps,
                           const char* tool) {
  const game::CaseAni_ctr* stage = bot.world.FindObjectOfType<game::CaseAni_ctr>();
  const auto area = stage ? screenBounds(bot.world, stage->gameObject()) : std::nullopt;
  return area && sweepOver(bot, *area, topEdge(&panel), rows, steps, tool);
}

bool CraftPanels::spreadOnCase(BotContext& bot, const engine::GameObject& panel, const char* tool) {
  const game::CaseAni_ctr* stage = bot.world.FindObjectOfType<game::CaseAni_ctr>();
  auto area = stage ? screenBounds(bot.world, stage->gameObject()) : std::nullopt;
  if (!area) return false;
  // Screen y grows upwards, so raising the lower edge cuts off what the panel covers. With a case
  // from y 100 to 900 and a panel top at 299, the lower edge becomes 300, the centre 600 and the
  // vertical reach 300.
  area->first.y = std::max(area->first.y, topEdge(&panel) + 1.0f);
  if (area->first.y >= area->second.y) return false;
  const glm::vec2 centre = (area->first + area->second) * 0.5f;
  bot.lastTried = fmt::format("{} spiral at ({:.0f},{:.0f})", tool, centre.x, centre.y);
  // Nine turns in 600 moves is about 67 moves a turn. At one point a frame the press lasts some
  // ten times longer than kSpreadMoves suggests for a tap, so the hands stay busy for 608 frames,
  // release and pause included.
  bot.hands.drag(spiral(centre, (area->second - area->first) * 0.5f, 9, kSpreadMoves));
  return true;
}

std::vector<const engine::GameObject*> CraftPanels::openItems(const engine::GameObject& panel) {
  std::vector<const engine::GameObject*> open;
  // No prefix here begins another, so an item is listed once. The result is grouped by prefix, and
  // findChild() skips inactive objects, so a hidden "Lock" leaves its item open.
  for (const char* prefix : kItemPrefixes)
    for (const engine::GameObject* item : pressableItems(panel, prefix))
      if (item->GetComponent<engine::Button>() && !findChild(*item, "Lock")) open.push_back(item);
  return open;
}

void CraftPanels::pickThenConfirm(BotContext& bot, const engine::GameObject& panel, int& phase) {
  if (phase == 0) {
    ++phase;
    if (pressAny(bot, openItems(panel), panel.name())) return;
  }
  // The pause gets a call of its own, because the press just queued has to play out first. From
  // phase 2 on, each call tries the confirm and waits 30 frames when it is not ready.
  if (phase == 1) {
    ++phase;
    bot.hands.wait(kSettleFrames);
    return;
  }
  if (!confirm(bot, panel)) bot.hands.wait(kSettleFrames);
}

void CraftPanels::workThenConfirm(BotContext& bot, const engine::GameObject& panel, int rows,
                                  int steps, const char* tool) {
  // Checked first so that a finished case is not swept once more; the sweep repeats on each call
  // until the button can be pressed.
  if (confirm(bot, panel)) return;
  if (!workCase(bot, panel, rows, steps, tool)) bot.hands.wait(kSettleFrames);
}

}  // namespace app::bot
