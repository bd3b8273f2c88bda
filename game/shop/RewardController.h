#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/image/Sprite.h"
#include "engine/scene/Singleton.h"

namespace game {

// Rewards and unlocks for the whole process. The saved list of locked modes is the one truth; a
// VIP order only hides it for that order, so no way out of a VIP order can save an emptied list.
// The next treasure reward is drawn one ahead (a kind and a category, saved under
// "oldValueList") so the chest's preview and the grant agree across restarts. Item and model
// unlocks go through their catalogs, which save them at once.
class RewardController : public engine::MonoSingletonDontDestroy<RewardController> {
 public:
  static constexpr int kModeCount = 6;  // mode numbers 0 to 5: the craft modes 1 to 6, minus 1

  static constexpr int kCategoryCount = 9;  // 0 handle cores, 1..8 the colour catalog's kinds
  static constexpr int kKindItem = 1, kKindModel = 2;

  // What a draw names: a craft mode, a catalog item, a blank model, or coins when nothing is left.
  struct Reward {
    enum class Kind { Mode, Item, Model, Coins };
    Kind kind = Kind::Coins;
    int32_t category = -1;  // items: 0..8; models: the model kind
    int32_t id = -1;
    engine::Sprite sprite;
  };

  std::string GameModeLockKey = "GameModelock";
  std::vector<engine::Sprite> GameModeUITextures;  // by mode number
  engine::Sprite coinSprite;
  engine::Sprite CurRewardSprite;  // the chest's preview
  bool IsCoin = false;             // the last draw found nothing locked
  std::array<int32_t, 3> oldValueList{-1, -1, -1};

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
  // Marks a spray colour unlocked in the colour catalog, saved.
  void UnLockSprayColor(int32_t id);

  // The pending draw, made now when there is none: with isUnlock it also unlocks what it names.
  // A locked mode is previewed first and never unlocked here (the reward page does that).
  Reward GetRewardSprite(bool isUnlock);
  // Forgets the granted draw and draws (and saves) the next one.
  void SetOriginalValue();
  // The first locked item of the first non-empty category from `randomType` on, wrapping round.
  std::optional<Reward> RandomlyReward(int32_t randomType, bool isUnLock);
  // The first locked phone case, else flat case (randomType 0; 1 starts at the flat cases).
  std::optional<Reward> RandomlyRewardModel(int32_t randomType, bool isUnlock);

 private:
  void save() const;
  void loadPictures();
  void readPending();
  std::optional<Reward> takeFromCategory(int32_t category, bool unlock);

  std::vector<std::shared_ptr<const engine::Image>> pictures_;

  std::vector<int32_t> locked_;
  bool vip_ = false;
};

}  // namespace game
