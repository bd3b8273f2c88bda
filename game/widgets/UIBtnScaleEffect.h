#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace game {

// A linear change of a uniform scale whose clock advances by the physics step once per frame,
// so that it ends exactly on its target.
class SteppedScale {
 public:
  void start(float from, float to, float duration);
  void stop() { running_ = false; }
  // Advances one frame and returns the scale; nothing when no change runs.
  std::optional<float> step(float dt);
  bool running() const { return running_; }

 private:
  float from_ = 1.0f, to_ = 1.0f, duration_ = 0.0f, t_ = 0.0f;
  bool running_ = false;
};

// A button that shrinks while pressed and grows back when released.
class UIBtnScaleEffect : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
 public:
  float _downScale = 0.85f;
  float _downDuration = 0.2f;
  float _upDuration = 0.15f;

  void awake() override;
  void update() override;
  void onDisable() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 private:
  glm::vec3 remembered_{1.0f};
  SteppedScale change_;
};

}  // namespace game
