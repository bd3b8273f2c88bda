#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <utility>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace app::bot {

// Where things are on screen now (pixels from the bottom left); nullopt when the object is
// missing, inactive in the hierarchy, or off screen.
std::optional<glm::vec2> uiPoint(engine::World& world,
                                 std::string_view objectName);  // a UI rect's centre
std::optional<glm::vec2> uiPoint(const engine::GameObject& uiObject);
std::optional<glm::vec2> worldPoint(engine::World& world,
                                    glm::vec3 position);  // through the main camera
// The screen rectangle a 3D object's renderers cover (min, max), through the main camera.
std::optional<std::pair<glm::vec2, glm::vec2>> screenBounds(engine::World& world,
                                                            const engine::GameObject& object);

// The first active descendant of `root` (itself included) with this name, depth first.
const engine::GameObject* findChild(const engine::GameObject& root, std::string_view name);

// A UI rect's centre when a press there reaches it: on screen and inside every clipping
// (RectMask) ancestor's rectangle.
std::optional<glm::vec2> pressPoint(const engine::GameObject& uiObject);

// True when the point lies on the screen.
bool onScreen(glm::vec2 point);

}  // namespace app::bot
