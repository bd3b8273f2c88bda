#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/shop/PictureAnimation.h"
#include "game/shop/RewardController.h"

namespace game {

// The reward page (7), opened from the full treasure chest: grants the pending reward, shows what
// was granted, draws the next one and tells the chest's preview. The grant comes first, so the
// page never shows an item that was not given, and pays coins when the grant came back as coins.
class RewardCanvas : public engine::Component {
 public:
  static constexpr int kVipView = 0, kModeView = 1, kItemView = 2;
  static constexpr int32_t kCoins = 100, kVipCoins = 200;

  engine::Ref<engine::Button> okButton;                         // editor
  engine::Ref<engine::Text> nameTMPText;                        // editor
  std::array<engine::Ref<engine::GameObject>, 3> rewardList;    // editor: the three views
  std::array<engine::Ref<engine::UiImage>, 3> rewardImageList;  // editor
  engine::Ref<engine::Text> gameModeNameText;                   // editor: the mode's name
  engine::Sprite testSprite;                                    // editor: the coin picture
  engine::Ref<PictureAnimation> skeletonGraphicFireworks;       // editor
  engine::Ref<PictureAnimation> fireworksGraphic;               // editor

  void start() override;
  void GetRandomlyReward();
  void OkOnclick();

  // What the page shows for a grant, by kind.
  static std::string RewardName(const RewardController::Reward& reward);
  // The picture's factor in the item views: 1 at exactly 128 wide, 0.3 beyond 400, else 0.6.
  static float ImageFactor(int width, int height);
  int shownView() const { return view_; }

 private:
  void GameModeReward();
  void RewardCanvasStart(const std::string& itemName, const engine::Sprite& sprite, int typeIndex);
  void payCoins(int32_t amount);

  bool granted_ = false, closing_ = false;
  int view_ = -1;
};

}  // namespace game
