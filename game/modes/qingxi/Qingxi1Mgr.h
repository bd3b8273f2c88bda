#pragma once

#include "game/modes/ModeManagerBase.h"

namespace game {

// The cleaning scene "qingxi1": the dirty case is wiped and presented; there is nothing to craft
// after the wipe, so a clean-then-craft order ends there too.
class Qingxi1Mgr : public ModeManagerBase {
 public:
  Qingxi1Mgr();

 protected:
  void startMainSteps() override { presentThenEnd(); }
};

}  // namespace game
