#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/scene/Transform.h"
#include "engine/tween/ValueTween.h"
#include "game/paint/PaintSurface.h"

namespace game {

// The syringe's needle pumps back and forth while it paints.
class SyringeAni {
 public:
  SyringeAni(engine::Transform& needle, std::function<void(Rgba)> setBarrelColor)
      : needle_(needle), setBarrelColor_(std::move(setBarrelColor)) {}

  // Remembers where the needle rests.
  void Start() { oriPos = needle_.localPosition(); }
  // The needle to targetPos over 1 s and back, endlessly, linear; only on an active syringe.
  void Play(bool active);
  // The needle back at rest.
  void Stop();
  void SetColor(const Rgba& color);

  glm::vec3 targetPos{0.0f}, oriPos{0.0f};
  bool IsStart = false;

 private:
  engine::Transform& needle_;
  std::function<void(Rgba)> setBarrelColor_;
  std::shared_ptr<engine::Vec3Tween> tweener_;
};

}  // namespace game
