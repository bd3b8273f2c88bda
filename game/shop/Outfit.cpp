/*
 * Runs a decoration tile: OutfitStart fills it, a click selects it, and an unlocked tile is
 * equipped at once while a locked one waits for UnlockOnclick. Tiles talk through EventCenter,
 * where ChangeSelectOff clears the selection mark on the enabled tiles. The equipped choice lives
 * in GameController and is saved under a key per kind, both reached through the kindKeys table.
 */
#include "game/shop/Outfit.h"

#include "engine/platform/Log.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"
#include "game/shop/CoinGift.h"
#include "game/shop/ShowHide.h"

namespace game {
namespace {

struct KindKeys {
  int32_t GameController::*equipped;
  IntKey key;
  FashionMap FashionReadInfo::*map;
};

// The enum value is the array index, so the rows must stay in ChangeEnum order and a new kind
// needs its own row.
const KindKeys& kindKeys(ChangeEnum kind) {
  static const KindKeys keys[] = {
      {&GameController::TableClothId, SaveKeys::TableClothId,
       &FashionReadInfo::TableClothDictionary},
      {&GameController::DryerId, SaveKeys::DryerId, &FashionReadInfo::DryerDictionary},
      {&GameController::PenId, SaveKeys::PenId, &FashionReadInfo::PenDictionary},
  };
  return keys[static_cast<int>(kind)];
}

}  // namespace

int32_t& equippedPosition(ChangeEnum kind) {
  return GameController::Instance()->*kindKeys(kind).equipped;
}

FashionMap& fashionMap(ChangeEnum kind) {
  return FashionReadInfo::Instance()->*kindKeys(kind).map;
}

void Outfit::onEnable() {
  EventCenter::AddListener(EventType::ChangeSelectOff, life(),
                           CallBack<>::bind<&Outfit::OffSelect>(this));
}

void Outfit::onDisable() {
  EventCenter::RemoveListener(EventType::ChangeSelectOff,
                              CallBack<>::bind<&Outfit::OffSelect>(this));
}

// With index 1 and on true, only list[1] is shown; with on false all are hidden.
void Outfit::showOnly(std::vector<engine::Ref<engine::GameObject>>& list, int32_t index, bool on) {
  for (size_t i = 0; i < list.size(); ++i)
    setShown(list[i], on && static_cast<int32_t>(i) == index);
}

void Outfit::OutfitStart(int32_t id, bool isLock, int32_t level, const engine::Sprite& sprite,
                         int32_t price, ChangeEnum changeEnum) {
  CurId = id;
  IsLock = isLock;
  curLevel = level;
  Price = price;
  CurChangeEnum = changeEnum;
  if (coreImage) {
    coreImage->sprite = sprite;
    if (changeEnum != ChangeEnum::table) coreImage->transform().setLocalScale(glm::vec3(0.8f));
  }
  setShown(lockImage, isLock);
  showOnly(lockList, level, isLock);
  showOnly(coverList, level, true);
  if (coreButton) coreButton->onClick.addListener([this] { CoreOnclick(); }, life());
}

void Outfit::SetSelectImage(int32_t oneselfId) {
  setShown(selectImage, oneselfId == equippedPosition(CurChangeEnum));
}

void Outfit::CoreOnclick() {
  EventCenter::Broadcast(EventType::ChangeSelectID, CurId, static_cast<int32_t>(CurChangeEnum));
  // Reaches this tile too and clears its mark, so the mark is set after it.
  EventCenter::Broadcast(EventType::ChangeSelectOff);
  setShown(selectImage, true);
  if (!IsLock) SelectOnclick();
}

void Outfit::SelectOnclick() {
  const FashionRef* record = fashionMap(CurChangeEnum).find(CurId);
  if (!record) {
    engine::logError("Outfit: decoration {} is not in its kind's catalog", CurId);
    return;
  }
  // CurId is the catalog key, while the value equipped and saved is the record's OneselfId;
  // SetSelectImage compares against that same number.
  equippedPosition(CurChangeEnum) = (*record)->OneselfId;
  QXLocalStorage::setIntItem(kindKeys(CurChangeEnum).key.name, (*record)->OneselfId);
}

bool Outfit::UnlockOnclick() {
  const int32_t balance = GameController::Instance()->GoldCoinCount;
  // Both limits apply: with 900 coins a tile priced 300 is refused, and with 1200 coins so is one
  // priced 1500.
  if (!IsLock || balance < kMinBalance || balance < Price) return false;
  FashionReadInfo::Instance()->Unseal(CurId);
  IsLock = false;
  spendCoins(Price, "decoration");
  setShown(lockImage, false);
  showOnly(lockList, curLevel, false);
  SelectOnclick();
  return true;
}

void Outfit::OffSelect() {
  setShown(selectImage, false);
}

}  // namespace game
