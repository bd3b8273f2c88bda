#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}

namespace game {

// Reveals a speech bubble's text by shrinking its cover rectangles one after the other, paced by
// the length of the voice line.
class Dissolve : public engine::Component {
 public:
  float duration = 1.0f;                                           // seconds per rectangle
  std::vector<engine::Ref<engine::RectTransform>> rectTransforms;  // content
  int curIndex = 0;
  float Duration = 0.0f;  // the voice line's length, 0 until set

  void onEnable() override;
  void update() override;

 private:
  void next();

  std::vector<float> widths_;
  float baseDuration_ = 1.0f;
  bool pending_ = false;
  engine::TweenPtr tween_;
};

}  // namespace game
