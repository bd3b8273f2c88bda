#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/content/CatalogMap.h"
#include "game/shop/Outfit.h"

namespace game {

// The shop-decoration page: a tab per kind, tiles that equip when unlocked, and the random
// purchase that spins over the locked tiles the balance can pay for and buys the last one.
class ChangeCanvas : public engine::Component {
 public:
  static constexpr int32_t kGratisCoins = 999;
  static constexpr int kStepTenths = 3, kSpinTenths = 20, kHopTenths = 5;

  struct Tab {
    engine::Ref<engine::Button> button;                  // editor
    engine::Ref<engine::GameObject> cover, image, core;  // editor: the open tab's look
  };

  engine::Ref<engine::Button> offButton, randomButton, gratisButton;  // editor
  engine::Ref<engine::Text> priceText, gratisText;                    // editor
  Tab tableTab, dryerTab, penTab;                                     // editor
  std::string changePrefab;                                           // editor: an Outfit
  engine::Ref<engine::GameObject> changeParent;                       // editor
  std::vector<engine::Ref<engine::GameObject>> changeList;
  CatalogMap<engine::Ref<Outfit>> outfitDictionary;
  ChangeEnum curChangeEnum = ChangeEnum::table;
  std::vector<int32_t> unLockList, lockList;
  int32_t curSelectId = -1;

  void start() override;
  void onEnable() override;
  void onDisable() override;

  void ChangePrefabStart();
  void GreatePrefab(const FashionMap& map, const std::vector<int32_t>& unlocked);
  void GetSelectID(int32_t id, int32_t kind);
  void TableOnclick() { openTab(ChangeEnum::table); }
  void DyerOnclick() { openTab(ChangeEnum::dryer); }
  void PenOnclick() { openTab(ChangeEnum::pen); }
  void RandomOnclick();
  void GratisOnclick();
  void OffOnclick();

  bool spinning() const { return spinning_; }
  // How many times the spin hops over n locked tiles before it settles.
  static int SpinHops(int lockedTiles);

 private:
  Tab& tab(ChangeEnum kind);
  void openTab(ChangeEnum kind);
  void showEquippedPrice();
  std::vector<int32_t> affordable() const;
  int32_t GetIndex(const std::vector<int32_t>& choices);
  void hop(std::vector<int32_t> choices, int left, int tenths);
  void settle(std::vector<int32_t> choices);

  bool spinning_ = false;
};

}  // namespace game
