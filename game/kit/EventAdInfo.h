/*
 * Holds one queued ad event and turns it into JSON, with the enums as numbers and the ad details
 * only when given.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "game/kit/AdEventParameter.h"
#include "game/kit/VjAdType.h"

namespace game {

// One queued ad event; `time` is when it was recorded, in UTC milliseconds.
struct EventAdInfo {
  VjAdType adType = VjAdType::BANNER;
  VjAdStatus adStatus = VjAdStatus::REQUEST;
  std::optional<AdEventParameter> adEventParameter;
  int64_t time = 0;

  nlohmann::ordered_json toJson() const {
    nlohmann::ordered_json j = {{"ad_type", static_cast<int32_t>(adType)},
                                {"ad_status", static_cast<int32_t>(adStatus)}};
    // A set id goes out twice: here, and as "adId" inside ad_info, which holds it even when empty.
    if (adEventParameter && !adEventParameter->adId.empty()) j["ad_id"] = adEventParameter->adId;
    if (adEventParameter) j["ad_info"] = adEventParameter->toJson();
    j["time"] = time;
    return j;
  }
};

}  // namespace game
