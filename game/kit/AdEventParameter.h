#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace game {

// Details of one ad event: which ad, and the code, message and tag it reported.
struct AdEventParameter {
  static constexpr int32_t kNoCode = -999;

  int32_t code = kNoCode;
  std::string msg;
  std::string tag;
  std::string adId;

  explicit AdEventParameter(std::string id, int32_t c = kNoCode, std::string m = {},
                            std::string t = {})
      : code(c), msg(std::move(m)), tag(std::move(t)), adId(std::move(id)) {}

  nlohmann::ordered_json toJson() const {
    nlohmann::ordered_json j = {{"adId", adId}};
    if (code != kNoCode) j["code"] = code;
    if (!msg.empty()) j["msg"] = msg;
    if (!tag.empty()) j["tag"] = tag;
    return j;
  }
};

}  // namespace game
