#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace game {

// One level report; `time` is when it was made, in UTC milliseconds.
struct EventLevelInfo {
  std::string levelStatus;  // a LevelStatus word
  int64_t time = 0;
  int32_t levelID = 0;

  nlohmann::ordered_json toJson() const {
    static constexpr std::pair<std::string_view, int> kStatus[] = {
        {"start", 1}, {"complete", 2}, {"fail", 3}, {"skip", 4}};
    nlohmann::ordered_json j = {{"level_id", levelID}};
    for (const auto& [word, number] : kStatus)
      if (levelStatus == word) j["status"] = number;
    j["time"] = time;
    return j;
  }
};

}  // namespace game
