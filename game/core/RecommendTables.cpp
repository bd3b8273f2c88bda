/*
 * Keeps one replaceable function that supplies the recommendation tables, and calls it afresh on
 * each lookup.
 */
#include "game/core/RecommendTables.h"

namespace game {

std::function<RecommendTables*()>& recommendTablesSource() {
  static std::function<RecommendTables*()> source;
  return source;
}

RecommendTables* recommendTables() {
  return recommendTablesSource() ? recommendTablesSource()() : nullptr;
}

}  // namespace game
