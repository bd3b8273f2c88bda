#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace game {

// An endless whole turn about y every 2 s; StopAni brings the object round to face the front.
class RotationAni : public engine::Component {
 public:
  engine::TweenPtr myTweener;

  void StopAni();
  void start() override;
};

}  // namespace game
