#include "game/core/SaveListClass.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/platform/JsonText.h"
#include "engine/platform/Log.h"
#include "game/core/QXLocalStorage.h"

namespace game {
namespace {

using nlohmann::json;

std::string toJson(const SaveListClass::SerializableList& value) {
  return json{{"list", value.list}}.dump();
}

bool isInt32(const json& v) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(hi);
  return v.is_number_integer() && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
}

// "a number", "an array": what an element is, without its text (which may be huge or deep).
std::string kindOf(const json& v) {
  const std::string_view name = v.type_name();
  const bool vowel = name.find_first_of("aeiou") == 0;
  return std::string(vowel ? "an " : "a ") + std::string(name);
}

// The "list" array of a saved-list text, or nothing with the reason in `why`.
std::optional<std::vector<int32_t>> parseList(std::string_view text, std::string& why) {
  engine::JsonRead read = engine::readJson(text);
  if (!read.ok()) {
    why = std::move(read.error);
    return std::nullopt;
  }
  const json& doc = read.value;
  if (!doc.is_object() || !doc.contains("list") || !doc.at("list").is_array()) {
    why = "no \"list\" array";
    return std::nullopt;
  }
  std::vector<int32_t> list;
  for (const json& item : doc.at("list")) {
    if (!isInt32(item)) {
      why = fmt::format("element {} is not an int32 ({})", list.size(), kindOf(item));
      return std::nullopt;
    }
    list.push_back(static_cast<int32_t>(item.get<int64_t>()));
  }
  return list;
}

// An empty text is an empty list; anything else must be a saved list.
std::optional<std::vector<int32_t>> readText(std::string_view text, std::string& why) {
  if (text.empty()) return std::vector<int32_t>{};
  return parseList(text, why);
}

}  // namespace

void SaveListClass::SaveInt(std::string_view saveName, int32_t saveValue) {
  QXLocalStorage::setIntItem(saveName, saveValue);
}

int32_t SaveListClass::GetInt(std::string_view saveName, int32_t defaultInt) {
  return QXLocalStorage::getIntItem(saveName, defaultInt);
}

void SaveListClass::SaveList(const std::vector<int32_t>& idList, std::string_view enumName) {
  QXLocalStorage::setStringItem(enumName, toJson(SerializableList{idList}));
}

std::string SaveListClass::UnreadableKey(std::string_view enumName) {
  return std::string(enumName) + ".unreadable";
}

std::vector<int32_t> SaveListClass::GetList(std::string_view enumName,
                                            std::string_view defaultJson) {
  const std::string text = QXLocalStorage::getStringItem(enumName, defaultJson);
  std::string why;
  if (auto list = readText(text, why)) return *list;
  // The next save of the list replaces the text; the side key keeps what the player had.
  const std::string side = UnreadableKey(enumName);
  if (QXLocalStorage::getStringItem(side, "") != text) QXLocalStorage::setStringItem(side, text);
  engine::logWarn(
      "saved list \"{}\" is unreadable ({}): its text is kept under \"{}\", using the default",
      enumName, why, side);
  if (auto list = readText(defaultJson, why)) return *list;
  engine::logError("default of saved list \"{}\" is unreadable ({}): using an empty list", enumName,
                   why);
  return {};
}

}  // namespace game
