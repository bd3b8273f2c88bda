#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// The peelable stencil film: dragging sideways turns its shader angle ("_angle", 0 flat to 3.14
// peeled); past 1.8 it peels off by itself. Let go over a finished layer, it asks for the next
// film.
class Tiezhi_Drag : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IDragHandler,
                    public engine::IPointerUpHandler {
 public:
  static constexpr float kPeeled = 3.14f;
  static constexpr float kPeelsAt = 1.8f;
  static constexpr float kAside = 0.55f;  // local x of a film pulled off the case

  engine::Ref<engine::MeshRenderer> tiezhiMat;  // editor: the film's renderer
  float angle = kPeeled;
  float speed = 2.0f;
  float screenX = 0.0f;
  float lastX = 0.0f, curX = 0.0f;
  bool canDrag = false;
  bool dragOver = false;

  // Set by the template controller: the layer is finished and may be left, and moving on.
  std::function<bool()> layerDone;
  std::function<void()> nextFilm;

  // The angle after a drag of dx pixels on a screen `screenX` wide, kept within 0..3.14; a screen
  // of no width turns nothing.
  static float Dragged(float angle, float dx, float screenX, float speed);

  void start() override;
  void update() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  void InAni();
  void OutAni();

 private:
  void showAngle();
  void tweenAngle(float to, float duration, float delay);
  void moveX(float to, float duration, float delay);

  bool pressed_ = false;  // the press began on the film while it could be peeled
};

}  // namespace game
