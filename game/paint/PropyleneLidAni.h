#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/scene/Transform.h"
#include "engine/tween/Sequence.h"
#include "game/content/ReadInfo.h"

namespace game {

// The lid of an acrylic paint pot: shows the chosen colour and slides to its place by model kind,
// then hands the pen over.
class PropyleneLidAni {
 public:
  using SetBaseMap = std::function<void(std::shared_ptr<const engine::Image>)>;  // "_BaseMap"

  PropyleneLidAni(engine::Transform& lid, const PaintColorMap* acrylicColors, SetBaseMap setBaseMap)
      : lid_(lid), colors_(acrylicColors), setBaseMap_(std::move(setBaseMap)) {}

  // The lid's target for a model kind (0 phone case, 1 flat case, 2 handle).
  static glm::vec3 TargetFor(int modeIndex);
  // The lid to its target over 1 s, then the pen to penTarget over 1 s, detached from its parent
  // when it arrives.
  std::shared_ptr<engine::Sequence> MoveIn(int index, int modeIndex, engine::Transform& pen,
                                           const glm::vec3& penTarget);

  glm::vec3 targetPosition{1.661f, 1.4124f, 2.3162f};

 private:
  engine::Transform& lid_;
  const PaintColorMap* colors_;
  SetBaseMap setBaseMap_;
};

}  // namespace game
