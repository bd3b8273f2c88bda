#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/bot/SceneDriver.h"

namespace engine {
class GameObject;
}

namespace app::bot {

// Lookups and presses the drivers share. A page or panel is found by name among the active
// objects; a button by name among its active descendants.
const engine::GameObject* activeObject(BotContext& bot, std::string_view name);
// Presses the named button inside `root` when a press can reach it; false otherwise.
bool pressIn(BotContext& bot, const engine::GameObject* root, std::string_view button);
// The same, `root` found by name among the active objects.
bool pressIn(BotContext& bot, std::string_view root, std::string_view button);
// The pressable descendants of `root` whose names start with `prefix`, in hierarchy order.
std::vector<const engine::GameObject*> pressableItems(const engine::GameObject& root,
                                                      std::string_view prefix);
// Presses one of them at random; false when there is none.
bool pressAny(BotContext& bot, const std::vector<const engine::GameObject*>& items,
              std::string_view what);
// A held zig-zag over the screen rectangle (lo, hi), kept above `floor` (a panel's top edge).
bool sweepOver(BotContext& bot, std::pair<glm::vec2, glm::vec2> area, float floor, int rows,
               int steps, std::string_view what);
// The top edge of a UI object on screen, 0 when it has none.
float topEdge(const engine::GameObject* uiObject);

}  // namespace app::bot
