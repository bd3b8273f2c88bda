#pragma once

#include "engine/scene/Component.h"

namespace game {

// The plain speech bubble: says the line of the model kind each time it is shown.
class DefaultFont : public engine::Component {
 public:
  void onEnable() override;
};

}  // namespace game
