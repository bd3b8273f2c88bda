/*
 * Finds buttons and items by name and turns them into taps, and turns screen areas into held
 * sweeps. Lookups go through findChild() and pressPoint(), so a target that is inactive, off
 * screen or clipped by a mask yields false or is left out, and nothing is queued. Callers use that
 * false to choose between waiting and another gesture.
 */
#include "app/bot/Presses.h"

#include <fmt/format.h>

#include "app/bot/ScreenPoints.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace app::bot {
namespace {

void collect(const engine::GameObject& o, std::string_view prefix,
             std::vector<const engine::GameObject*>& out) {
  // An inactive or dying object hides its whole subtree, whereas a name that does not match still
  // lets the search go on into the children.
  if (!o.activeInHierarchy() || o.pendingDestroy()) return;
  if (o.name().starts_with(prefix) && pressPoint(o)) out.push_back(&o);
  for (const engine::Transform* child : o.transform().children())
    collect(child->gameObject(), prefix, out);
}

constexpr float kMaxRowGap = 30.0f, kMaxStep = 12.0f;  // screen pixels

}  // namespace

const engine::GameObject* activeObject(BotContext& bot, std::string_view name) {
  return bot.world.Find(name);
}

bool pressIn(BotContext& bot, const engine::GameObject* root, std::string_view button) {
  const engine::GameObject* target = root ? findChild(*root, button) : nullptr;
  const auto at = target ? pressPoint(*target) : std::nullopt;
  if (!at) return false;
  bot.press(*at, fmt::format("{} {}", root->name(), button));
  return true;
}

bool pressIn(BotContext& bot, std::string_view root, std::string_view button) {
  return pressIn(bot, activeObject(bot, root), button);
}

std::vector<const engine::GameObject*> pressableItems(const engine::GameObject& root,
                                                      std::string_view prefix) {
  std::vector<const engine::GameObject*> out;
  collect(root, prefix, out);
  return out;
}

bool pressAny(BotContext& bot, const std::vector<const engine::GameObject*>& items,
              std::string_view what) {
  if (items.empty()) return false;
  const engine::GameObject* pick = items[bot.pickIndex(items.size())];
  // The point is dereferenced unchecked, so the items must have a press point at this moment.
  // Lists from pressableItems() taken in the same call do.
  bot.press(*pressPoint(*pick), fmt::format("{} {}", what, pick->name()));
  return true;
}

bool sweepOver(BotContext& bot, std::pair<glm::vec2, glm::vec2> area, float floor, int rows,
               int steps, std::string_view what) {
  auto [lo, hi] = area;
  // Leaves one pixel clear of the panel, so that the press does not start on it; a panel covering
  // the whole area makes the rectangle empty and the sweep is refused.
  lo.y = std::max(lo.y, floor + 1.0f);
  if (lo.x >= hi.x || lo.y >= hi.y) return false;
  // Dense enough that a small piece is crossed, slow enough that a tool following the finger
  // keeps up.
  rows = std::max(rows, static_cast<int>((hi.y - lo.y) / kMaxRowGap) + 1);
  // The caller's counts are minimums. An area 480 wide and 600 high asked for 14 rows of 22 steps
  // gets 600 / 30 + 1 = 21 rows and 480 / 12 + 1 = 41 steps.
  steps = std::max(steps, static_cast<int>((hi.x - lo.x) / kMaxStep) + 1);
  bot.lastTried =
      fmt::format("{} over ({:.0f},{:.0f})-({:.0f},{:.0f})", what, lo.x, lo.y, hi.x, hi.y);
  // Starts at the top left and works down, since y grows upwards.
  bot.hands.drag(sweep({lo.x, hi.y}, {hi.x, lo.y}, rows, steps));
  return true;
}

float topEdge(const engine::GameObject* uiObject) {
  const auto* rect = uiObject ? uiObject->GetComponent<engine::RectTransform>() : nullptr;
  // Zero works as "no floor" for sweepOver(), which then starts at y 1 at the lowest.
  return rect ? rect->screenRect().max().y : 0.0f;
}

}  // namespace app::bot
