#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

// One flying coin: it bursts out of its source, then flies into the counter and reports its
// arrival. Interface coins fly between the screen points of their elements; coins without an
// interface element fly in world space.
class FlyControl : public engine::Component {
 public:
  static constexpr float kBurstTime = 0.3f, kFlightTime = 0.6f, kFadeDelay = 0.3f, kFadeTime = 0.3f,
                         kArrival = 0.61f;

  glm::vec3 endpos{0.0f}, startpos{0.0f}, vec1{0.0f}, vec2{0.0f};
  bool isAuction = false;                // editor: a coin of the auction scene
  bool isMiddle = false;                 // editor: flies inside one world space
  engine::Ref<engine::GameObject> coin;  // editor: the moving picture
  std::function<void()> onArrive;        // set by the burst that made the coin

  void FlyCoinOne();
  // Flies home; the burst credits the coin through onArrive when it lands.
  void FlyCoinTwo(engine::GameObject* targetPos);

 private:
  // The local position of `coin` that puts it on the target.
  glm::vec3 localTarget(engine::GameObject& target) const;
};

}  // namespace game
