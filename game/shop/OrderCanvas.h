#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
}

namespace game {

class PictureAnimation;

// The auction offer at the counter: accept plays the order as an auction piece, skip turns it
// into a normal order that is not offered again.
class OrderCanvas : public engine::Component {
 public:
  engine::Ref<engine::Button> acceptButton;       // content
  engine::Ref<engine::Button> skipButton;         // content
  engine::Ref<PictureAnimation> skeletonGraphic;  // content

  void start() override;
  void AcceptOnclick();
  void SkipOnclick();
  void PlaySoundTime();
  void HandleAnimationComplete();

 private:
  void close();

  bool answered_ = false;
  bool hammering_ = false;
};

}  // namespace game
