/*
 * Feeds mouse button 0 and scene raycasts to the finger painters. Each frame or physics step, a
 * component with a bound painter samples the finger, then hands its painter that sample and a
 * callable that casts the ray when invoked. The sample must come first, because it updates the
 * ignored-press flag that the press-on-self test reads. The last function builds the spray
 * painter's hooks from the game's effect and reporting calls.
 */
#include "game/paint/FingerPainters.h"

#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "game/core/StateEnum.h"
#include "game/paint/PaintGameLinks.h"

namespace game {

bool FingerPainterComponent::overUI() {
  return pointerOverInterface(world(), pointerOverUI);
}

FingerInput FingerPainterComponent::readFinger() {
  const engine::Input& in = world().input();
  // Decided only on the down frame and then held: a press that begins over the interface stays
  // ignored after sliding off it, and one that begins on the model keeps painting when it crosses
  // a control.
  if (in.GetMouseButtonDown(0)) ignoringPress_ = overUI();
  // The release is passed on even for an ignored press, so a painter can see a release with no
  // held sample before it.
  FingerInput finger{in.GetMouseButton(0) && !ignoringPress_, in.GetMouseButtonUp(0),
                     static_cast<float>(world().time().time)};
  if (!in.GetMouseButton(0)) ignoringPress_ = false;
  return finger;
}

PaintRay FingerPainterComponent::cameraRay(engine::RayQuery query) {
  // Captures this component, so the callable must not outlive it. The query is copied, while the
  // camera and pointer position are read at the time of the call.
  return [this, query]() -> std::optional<glm::vec2> {
    engine::CameraComponent* cam = engine::CameraComponent::main(world());
    if (!cam) {
      engine::logWarn("finger painter: no main camera to cast the finger ray from");
      return std::nullopt;
    }
    engine::Ray ray = cam->ScreenPointToRay(world().input().mousePosition());
    auto hit = engine::PhysicsScene::of(world()).Raycast(ray, query);
    if (!hit) return std::nullopt;
    return hit->textureCoord();
  };
}

bool FingerPainterComponent::pressBeganOnSelf() {
  const engine::Input& in = world().input();
  if (!in.GetMouseButtonDown(0) || ignoringPress_) return false;
  engine::CameraComponent* cam = engine::CameraComponent::main(world());
  if (!cam) return false;
  // Cast with the default query rather than the paint layer's, so the object hit can be one the
  // painting ray would pass by, and then the press does not count.
  auto hit = engine::PhysicsScene::of(world()).Raycast(cam->ScreenPointToRay(in.mousePosition()));
  return hit && hit->gameObject == &gameObject();
}

void DrawOn3DComponent::update() {
  if (!painter_) return;
  FingerInput finger = readFinger();
  painter_->Update(finger, cameraRay({}));
}

void DrawTestComponent::update() {
  if (!painter_) return;
  FingerInput finger = readFinger();
  if (pressBeganOnSelf()) painter_->OnPress();
  painter_->Update(finger, cameraRay({kRayLength, 1u << kPaintLayer}));
}

void DrawOn3D_paopaoComponent::fixedUpdate() {
  if (!painter_) return;
  FingerInput finger = readFinger();
  painter_->FixedUpdate(finger, cameraRay({}));
}

PaintRay DrawOn3D_byPointComponent::sprayRay() {
  return [this]() -> std::optional<glm::vec2> {
    engine::GameObject* head = sprayHead.get();
    if (!head) {
      engine::logWarn("spray finger painter: the can has no spray head to spray from");
      return std::nullopt;
    }
    engine::Ray ray{head->transform().position(), {0, -1, 0}};
    // The mask has one bit per layer: 1u << 9 is 512, which admits layer 9 alone.
    auto hit = engine::PhysicsScene::of(world()).Raycast(ray, {kRayLength, 1u << kPaintLayer});
    if (!hit) return std::nullopt;
    return hit->textureCoord();
  };
}

void DrawOn3D_byPointComponent::update() {
  if (!painter_) return;
  FingerInput finger = readFinger();
  if (pressBeganOnSelf()) painter_->OnPress();
  painter_->Update(finger, sprayRay());
}

DrawOn3D_byPoint::Hooks byPointGameHooks() {
  DrawOn3D_byPoint::Hooks hooks;
  hooks.playClick = [] { playEffect(SoundEnum::Click, false); };
  hooks.playSprayLoop = [] { playEffect(SoundEnum::Spray, true); };
  hooks.pauseSprayLoop = pauseEffectLoop;
  // The state is fixed here, so the painter supplies only the id.
  hooks.reportRevocation = [](int id) { reportRevocation(StateSpray, id); };
  hooks.reportRecommendClick = reportRecommendClick;
  hooks.isShowRecommend = isShowRecommend;
  hooks.showCanColor = [](int i) {
    engine::logWarn("spray finger painter: no spray can to show colour {} on", i);
  };
  hooks.createCan = [] {
    engine::logWarn("spray finger painter: no spray-can template to create");
  };
  hooks.destroyCan = [] { engine::logWarn("spray finger painter: no spray can to destroy"); };
  return hooks;
}

}  // namespace game
