#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class UiImage;
}

namespace game {

class PictureAnimation;

// One emoji bubble of a pleased customer: it pops out, then drifts until it is tapped.
class ExpressionAni : public engine::Component {
 public:
  float amplitude = 10.0f;
  float amplitude2 = 20.0f;
  engine::Ref<PictureAnimation> skeletonGraphic;  // content: the tap animation, hidden
  engine::Ref<engine::UiImage> image;             // content: the bubble's picture

  void onEnable() override;
  void InitAni();
  void MoveAni();
  // Plays the tap animation once and hides it when it ends; its length in seconds.
  float ShowSkeletonGraphic();

 private:
  glm::vec3 home_{0.0f};
  bool homed_ = false;
  engine::TweenPtr drift_;
};

}  // namespace game
