#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/SaveKeys.h"

namespace game {

// Single saved values over the process preference store. A missing key, or a key holding a value
// of another type, reads as the caller's default. Every write is committed before it returns.
class QXLocalStorage {
 public:
  QXLocalStorage() = delete;

  static int32_t getIntItem(std::string_view key, int32_t defaultValue);
  static void setIntItem(std::string_view key, int32_t value);
  static float getFloatItem(std::string_view key, float defaultValue);
  static void setFloatItem(std::string_view key, float value);
  static std::string getStringItem(std::string_view key, std::string_view defaultValue);
  static void setStringItem(std::string_view key, std::string_view value);

  // Reads with the default of the saved-key table.
  static int32_t getIntItem(const IntKey& key) { return getIntItem(key.name, key.def); }
  static float getFloatItem(const FloatKey& key) { return getFloatItem(key.name, key.def); }
  static std::string getStringItem(const TextKey& key) { return getStringItem(key.name, key.def); }
};

}  // namespace game
