#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

// A row of drawn digits: one image object per digit of a number text.
class NumberLayout : public engine::Component {
 public:
  std::string dayCountPrefab;                      // editor: template of one digit image
  engine::Ref<engine::GameObject> dayCountParent;  // editor: the row
  std::vector<engine::Ref<engine::GameObject>> numberList;

  // Replaces the row by the digits of `dayCount` drawn from `daySprites` (ten pictures, by
  // digit). Characters that are not digits, or digits without a picture, are skipped and logged.
  void DayCountStart(std::string_view dayCount, const std::vector<engine::Sprite>& daySprites);
  void Clear();
};

}  // namespace game
