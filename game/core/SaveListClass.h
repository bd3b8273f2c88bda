#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/SaveKeys.h"

namespace game {

// Lists of int32 saved as the compact JSON text {"list":[...]} under one key.
class SaveListClass {
 public:
  SaveListClass() = delete;

  // The record that is serialised.
  struct SerializableList {
    std::vector<int32_t> list;
  };

  static constexpr std::string_view IsFinishAuction = SaveKeys::IsFinishAuction.name;
  static constexpr std::string_view IsOnePlayer = SaveKeys::IsOnePlayer.name;

  static void SaveInt(std::string_view saveName, int32_t saveValue);
  static int32_t GetInt(std::string_view saveName, int32_t defaultInt);

  static void SaveList(const std::vector<int32_t>& idList, std::string_view enumName);
  // The saved list, else the list of defaultJson ("" is an empty list). A text that is not a saved
  // list of int32 numbers is logged, kept under UnreadableKey, and read as the default.
  static std::vector<int32_t> GetList(std::string_view enumName, std::string_view defaultJson);
  static std::vector<int32_t> GetList(const ListKey& key) { return GetList(key.name, key.def); }
  // Where the last unreadable text of a saved list is kept ("UnLockPenList.unreadable").
  static std::string UnreadableKey(std::string_view enumName);
};

}  // namespace game
