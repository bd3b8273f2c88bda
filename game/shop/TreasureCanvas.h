#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace game {

class PictureAnimation;

// One egg of the egg page: breaks open on a hammer blow and shows its prize.
class EggUI : public engine::Component {
 public:
  static constexpr float kPrizeDelay = 0.5f;

  engine::Ref<engine::GameObject> backImage;      // editor: the whole egg
  engine::Ref<engine::GameObject> core;           // editor: the prize view
  engine::Ref<engine::UiImage> coreImage;         // editor
  engine::Ref<engine::Text> moneyText;            // editor
  engine::Ref<PictureAnimation> skeletonGraphic;  // editor: the breaking animation
  engine::Ref<engine::Button> button;             // editor: the egg's own button
  engine::Sprite incomingSprite;
  int32_t incomingMoney = -1;
  bool broken = false;

  void PlayAnimation(const engine::Sprite& sprite, int32_t money);
  void EggStart(const engine::Sprite& sprite, int32_t money);
  // The prize picture's shown size for a picture of `size` units.
  static glm::vec2 PrizeSize(glm::vec2 size);
};

// The egg page: nine eggs, one hammer each; three more hammers once per page for a video.
class TreasureCanvas : public engine::Component {
 public:
  static constexpr int kEggs = 9, kHammers = 3, kCategories = 9;
  static constexpr int32_t kMinCoins = 100, kMaxCoins = 250;  // drawn in [min, max)
  static constexpr float kLeaveDelay = 3.0f;

  std::string eggPrefab;                                    // editor: an EggUI
  engine::Ref<engine::GameObject> eggParent;                // editor
  std::vector<engine::Ref<engine::GameObject>> hammerList;  // editor: 3 hammer icons
  engine::Ref<engine::GameObject> hammerHide, buttonShow;   // editor
  engine::Ref<engine::Button> ObtainButton, abandonButton;  // editor
  engine::Sprite testSprite;                                // editor: the coin picture
  std::vector<engine::Ref<EggUI>> eggList;
  bool isAD = false;

  // The picture of the first locked item from category `c` on, nothing when every pool is
  // empty; the reward search, which this page only looks at.
  static std::function<std::optional<engine::Sprite>(int32_t category)>& itemPicture();

  void start() override;

  void EggOnclick(int index);
  void ShowHammer();
  void HammerOk(bool on);
  void ObtainButtonClick();
  void AbandonButtonClick();

 private:
  bool leaving_ = false;
};

}  // namespace game
