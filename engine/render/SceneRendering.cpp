/*
 * Turns scene components into frames for the renderer. A camera component is converted to the
 * renderer's camera, whose matrices also serve the conversions between screen pixels and world
 * positions. Each draw sets the light, gives each enabled camera its own frame, then runs the
 * overlays in further frames. Drawing and off-screen capture share one way of building the item
 * list, so they agree on what a camera sees.
 */
#include "engine/render/SceneRendering.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderTarget.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

Camera CameraComponent::camera() const {
  const Transform& t = transform();
  Camera c;
  c.projection = projection;
  c.fieldOfView = fieldOfView;
  c.nearPlane = nearPlane;
  c.farPlane = farPlane;
  c.orthographicSize = orthographicSize;
  c.position = t.position();
  c.rotation = t.rotation();
  c.clearColor = clearColor;
  c.clearDepth = clearDepth;
  c.background = background;
  c.viewport = viewport;
  c.target = target;
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), c.position) * glm::mat4_cast(c.rotation);
  // The inverse pose puts a point 5 units ahead at z = 5; the mirror turns that into -5, which the
  // renderer's projection expects in front.
  c.viewMatrix = glm::scale(glm::mat4(1.0f), {1, 1, -1}) * glm::inverse(pose);
  return c;
}

glm::vec2 CameraComponent::targetSize() const {
  glm::vec2 full = target ? glm::vec2(target->width(), target->height()) : Screen::size();
  return full * glm::vec2(viewport.z, viewport.w);
}

glm::mat4 CameraComponent::viewProjection() const {
  const glm::vec2 size = targetSize();
  const Camera c = camera();
  return c.projectionMatrix(size.y > 0 ? size.x / size.y : 1.0f) * c.view();
}

Ray CameraComponent::ScreenPointToRay(glm::vec2 screenPoint) const {
  // Both spaces have y pointing up, so no flip: x = 200 on an 800-pixel target gives -0.5.
  const glm::vec2 ndc = screenPoint / targetSize() * 2.0f - 1.0f;
  const glm::mat4 inverse = glm::inverse(viewProjection());
  auto unproject = [&](float z) {
    glm::vec4 p = inverse * glm::vec4(ndc, z, 1.0f);
    return glm::vec3(p) / p.w;
  };
  const glm::vec3 nearPoint = unproject(-1.0f);
  return {nearPoint, glm::normalize(unproject(1.0f) - nearPoint)};
}

glm::vec3 CameraComponent::WorldToScreenPoint(glm::vec3 world) const {
  const glm::vec4 clip = viewProjection() * glm::vec4(world, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Depth is measured along forward, not straight to the point, so ScreenToWorldPoint can take the
  // result back.
  const float depth = glm::dot(world - transform().position(), transform().forward());
  return {(ndc + 1.0f) * 0.5f * targetSize(), depth};
}

glm::vec3 CameraComponent::ScreenToWorldPoint(glm::vec3 screen) const {
  const Ray ray = ScreenPointToRay(glm::vec2(screen));
  const glm::vec3 forward = transform().forward();
  const float nearDepth = glm::dot(ray.origin - transform().position(), forward);
  // The ray starts on the near plane and runs at a slant, so depth becomes length: for z = 10,
  // near depth 0.3 and a cosine of 0.8 it travels 9.7 / 0.8 = 12.125.
  return ray.origin + ray.direction * ((screen.z - nearDepth) / glm::dot(ray.direction, forward));
}

CameraComponent* CameraComponent::main(World& world) {
  for (GameObject* o : world.FindGameObjectsWithTag("MainCamera"))
    if (auto* c = o->GetComponent<CameraComponent>(); c && c->isActiveAndEnabled()) return c;
  return nullptr;
}

// The items borrow pointers to the components' mesh, material and properties, so those must stay
// alive and in place until the frame ends.
std::vector<DrawItem> SceneRenderer::itemsFor(World& world, const CameraComponent& camera) const {
  std::vector<DrawItem> items;
  for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
    if (!r->isActiveAndEnabled() || !r->mesh) continue;
    if (!(camera.cullingMask & (1u << r->gameObject().layer()))) continue;
    items.push_back({r->mesh.get(), &r->material, r->transform().localToWorldMatrix(),
                     r->properties.empty() ? nullptr : &r->properties, r->renderQueue,
                     r->sortingOrder});
  }
  for (const ItemSource& source : sources_) source(world, camera, items);
  return items;
}

void SceneRenderer::draw(World& world) {
  // Only the first light found counts; with none, the renderer keeps the light it was last given.
  if (auto lights = world.FindObjectsOfType<LightComponent>(); !lights.empty()) {
    const LightComponent& l = *lights.front();
    renderer_.setLight({l.transform().forward(), l.color, l.intensity, l.ambient});
  }
  std::vector<CameraComponent*> cameras;
  for (CameraComponent* c : world.FindObjectsOfType<CameraComponent>())
    if (c->isActiveAndEnabled()) cameras.push_back(c);
  // Stable, so cameras of equal depth keep the order in which they were found.
  std::ranges::stable_sort(cameras, {}, &CameraComponent::depth);
  if (cameras.empty()) {  // nothing looks at the scene: show an empty screen, not the last frame
    renderer_.begin(Camera{});
    renderer_.end();
  }
  for (CameraComponent* c : cameras) {
    renderer_.begin(c->camera());
    for (const DrawItem& item : itemsFor(world, *c)) renderer_.submit(item);
    renderer_.end();
  }
  for (const Overlay& overlay : overlays_) {
    Camera screen;
    screen.clearColor = false;
    renderer_.begin(screen);
    overlay(renderer_, world);
    renderer_.end();
  }
}

std::optional<Image> SceneRenderer::capture(World& world, const CameraComponent& camera, int width,
                                            int height) {
  const std::vector<DrawItem> items = itemsFor(world, camera);
  Camera c = camera.camera();
  // Changes only the local copy: the picture covers the full requested size, whatever target or
  // viewport the component uses.
  c.target = nullptr;
  c.viewport = {0, 0, 1, 1};
  return renderer_.capture(c, width, height, items);
}

}  // namespace engine
