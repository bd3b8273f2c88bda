#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace game {

// Page buttons that go straight to a scene by build index, returning later to the same order.
class LoadScene : public engine::Component {
 public:
  void LoadSceneByIndex(int32_t index);
};

}  // namespace game
