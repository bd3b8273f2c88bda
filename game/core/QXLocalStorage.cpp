/*
 * Passes typed reads and writes to the process-wide preference store. Reads hand the caller's
 * default on to the store, while each setter stores its value and then flushes.
 */
#include "game/core/QXLocalStorage.h"

#include "engine/platform/PreferenceStore.h"

namespace game {

int32_t QXLocalStorage::getIntItem(std::string_view key, int32_t defaultValue) {
  return engine::prefs().getInt(key, defaultValue);
}

void QXLocalStorage::setIntItem(std::string_view key, int32_t value) {
  engine::prefs().setInt(key, value);
  // The flush belongs to this one write, so saving five values through these setters commits five
  // times.
  engine::prefs().flush();
}

float QXLocalStorage::getFloatItem(std::string_view key, float defaultValue) {
  return engine::prefs().getFloat(key, defaultValue);
}

void QXLocalStorage::setFloatItem(std::string_view key, float value) {
  engine::prefs().setFloat(key, value);
  engine::prefs().flush();
}

std::string QXLocalStorage::getStringItem(std::string_view key, std::string_view defaultValue) {
  return engine::prefs().getString(key, defaultValue);
}

void QXLocalStorage::setStringItem(std::string_view key, std::string_view value) {
  engine::prefs().setString(key, value);
  engine::prefs().flush();
}

}  // namespace game
