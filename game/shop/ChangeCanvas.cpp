/*
 * Shows one kind of decoration at a time and sells locked ones by a random spin. Opening a tab
 * sets curChangeEnum, rebuilds the tiles with their lists, and then selects the equipped item to
 * show its price. RandomOnclick fixes the affordable choices, hop highlights one of them at a
 * time, and settle draws once more and buys that one. While spinning_ is set, changing tabs,
 * closing the page, asking for coins and starting another spin are refused, because the running
 * timers still need the current tiles and lists.
 */
#include "game/shop/ChangeCanvas.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/World.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/UIController.h"
#include "game/shop/CoinGift.h"
#include "game/shop/GoldCoinController.h"
#include "game/shop/RewardedVideo.h"
#include "game/shop/ShopSound.h"
#include "game/shop/ShowHide.h"

namespace game {
namespace {

const std::vector<int32_t>& unlockedList(ChangeEnum kind) {
  FashionReadInfo* info = FashionReadInfo::Instance();
  // The array is indexed by the enum value, so its order must stay table, dryer, pen; tab()
  // depends on the same order.
  const std::vector<int32_t>* lists[] = {&info->TableList, &info->DryerList, &info->PenList};
  return *lists[static_cast<int>(kind)];
}

}  // namespace

int ChangeCanvas::SpinHops(int lockedTiles) {
  // t = 0, 0.3, 0.6, ... while t <= n / 3, counted in tenths so that no float sum decides.
  int hops = 0;
  // Three locked tiles give steps 0, 3, 6 and 9, so 4 hops; ten give 12. With nine, step 30 meets
  // the limit exactly (90 <= 90) and counts, which a sum of 0.3 steps in floats could miss. Even
  // zero tiles give one hop.
  for (int tenths = 0; tenths * 3 <= lockedTiles * 10; tenths += kStepTenths) ++hops;
  return hops;
}

void ChangeCanvas::start() {
  GoldCoinController::Instance()->Hid();
  if (offButton) offButton->onClick.addListener([this] { OffOnclick(); }, life());
  if (tableTab.button) tableTab.button->onClick.addListener([this] { TableOnclick(); }, life());
  if (dryerTab.button) dryerTab.button->onClick.addListener([this] { DyerOnclick(); }, life());
  if (penTab.button) penTab.button->onClick.addListener([this] { PenOnclick(); }, life());
  if (randomButton) randomButton->onClick.addListener([this] { RandomOnclick(); }, life());
  if (gratisButton) gratisButton->onClick.addListener([this] { GratisOnclick(); }, life());
  if (gratisText) gratisText->text = "+" + std::to_string(kGratisCoins);
  // The first tab is set up by hand instead of through openTab, which would play a click and
  // return early if the table cover were already showing.
  curChangeEnum = ChangeEnum::table;
  for (ChangeEnum kind : {ChangeEnum::dryer, ChangeEnum::pen}) {
    setShown(tab(kind).cover, false);
    setShown(tab(kind).core, false);
  }
  setShown(tableTab.cover, true);
  setShown(tableTab.core, true);
  ChangePrefabStart();
  showEquippedPrice();
}

void ChangeCanvas::onEnable() {
  EventCenter::AddListener(EventType::ChangeSelectID, life(),
                           CallBack<int32_t, int32_t>::bind<&ChangeCanvas::GetSelectID>(this));
}

void ChangeCanvas::onDisable() {
  EventCenter::RemoveListener(EventType::ChangeSelectID,
                              CallBack<int32_t, int32_t>::bind<&ChangeCanvas::GetSelectID>(this));
}

ChangeCanvas::Tab& ChangeCanvas::tab(ChangeEnum kind) {
  Tab* tabs[] = {&tableTab, &dryerTab, &penTab};
  return *tabs[static_cast<int>(kind)];
}

void ChangeCanvas::ChangePrefabStart() {
  for (auto& tile : changeList)
    if (tile) world().Destroy(tile.get());
  changeList.clear();
  outfitDictionary.clear();
  // This is a copy taken when the tab is built. lockList is worked out again from it in
  // GreatePrefab, so curChangeEnum has to be set before this method is called.
  unLockList = unlockedList(curChangeEnum);
  GreatePrefab(fashionMap(curChangeEnum), unLockList);
}

void ChangeCanvas::GreatePrefab(const FashionMap& map, const std::vector<int32_t>& unlocked) {
  lockList.clear();
  for (const auto& [id, record] : map) {
    engine::GameObject* o =
        changePrefab.empty()
            ? nullptr
            : world().Instantiate(changePrefab,
                                  changeParent ? &changeParent->transform() : nullptr);
    auto* tile = o ? o->GetComponent<Outfit>() : nullptr;
    const bool locked = std::ranges::find(unlocked, id) == unlocked.end();
    // The id is recorded before the tile is checked, so lockList follows the catalog even when a
    // tile cannot be made.
    if (locked) lockList.push_back(id);
    if (!tile) {
      if (o) world().Destroy(o);
      continue;
    }
    tile->OutfitStart(id, locked, record->Level, record->UISprite, record->Price, curChangeEnum);
    tile->SetSelectImage(record->OneselfId);
    changeList.emplace_back(o);
    outfitDictionary.set(id, engine::Ref<Outfit>(tile));
  }
}

void ChangeCanvas::GetSelectID(int32_t id, int32_t kind) {
  // Ids are looked up in the map of the open tab, so a selection of another kind is ignored. An
  // unknown id leaves the previous selection and price in place.
  if (kind != static_cast<int32_t>(curChangeEnum)) return;
  const FashionRef* record = fashionMap(curChangeEnum).find(id);
  if (!record) return;
  curSelectId = id;
  if (priceText) priceText->text = std::to_string((*record)->Price);
}

void ChangeCanvas::showEquippedPrice() {
  // The saved choice is a position within the kind; the tiles are keyed by catalog id.
  const FashionMap& map = fashionMap(curChangeEnum);
  if (map.empty()) return;
  const int32_t position = equippedPosition(curChangeEnum);
  // The map is keyed by id, so finding a position takes a walk over the records.
  for (const auto& [id, record] : map)
    if (record->OneselfId == position) return GetSelectID(id, static_cast<int32_t>(curChangeEnum));
  engine::logWarn("ChangeCanvas: equipped position {} is not in the catalog; showing the first",
                  position);
  GetSelectID(map.front().first, static_cast<int32_t>(curChangeEnum));
}

void ChangeCanvas::openTab(ChangeEnum kind) {
  playShopSound(SoundEnum::Click);
  // The spin's choices are ids of the current kind; rebuilding the tiles now would leave settle
  // looking for them in another kind's dictionary.
  if (spinning_) return;
  Tab& open = tab(kind);
  if (open.cover && open.cover->activeSelf()) return;
  for (ChangeEnum other : {ChangeEnum::table, ChangeEnum::dryer, ChangeEnum::pen}) {
    setShown(tab(other).cover, other == kind);
    setShown(tab(other).core, other == kind);
  }
  curChangeEnum = kind;
  ChangePrefabStart();
  showEquippedPrice();
}

std::vector<int32_t> ChangeCanvas::affordable() const {
  // Only what the balance can pay for: a dearer tile would be sold below its price.
  const int32_t balance = GameController::Instance()->GoldCoinCount;
  const FashionMap& map = fashionMap(curChangeEnum);
  std::vector<int32_t> out;
  // The comparison includes equality: with a balance of 500, prices of 300 and 500 qualify and 800
  // does not.
  for (int32_t id : lockList)
    if (const FashionRef* record = map.find(id); record && (*record)->Price <= balance)
      out.push_back(id);
  return out;
}

void ChangeCanvas::RandomOnclick() {
  if (lockList.empty() || spinning_) return;
  playShopSound(SoundEnum::Click);
  if (GameController::Instance()->GoldCoinCount < Outfit::kMinBalance) return;
  std::vector<int32_t> choices = affordable();
  if (choices.empty()) {
    engine::logInfo("ChangeCanvas: no locked decoration within the balance");
    return;
  }
  spinning_ = true;
  // The number of hops follows all locked tiles, not just the affordable ones, so ten locked tiles
  // with two affordable still hop 12 times between those two.
  hop(std::move(choices), SpinHops(static_cast<int>(lockList.size())), 0);
}

int32_t ChangeCanvas::GetIndex(const std::vector<int32_t>& choices) {
  playShopSound(SoundEnum::Random);
  // The upper bound is excluded, so the draw is a valid index as long as choices is not empty;
  // RandomOnclick makes sure of that before the spin starts. The same id can come up several
  // times.
  curSelectId = choices[engine::random().range(0, static_cast<int32_t>(choices.size()))];
  if (auto* tile = outfitDictionary.find(curSelectId); tile && *tile)
    (*tile)->CoreOnclick();
  else
    GetSelectID(curSelectId, static_cast<int32_t>(curChangeEnum));
  return curSelectId;
}

void ChangeCanvas::hop(std::vector<int32_t> choices, int left, int tenths) {
  if (left == 0) {
    // Hops are 0.5 seconds apart but each counts as 0.3 against the 2 seconds, so short spins get
    // a closing pause. Four hops count 1.2, leaving 0.8, and the spin lasts 2.8 seconds in all.
    // From seven hops on the remainder is negative and is cut to zero.
    const float rest = static_cast<float>(kSpinTenths - tenths) / 10.0f;
    world().after(life(), std::max(rest, 0.0f), [this, choices] { settle(choices); });
    return;
  }
  GetIndex(choices);
  world().after(life(), kHopTenths / 10.0f,
                [this, choices, left, tenths] { hop(choices, left - 1, tenths + kStepTenths); });
}

void ChangeCanvas::settle(std::vector<int32_t> choices) {
  spinning_ = false;
  // This extra draw decides the purchase, so the item bought may differ from the one the last hop
  // highlighted.
  const int32_t id = GetIndex(choices);
  std::erase(lockList, id);
  auto* tile = outfitDictionary.find(id);
  if (!tile || !*tile || !(*tile)->UnlockOnclick()) {
    engine::logWarn("ChangeCanvas: decoration {} could not be bought", id);
    return;
  }
  engine::logInfo("ChangeCanvas: decoration {} bought", id);
}

void ChangeCanvas::GratisOnclick() {
  if (lockList.empty() || spinning_) return;
  playShopSound(SoundEnum::Click);
  playRewardedVideo("decoration coins",
                    [] { giveCoins(nullptr, kGratisCoins, "decoration video"); });
}

void ChangeCanvas::OffOnclick() {
  playShopSound(SoundEnum::Click);
  if (spinning_) return;
  // This undoes the Hid call made in start, so the coin counter is visible again once the page
  // closes.
  GoldCoinController::Instance()->Show();
  if (UIController::HasInstance()) UIController::Instance()->OffPages(PagesEnum::ChangeCanvas);
}

}  // namespace game
