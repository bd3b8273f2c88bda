#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/geometry/Mesh.h"
#include "engine/geometry/Ray.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace engine {

class World;

// A camera on a scene object. The scene is left-handed like its transforms (forward is +Z, right
// is +X on screen); the view mirrors Z into the renderer's right-handed -Z convention.
class CameraComponent : public Component {
 public:
  Projection projection = Projection::Perspective;
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  float orthographicSize = 5.0f;
  glm::vec4 background{0.19f, 0.30f, 0.47f, 1.0f};
  bool clearColor = true;
  bool clearDepth = true;
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
  int depth = 0;                       // cameras draw in ascending depth
  uint32_t cullingMask = 0xffffffffu;  // bit n draws layer n
  RenderTarget* target = nullptr;      // none: the screen

  // The renderer's camera for this component's pose.
  Camera camera() const;
  // Screen points are pixels with the origin at the bottom left (as Input gives them).
  Ray ScreenPointToRay(glm::vec2 screenPoint) const;
  // x, y in screen pixels (bottom-left origin); z is the distance in front of the camera.
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;

  // The enabled camera tagged "MainCamera", else none.
  static CameraComponent* main(World& world);

 private:
  glm::vec2 targetSize() const;
  glm::mat4 viewProjection() const;
};

// Draws a mesh with its own copy of a material; the property block overrides per renderer.
class MeshRenderer : public Component {
 public:
  std::shared_ptr<const Mesh> mesh;
  Material material;
  MaterialPropertyBlock properties;
  std::optional<int> renderQueue;
  int sortingOrder = 0;
};

// The scene's directional light: it shines along its object's forward.
class LightComponent : public Component {
 public:
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  glm::vec3 ambient{0.25f};
};

// Draws a world: every enabled camera in depth order with the mesh renderers of its layers, then
// the overlay passes (the interface) on top.
class SceneRenderer {
 public:
  using Overlay = std::function<void(Renderer&, World&)>;
  // Adds draw items of its own (particles) to what a camera sees.
  using ItemSource = std::function<void(World&, const CameraComponent&, std::vector<DrawItem>&)>;
  explicit SceneRenderer(Renderer& renderer) : renderer_(renderer) {}

  void draw(World& world);
  // Passes run in the order added, each inside its own frame over the screen.
  void addOverlay(Overlay overlay) { overlays_.push_back(std::move(overlay)); }
  void addItemSource(ItemSource source) { sources_.push_back(std::move(source)); }
  // The camera's view of its layers into a picture of the given size.
  std::optional<Image> capture(World& world, const CameraComponent& camera, int width, int height);

 private:
  std::vector<DrawItem> itemsFor(World& world, const CameraComponent& camera) const;
  Renderer& renderer_;
  std::vector<Overlay> overlays_;
  std::vector<ItemSource> sources_;
};

}  // namespace engine
