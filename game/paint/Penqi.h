#pragma once

#include <functional>
#include <memory>

#include "engine/image/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/content/ReadInfo.h"
#include "game/paint/DaojuBase.h"
#include "game/paint/PaintSurface.h"

namespace game {

// The spray can: follows the finger, wiggles when left alone and shows the selected colour.
class Penqi : public DaojuBase {
 public:
  static constexpr float kWiggleEvery = 3.0f;
  static constexpr float kTimerAfterMove = 2.0f;  // the next wiggle comes 1 s after a move

  // The can's look, bound by the scene to its tweens, particles and materials; any may be empty.
  struct Effects {
    // Punch rotation of the body by (0, 20, 0) degrees over 1.5 s, 4 vibrations, elasticity 1,
    // linear ease.
    std::function<void()> playWiggle;
    std::function<void()> stopWiggle;
    std::function<void()> playEffects;  // spray and mist
    // Hides the skeletal spray animation and stops both particle effects.
    std::function<void()> stopEffects;
    std::function<void(std::shared_ptr<const engine::Image>)> setLabel;  // "_BaseMap"
    std::function<void(Rgba)> tintSkeleton;
    std::function<void(Rgba, Rgba)> setSprayColors;  // random start colour between the two
    std::function<void(Rgba)> setMistColor;
  };

  Penqi(std::function<bool()> pointerOverUI, const PaintColorMap* sprayColors, Effects effects,
        bool hasSkeleton);

  void Update(const PropFrame& frame);
  // A release on the can's own collider.
  void OnReleaseOnCan();
  void SetColor(int index);

  glm::vec3 bodyRotation{0.0f};  // Euler degrees of the visible body
  glm::vec3 daoju_ori_EurlarAngle{0.0f};
  float timer = 0;
  bool isMouseDown = false;
  bool isMove = true;
  bool shown = true;

 private:
  const PaintColorMap* sprayColors_;
  Effects fx_;
  bool hasSkeleton_;
};

// The colour shifted in hue by `shift` (wrapping at 1), same saturation and value, alpha 1.
Rgba shiftHue(const Rgba& colour, float shift);

}  // namespace game

namespace game {

// The spray can in a scene: feeds the can the pointer of each frame through the main camera and
// puts its object where the can is. The body (the can's visible part) takes the idle wiggle.
class PenqiComponent : public engine::Component {
 public:
  // Takes the can's position from this object and the camera's height as its depth.
  void Bind(Penqi& can, engine::Transform& body);
  void update() override;
  void onEnable() override;

  // The wiggle and its stop as tweens of the body, for Penqi::Effects.
  static std::function<void()> wiggleOf(engine::Transform& body);
  static std::function<void()> stopWiggleOf(engine::Transform& body);

 private:
  Penqi* can_ = nullptr;
  engine::Transform* body_ = nullptr;
  glm::vec3 placed_{0.0f};  // the can's position last put on the object
};

}  // namespace game
