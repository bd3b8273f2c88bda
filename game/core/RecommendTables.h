#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "game/core/Recommend.h"
#include "game/core/RecommendDisplay.h"
#include "game/core/StateEnum.h"

namespace game {

// Per step: the recommendation, or nothing for a step without one.
using StateRecommendMap = std::map<StateEnum, std::optional<RecommendDisplay>>;

// The recommendations drawn for the coming level. The colour catalog holds and fills them (it
// knows the items); the recommendation controller of the craft scene reads them.
struct RecommendTables {
  std::map<int32_t, Recommend> RecommendDic;  // by level number
  StateRecommendMap StateDic;                 // drawn for later plays
  StateRecommendMap StateFirstDic;            // first item of each category, for first plays
};

// Filled by the catalog when it starts. Empty, or giving nullptr: no tables, no recommendations.
std::function<RecommendTables*()>& recommendTablesSource();
// The catalog's tables, or nullptr.
RecommendTables* recommendTables();

}  // namespace game
