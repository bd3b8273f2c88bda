/*
 * Advances a fluid simulation each frame from the pointer's place on the mesh and puts the
 * resulting colour on the object's material. start checks the material and surface, then
 * ReInitTexture builds the solver from m_rt; update passes the finger through drag_ into the
 * solver and fills shown_. Disabling drops the solver, and update then does nothing until
 * ReInitTexture runs again.
 */
#include "game/paint/NS_Fluid.h"

#include <algorithm>
#include <thread>

#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/platform/ThreadPool.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/TransformTweens.h"
#include "engine/scene/World.h"

namespace game {

engine::ThreadPool& simulationPool() {
  // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1
  // thread and limits 16 to 4.
  static engine::ThreadPool pool(
      static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)));
  return pool;
}

FluidParams NS_Fluid::params() const {
  return {texRes, diffusionTimes, forceScale, radius, advectSpeed, vscosity};
}

void NS_Fluid::start() {
  auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
  targetMat_ = renderer ? &renderer->material : nullptr;
  if (!targetMat_ || !simMat || !m_rt) {
    engine::logError("材质未找到");
    setEnabled(false);
    return;
  }
  ReInitTexture();
}

void NS_Fluid::ReInitTexture() {
  if (!targetMat_ || !m_rt) return;
  show(*m_rt);
  shown_ = engine::Image(m_rt->width(), m_rt->height());
  // Settings reach the solver only here, so changing texRes or radius while it runs takes effect
  // at the next ReInitTexture.
  solver_ = std::make_unique<FluidSolver>(params(), &simulationPool());
  solver_->ReInitTexture(*m_rt);
}

void NS_Fluid::show(engine::Image& image) {
  targetMat_->properties.setTexture(kShownTexture, &image);
}

FluidFinger NS_Fluid::finger() const {
  engine::Input& input = world().input();
  FluidFinger f;
  glm::vec2 point = input.mousePosition();
  // A touch takes precedence over the mouse, and only the first touch counts.
  if (input.touchCount() > 0) {
    const engine::Touch& t = input.GetTouch(0);
    f.down = t.phase == engine::TouchPhase::Began;
    f.held = t.phase != engine::TouchPhase::Ended;
    point = t.position;
  } else {
    f.down = input.GetMouseButtonDown(0);
    f.held = input.GetMouseButton(0);
  }
  engine::CameraComponent* camera = engine::CameraComponent::main(world());
  if (!f.held || !camera) return f;
  if (auto hit = engine::PhysicsScene::of(world()).Raycast(camera->ScreenPointToRay(point)))
    f.hit = hit->textureCoord();
  return f;
}

void NS_Fluid::update() {
  if (!solver_) return;
  solver_->step(drag_.update(finger(), beginUpdateRt));
  solver_->writeColour(shown_);
  show(shown_);
  if (beginUpdateRt) solver_->writePreviousColour(*m_rt);
}

void NS_Fluid::ReduceWatercolor() {
  engine::GameObject* water = waterColor.get();
  if (!water) return;
  const FluidWaterShrink shrink = FluidSolver::ReduceWatercolor(water->transform().localScale());
  engine::transformTweens::scale(water->transform(), shrink.targetScale, shrink.seconds);
}

void NS_Fluid::onDisable() {
  solver_.reset();
}

}  // namespace game
