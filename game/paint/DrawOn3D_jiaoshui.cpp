/*
 * Lays glue where the finger's ray lands and keeps the glue loop playing while the finger is down;
 * the component feeds it the mouse state and camera ray once per frame.
 */
#include "game/paint/DrawOn3D_jiaoshui.h"

#include "engine/scene/World.h"

namespace game {

void DrawOn3D_jiaoshui::Update(const FingerInput& finger, const PaintRay& ray, float dt) {
  if (!canDraw) return;
  if (finger.held) {
    if (!isSoundPlay) {
      isSoundPlay = true;
      if (hooks_.playGlueLoop) hooks_.playGlueLoop();
    }
    if (std::optional<glm::vec2> uv = ray ? ray() : std::nullopt) glue.Stamp(*uv);
  }
  // Runs with or without a finger, after this frame's stamp; canDraw being false stops it too.
  glue.Tick(dt);
  if (finger.released && isSoundPlay) {
    isSoundPlay = false;
    if (hooks_.pauseGlueLoop) hooks_.pauseGlueLoop();
  }
}

void DrawOn3D_jiaoshuiComponent::update() {
  if (!painter_) return;
  const engine::Input& in = world().input();
  FingerInput finger{in.GetMouseButton(0), in.GetMouseButtonUp(0),
                     static_cast<float>(world().time().time)};
  painter_->Update(finger, cameraRay({}), world().time().deltaTime);
}

}  // namespace game
