#pragma once

#include "engine/scene/Component.h"

namespace game {

// The liquid line on a case dipped into liquid: it rises while the case goes down into the liquid
// and stays where it got to when the case comes out.
class mobliePhoneCase : public engine::Component {
 public:
  static constexpr const char* kHeightProperty = "_height";
  float waterH = 0.16f;  // world height of the liquid surface
  float capsuleH = 0.05f;
  float cur_hright = -0.05f;

  void awake() override { cur_hright = -capsuleH; }
  void update() override;
};

}  // namespace game
