#pragma once

#include <glm/vec3.hpp>

#include "engine/render/SceneRendering.h"
#include "engine/scene/Singleton.h"
#include "game/paint/PaintSurface.h"

namespace game {

// The scene's light: the craft modes recolour it and turn it to the presentation angle. It sits
// on the object of the scene's LightComponent.
class LightController : public engine::MonoSingleton<LightController> {
 public:
  void SetLightColor(const Rgba& color) {
    if (auto* light = GetComponent<engine::LightComponent>()) light->color = glm::vec3(color);
  }
  // (−20, 162, current z) degrees.
  void SetLightRotation() {
    transform().setEulerAngles({-20.0f, 162.0f, transform().eulerAngles().z});
  }
};

}  // namespace game
