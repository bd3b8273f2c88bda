#pragma once

#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// One dirt piece of the second cleaning scene: hit by the water gun it flies off and is gone.
class dirty_item : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> ren;  // content
  glm::vec4 m_color{1.0f};                // content
  float rangeX = 0.2f, rangeY = 0.2f;
  bool animating = false;

  void start() override;
  // Sends the piece flying; false when it is already on its way.
  bool BeClear();
};

}  // namespace game
