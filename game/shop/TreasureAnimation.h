#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Graphic.h"

namespace game {

// The treasure chest's picture: a preview of the next reward that wiggles once the bar is full.
class TreasureAnimation : public engine::Component {
 public:
  engine::Ref<engine::UiImage> image;  // editor; none: the image on this object
  float height = 0.0f;                 // the image's height when it starts

  void start() override;
  // Shows the reward controller's preview, sized to `height` with its aspect kept.
  void SetSprite();
  void AniStart();
  void AniStop();
  bool wiggling() const { return sequence_ != nullptr; }

 private:
  engine::SequencePtr sequence_;
};

}  // namespace game
