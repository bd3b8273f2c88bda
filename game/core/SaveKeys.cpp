/*
 * Builds save keys at run time by appending a decimal number to a fixed prefix or to a mode's
 * name.
 */
#include "game/core/SaveKeys.h"

namespace game::SaveKeys {

std::string IsOnePlayerKey(int32_t colorId) {
  return std::string(IsOnePlayer.name) + std::to_string(colorId);
}

std::string FirstPlayKey(GameEnum mode, int32_t modelKind) {
  const auto name = GameEnumName(mode);
  std::string key = name ? std::string(*name) : std::to_string(static_cast<int>(mode));
  return key + std::to_string(modelKind);
}

}  // namespace game::SaveKeys
