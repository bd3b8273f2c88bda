#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/shop/ChangeEnum.h"

namespace game {

// One decoration tile of the shop-decoration page.
class Outfit : public engine::Component {
 public:
  static constexpr int32_t kMinBalance = 1000;  // what a purchase asks the balance to hold

  engine::Ref<engine::Button> coreButton;                  // editor
  engine::Ref<engine::UiImage> coreImage;                  // editor
  std::vector<engine::Ref<engine::GameObject>> coverList;  // editor: frame per price level
  std::vector<engine::Ref<engine::GameObject>> lockList;   // editor: lock badge per price level
  engine::Ref<engine::GameObject> lockImage;               // editor
  engine::Ref<engine::GameObject> selectImage;             // editor
  bool IsLock = true;
  ChangeEnum CurChangeEnum = ChangeEnum::table;
  int32_t CurId = 0;
  int32_t Price = 0;
  int32_t curLevel = 0;

  void onEnable() override;
  void onDisable() override;

  void OutfitStart(int32_t id, bool isLock, int32_t level, const engine::Sprite& sprite,
                   int32_t price, ChangeEnum changeEnum);
  void SetSelectImage(int32_t oneselfId);
  void CoreOnclick();
  void SelectOnclick();
  // Buys the tile: unlocked in the catalog and saved, its price taken off the balance, equipped.
  bool UnlockOnclick();
  void OffSelect();

 private:
  static void showOnly(std::vector<engine::Ref<engine::GameObject>>& list, int32_t index, bool on);
};

}  // namespace game
