#pragma once

#include <functional>
#include <memory>

#include "engine/image/Image.h"
#include "engine/scene/Transform.h"

namespace game {

// The watercolour pen dips when clicked and shows the chosen colour.
class WaterColorPenAni {
 public:
  using SetBaseMap = std::function<void(std::shared_ptr<const engine::Image>)>;  // "_BaseMap"

  WaterColorPenAni(engine::Transform& pen, SetBaseMap setBaseMap)
      : pen_(pen), setBaseMap_(std::move(setBaseMap)) {}

  // Event WaterColorPenClick: down by 0.05 over 0.5 s and back up.
  void OnWaterColorPenClick();
  void ChangeMaterial(std::shared_ptr<const engine::Image> texture);

 private:
  engine::Transform& pen_;
  SetBaseMap setBaseMap_;
};

}  // namespace game
