#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace game {

// An animated picture played by animation name on one track, as the pages' skeletal pictures
// are: any name plays a bounce of the picture's scale, once or looping; clearing the track
// rests the picture at its own scale.
class PictureAnimation : public engine::Component {
 public:
  float period = 0.9f;      // seconds of one bounce
  float amplitude = 0.08f;  // part of the scale the bounce adds

  void Play(std::string_view animation, bool loop);
  void ClearTrack();
  // The animation on the track; empty when none plays.
  const std::string& current() const { return current_; }
  bool looping() const { return loop_; }

  void awake() override;
  void onDisable() override { ClearTrack(); }

 private:
  std::string current_;
  bool loop_ = false;
  glm::vec3 rest_{1.0f};
  engine::TweenPtr tween_;
};

}  // namespace game
