/*
 * Converts scene objects into screen pixels, measured from the bottom left, that the bot's hands
 * can press. UI objects give the centre of their visible frame, further checked against enclosing
 * masks by pressPoint(); world positions and meshes are projected through the main camera. An
 * empty optional means there is nothing to press there now, and callers have to test for it before
 * using the point.
 */
#include "app/bot/ScreenPoints.h"

#include <algorithm>
#include <limits>

#include "engine/geometry/Mesh.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace app::bot {

bool onScreen(glm::vec2 p) {
  // The upper limits are exclusive: at width 1080 the last valid x lies just below 1080.
  return p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(engine::Screen::width) &&
         p.y < static_cast<float>(engine::Screen::height);
}

// Searches depth first and may return the root itself. Inactive or dying objects end their branch,
// so a match can be pressed as far as activity goes.
const engine::GameObject* findChild(const engine::GameObject& root, std::string_view name) {
  if (!root.activeInHierarchy() || root.pendingDestroy()) return nullptr;
  if (root.name() == name) return &root;
  for (const engine::Transform* child : root.transform().children())
    if (const engine::GameObject* found = findChild(child->gameObject(), name)) return found;
  return nullptr;
}

std::optional<glm::vec2> uiPoint(engine::World& world, std::string_view objectName) {
  const engine::GameObject* object = world.Find(objectName);
  return object ? uiPoint(*object) : std::nullopt;
}

std::optional<glm::vec2> uiPoint(const engine::GameObject& uiObject) {
  if (!uiObject.activeInHierarchy() || uiObject.pendingDestroy()) return std::nullopt;
  const auto* rect = uiObject.GetComponent<engine::RectTransform>();
  if (!rect) return std::nullopt;
  const engine::UiFrame frame = rect->frame();
  if (!frame.visible()) return std::nullopt;
  // The centre alone decides: an element partly on screen with its centre outside gives no point.
  const glm::vec2 centre = frame.screen().center();
  return onScreen(centre) ? std::optional(centre) : std::nullopt;
}

std::optional<glm::vec2> pressPoint(const engine::GameObject& uiObject) {
  const auto centre = uiPoint(uiObject);
  if (!centre) return std::nullopt;
  // Walks all the way up, because each enclosing mask can clip the point. A list item scrolled out
  // of its view is active and may be on screen, yet a press there would miss it.
  for (const engine::Transform* t = uiObject.transform().parent(); t; t = t->parent()) {
    const engine::GameObject& o = t->gameObject();
    const auto* rect = o.GetComponent<engine::RectTransform>();
    if (rect && o.GetComponent<engine::RectMask>() && !rect->screenRect().contains(*centre))
      return std::nullopt;
  }
  return centre;
}

std::optional<glm::vec2> worldPoint(engine::World& world, glm::vec3 position) {
  const engine::CameraComponent* camera = engine::CameraComponent::main(world);
  if (!camera) return std::nullopt;
  const glm::vec3 p = camera->WorldToScreenPoint(position);
  // A depth of zero or less lies behind the camera, where the projected x and y mean nothing.
  if (p.z <= 0.0f || !onScreen({p.x, p.y})) return std::nullopt;
  return glm::vec2(p.x, p.y);
}

std::optional<std::pair<glm::vec2, glm::vec2>> screenBounds(engine::World& world,
                                                            const engine::GameObject& object) {
  const engine::CameraComponent* camera = engine::CameraComponent::main(world);
  if (!camera || !object.activeInHierarchy()) return std::nullopt;
  // Starts inside out, so the first projected corner sets both limits.
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const engine::MeshRenderer* r : object.GetComponentsInChildren<engine::MeshRenderer>()) {
    if (!r->enabled() || !r->mesh || r->mesh->vertexCount() == 0) continue;
    const engine::Bounds b = r->mesh->bounds();
    const glm::mat4& toWorld = r->transform().localToWorldMatrix();
    // The three bits of the counter choose max or min per axis: corner 5, binary 101, is max x,
    // min y, max z. All eight are needed, since rotation and perspective can make any of them the
    // outermost.
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 local{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                            corner & 4 ? b.max.z : b.min.z};
      const glm::vec3 p = camera->WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(local, 1.0f)));
      if (p.z <= 0.0f) continue;  // behind the camera
      lo = glm::min(lo, glm::vec2(p));
      hi = glm::max(hi, glm::vec2(p));
    }
  }
  // Only the part on the screen can be pressed.
  lo = glm::max(lo, glm::vec2(0.0f));
  // One pixel less than the size, because onScreen() excludes the width and height themselves.
  hi = glm::min(hi, engine::Screen::size() - glm::vec2(1.0f));
  // Also catches the case where no corner was counted: the limits are then still inside out after
  // clamping.
  if (lo.x > hi.x || lo.y > hi.y) return std::nullopt;
  return std::pair(lo, hi);
}

}  // namespace app::bot
