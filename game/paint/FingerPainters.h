#pragma once

#include <functional>

#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/paint/DrawOn3D.h"
#include "game/paint/DrawOn3D_byPoint.h"
#include "game/paint/DrawOn3D_paopao.h"
#include "game/paint/DrawTest.h"

namespace game {

// What every finger painter in a scene shares: the finger read from the input state (mouse button
// 0, bottom-left pixels), rays from the main camera, and the rule that a touch which begins over
// an interface element is not a paint touch until it is lifted.
class FingerPainterComponent : public engine::Component {
 public:
  static constexpr int kPaintLayer = 9;
  static constexpr float kRayLength = 1000;

  // Whether the pointer is over an on-screen control. Empty: the world's event system decides.
  std::function<bool()> pointerOverUI;

 protected:
  // The finger of this frame (or physics step).
  FingerInput readFinger();
  // The camera ray through the finger, as the painters take it.
  PaintRay cameraRay(engine::RayQuery query);
  // A press began this frame on this object's own collider (and not over an interface element).
  bool pressBeganOnSelf();

 private:
  bool overUI();
  bool ignoringPress_ = false;
};

// Binds one painter class to its component: the painter bound last is the class's Instance, and
// it is started with the component (or at once when bound to a started component).
template <class Painter>
class PainterComponent : public FingerPainterComponent {
 public:
  ~PainterComponent() override { forget(); }

  static Painter* Instance() { return instance_; }

  void Bind(Painter& painter) {
    if (instance_ && instance_ != &painter) {
      engine::logWarn("a second finger painter replaces the scene's Instance");
    }
    painter_ = &painter;
    instance_ = &painter;
    if (started_) painter.Start();
  }
  Painter* painter() const { return painter_; }

  void start() override {
    started_ = true;
    if (painter_) painter_->Start();
  }
  void onDestroy() override { forget(); }

 protected:
  Painter* painter_ = nullptr;

 private:
  void forget() {
    if (instance_ == painter_) instance_ = nullptr;
  }
  bool started_ = false;
  inline static Painter* instance_ = nullptr;
};

// Every frame: the camera ray through the finger, all layers, unlimited.
class DrawOn3DComponent : public PainterComponent<DrawOn3D> {
 public:
  void update() override;
};

// Every frame: the camera ray through the finger, layer 9, length 1000; a press on the model
// re-tints the brush.
class DrawTestComponent : public PainterComponent<DrawTest> {
 public:
  void update() override;
};

// Every physics step: the camera ray through the finger, all layers, unlimited.
class DrawOn3D_paopaoComponent : public PainterComponent<DrawOn3D_paopao> {
 public:
  void fixedUpdate() override;
};

// Every frame: a ray from the spray head straight down, layer 9, length 1000. The spray head is
// read where it is now, so the spray follows the can.
class DrawOn3D_byPointComponent : public PainterComponent<DrawOn3D_byPoint> {
 public:
  // The spray head of the can in use; set by whoever makes the can.
  engine::Ref<engine::GameObject> sprayHead;

  void update() override;

 private:
  PaintRay sprayRay();
};

// The painter's hooks wired to the game: "Click" and "Spray" through the effect player,
// Revocation and RecommendButtonClick to the scene's recommendation controller, IsShowRecommend
// from the game controller. A module that is not there is logged when a hook needs it. The can
// hooks (show a colour, create, destroy) only log; the scene that holds the can template replaces
// them.
DrawOn3D_byPoint::Hooks byPointGameHooks();

}  // namespace game
