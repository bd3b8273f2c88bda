#pragma once

#include <optional>
#include <string_view>

namespace game {

// Craft modes; no value 0. The scene of mode n (1 to 6) has build index n.
enum GameEnum {
  SprayColorDesign = 1,
  Acryliccreation = 2,
  PopBubbles = 3,
  PatternColoring = 4,
  ColorfulDyeing = 5,
  liquidColoring = 6,
  Clean1 = 7,
  Clean2 = 8,
};

// The enumeration name, as the saved play counters spell it; nothing for an undefined value.
std::optional<std::string_view> GameEnumName(int value);

}  // namespace game
