#include "game/shop/RewardController.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "game/core/SaveKeys.h"
#include "game/core/SaveListClass.h"

namespace game {
namespace {

const std::vector<int32_t> kNone;

bool isMode(int32_t mode) {
  return mode >= 0 && mode < RewardController::kModeCount;
}

}  // namespace

void RewardController::Init() {
  GetGameMode();
}

const std::vector<int32_t>& RewardController::GameModeLock() const {
  return vip_ ? kNone : locked_;
}

bool RewardController::IsModeLocked(int32_t mode) const {
  return std::ranges::find(GameModeLock(), mode) != GameModeLock().end();
}

void RewardController::GetGameMode() {
  vip_ = false;
  std::vector<int32_t> saved = SaveListClass::GetList(GameModeLockKey, SaveKeys::GameModelock.def);
  // A mode number outside the six modes locks nothing; kept out so no caller indexes with it.
  const auto bad = std::ranges::remove_if(saved, [](int32_t m) { return !isMode(m); });
  if (!bad.empty()) {
    engine::logWarn("RewardController: {} saved mode lock(s) name no craft mode; ignored",
                    bad.size());
    saved.erase(bad.begin(), bad.end());
  }
  locked_ = std::move(saved);
}

void RewardController::AllTemporarily() {
  vip_ = true;
}

void RewardController::UnLockGameModel(int32_t id) {
  if (std::erase(locked_, id) == 0) engine::logInfo("RewardController: mode {} was not locked", id);
  save();
}

void RewardController::GameModelLockInit() {
  locked_ = {3, 4, 5};  // pattern, dyeing and liquid, as the saved key's default
  save();
}

void RewardController::save() const {
  SaveListClass::SaveList(locked_, GameModeLockKey);
}

}  // namespace game
