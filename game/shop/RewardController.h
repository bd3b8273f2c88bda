#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Singleton.h"

namespace game {

// Rewards and unlocks for the whole process; so far the craft-mode locks. The saved list of
// locked modes is the one truth; a VIP order only hides it for that order, so no way out of a VIP
// order can save an emptied list.
class RewardController : public engine::MonoSingletonDontDestroy<RewardController> {
 public:
  static constexpr int kModeCount = 6;  // mode numbers 0 to 5: the craft modes 1 to 6, minus 1

  std::string GameModeLockKey = "GameModelock";

  // The locked modes in effect: none during a VIP order.
  const std::vector<int32_t>& GameModeLock() const;
  // The locked modes as saved.
  const std::vector<int32_t>& oldGameModeLock() const { return locked_; }
  bool IsModeLocked(int32_t mode) const;
  bool IsVipOrder() const { return vip_; }

  void Init() override;
  // Reads the saved locks and ends a VIP order's open modes (start, the settlement's exits).
  void GetGameMode();
  // Every mode open for the current VIP order only.
  void AllTemporarily();
  // Unlocks a mode for good and saves the true list, whatever the order.
  void UnLockGameModel(int32_t id);
  // Back to the first-run locks, saved.
  void GameModelLockInit();

 private:
  void save() const;

  std::vector<int32_t> locked_;
  bool vip_ = false;
};

}  // namespace game
