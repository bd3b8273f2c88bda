/*
 * Works out how a canvas maps to screen pixels. An overlay canvas divides the screen size by its
 * scale factor, while a world-space one projects two corners through a camera and fits a flat
 * scale and origin between them. A zero scale marks a canvas that cannot be shown.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

float CanvasScaler::factor(glm::vec2 screen) const {
  if (mode == ScaleMode::ConstantPixelSize) return scaleFactor;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
      screen.y <= 0.0f)
    return 1.0f;
  // With reference 800×600, screen 1600×600 and match 0.5, w is 1 and h is 0, so the factor is
  // 2^0.5, about 1.41. The check above keeps zero sizes out of the division and the logarithm.
  const float w = std::log2(screen.x / referenceResolution.x);
  const float h = std::log2(screen.y / referenceResolution.y);
  return std::exp2(w + (h - w) * matchWidthOrHeight);
}

void Canvas::awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

bool Canvas::isRoot() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

float Canvas::scaleFactor() const {
  return renderMode == CanvasRenderMode::ScreenSpaceOverlay ? scaler.factor(Screen::size()) : 1.0f;
}

UiFrame Canvas::rootFrame() const {
  UiFrame f;
  if (renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
    const float k = scaleFactor();
    f.local = {glm::vec2(0.0f), k > 0.0f ? Screen::size() / k : glm::vec2(0.0f)};
    f.scale = glm::vec2(k);
    return f;
  }
  const RectTransform* rt = GetComponent<RectTransform>();
  const glm::vec2 size = rt ? rt->sizeDelta : glm::vec2(0.0f);
  const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
  // The object's origin sits at the pivot: size 200×100 with pivot 0.5 starts at (-100, -50).
  f.local = {-pivot * size, size};
  const CameraComponent* camera = worldCamera ? worldCamera.get() : CameraComponent::main(world());
  f.scale = glm::vec2(0.0f);  // not shown without a camera in front of it
  if (!camera || size.x <= 0.0f || size.y <= 0.0f) return f;
  const glm::mat4& m = transform().localToWorldMatrix();
  const glm::vec3 lo = camera->WorldToScreenPoint(glm::vec3(m * glm::vec4(f.local.min, 0, 1)));
  const glm::vec3 hi = camera->WorldToScreenPoint(glm::vec3(m * glm::vec4(f.local.max(), 0, 1)));
  if (lo.z <= 0.0f || hi.z <= 0.0f) return f;
  f.scale = (glm::vec2(hi) - glm::vec2(lo)) / size;
  // Solved so that origin + scale · local.min lands on the projected corner lo.
  f.origin = glm::vec2(lo) - f.scale * f.local.min;
  return f;
}

}  // namespace engine
