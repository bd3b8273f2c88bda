/*
 * Decides what the treasure reward is and keeps the craft-mode locks. A draw is a kind and a
 * category held in oldValueList and saved, so a preview by GetRewardSprite(false) and the later
 * grant by GetRewardSprite(true) use the same choice; SetOriginalValue then discards it and
 * previews anew. Locked modes go before items and models, and coins are the last resort. Init
 * loads the locks, the pictures and the saved draw, which GetRewardSprite relies on.
 */
#include "game/shop/RewardController.h"

#include <algorithm>
#include <array>

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/resources/ResourcePack.h"
#include "game/content/CatalogRewardPools.h"
#include "game/content/CatalogSource.h"
#include "game/content/ModelReadInfo.h"
#include "game/content/ReadInfo.h"
#include "game/core/SaveKeys.h"
#include "game/core/SaveListClass.h"

namespace game {
namespace {

// GameModeLock returns a reference, so its empty answer has to be an object that outlives the
// call.
const std::vector<int32_t> kNone;

bool isMode(int32_t mode) {
  return mode >= 0 && mode < RewardController::kModeCount;
}

constexpr const char* kModePictures = "Texture/UI/GameMode";
constexpr const char* kCoinPicture = "Texture/UI/Icon/Coin";

// The item pools of categories 1..8, in category order.
std::vector<int32_t>* itemPool(int32_t category) {
  CatalogRewardPools& p = catalogRewardPools();
  std::vector<int32_t>* pools[] = {&p.SprayLockList,     &p.PropyleneLockList, &p.MarkLockList,
                                   &p.WaterLockList,     &p.SyringeLockList,   &p.StickerLockList,
                                   &p.Sticker3DLockList, &p.PendantLockList};
  // Category 1 is the spray pool at index 0 and category 8 the pendant pool at index 7. Category
  // 0, the handle cores, isn't a plain id list and gives nullptr; takeFromCategory deals with it
  // before calling here.
  return category >= 1 && category <= 8 ? pools[category - 1] : nullptr;
}

}  // namespace

void RewardController::Init() {
  GetGameMode();
  loadPictures();
  readPending();
}

void RewardController::loadPictures() {
  GameModeUITextures.clear();
  std::vector<CatalogImage> modes = catalogSource().pictures
                                        ? catalogSource().pictures(kModePictures)
                                        : packImages(kModePictures);
  // GameModeUITextures is indexed by mode number, so the images are put in number order first;
  // entries past the sixth are ignored.
  sortByNumber(modes, catalogNumber);
  for (size_t i = 0; i < modes.size() && i < kModeCount; ++i) {
    pictures_.push_back(modes[i].image);
    GameModeUITextures.push_back(catalogPicture(modes, i));
  }
  if (GameModeUITextures.size() < kModeCount)
    engine::logWarn("RewardController: {} of {} mode pictures under {}", GameModeUITextures.size(),
                    kModeCount, kModePictures);
  if (auto coin = engine::resources().texture(kCoinPicture)) {
    pictures_.push_back(coin);
    coinSprite = engine::Sprite::whole(*coin);
  }
}

void RewardController::readPending() {
  const std::vector<int32_t> saved = SaveListClass::GetList(SaveKeys::oldValueList);
  // -1 stands for not drawn yet, so {-1, 4, 0} keeps category 4 and leaves the kind to chance.
  // Category 9 is refused, as the last one is 8.
  const bool sound = saved.size() == 3 &&
                     (saved[0] == -1 || saved[0] == kKindItem || saved[0] == kKindModel) &&
                     saved[1] >= -1 && saved[1] < kCategoryCount;
  if (!sound) {
    engine::logWarn("RewardController: the saved reward draw is not a draw; drawing anew");
    oldValueList = {-1, -1, -1};
    return;
  }
  oldValueList = {saved[0], saved[1], saved[2]};
}

// While vip_ is set no mode counts as locked; locked_ itself stays as it is, and GetRewardSprite
// still reads it directly.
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

// An id that isn't locked changes nothing in the list, which is saved either way.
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

namespace game {

// The colour is dropped from the reward pool as well as unlocked in the catalog, so a later draw
// can't hand it out again. Without a catalog neither is touched.
void RewardController::UnLockSprayColor(int32_t id) {
  if (!ReadInfo::HasInstance()) {
    engine::logError("RewardController: no colour catalog to unlock spray colour {} in", id);
    return;
  }
  std::erase(catalogRewardPools().SprayLockList, id);
  ReadInfo::Instance()->UnLockOne(id);
}

// Takes the front entry, which makes a preview and the grant after it agree as long as the pool is
// unchanged. With unlock false nothing is removed; with true the entry leaves its pool and is
// unlocked in the catalog if there is one.
std::optional<RewardController::Reward> RewardController::takeFromCategory(int32_t category,
                                                                           bool unlock) {
  Reward r;
  r.kind = Reward::Kind::Item;
  r.category = category;
  if (category == 0) {
    auto& cores = catalogRewardPools().HandleCoreLockDictionary;
    if (cores.empty()) return std::nullopt;
    const auto& [key, core] = cores.front();
    r.id = key;
    r.sprite = core ? core->GModelUITexture : engine::Sprite{};
    if (unlock) {
      cores.erase(key);
      if (ModelReadInfo::HasInstance()) ModelReadInfo::Instance()->UnLockHandleCoreOne(r.id);
    }
    return r;
  }
  std::vector<int32_t>* pool = itemPool(category);
  if (!pool || pool->empty()) return std::nullopt;
  r.id = pool->front();
  if (ReadInfo::HasInstance())
    if (const auto* item = ReadInfo::Instance()->PaintColorDic.find(r.id); item && *item)
      r.sprite = (*item)->UITexture;
  if (unlock) {
    pool->erase(pool->begin());
    if (ReadInfo::HasInstance()) ReadInfo::Instance()->UnLockOne(r.id);
  }
  return r;
}

std::optional<RewardController::Reward> RewardController::RandomlyReward(int32_t randomType,
                                                                         bool isUnLock) {
  // Starts at the drawn category and wraps round: from 7 the order is 7, 8, 0, 1 and so on to 6,
  // stopping at the first that has an entry.
  const int32_t from = std::clamp(randomType, 0, kCategoryCount - 1);
  for (int32_t step = 0; step < kCategoryCount; ++step)
    if (auto r = takeFromCategory((from + step) % kCategoryCount, isUnLock)) return r;
  return std::nullopt;
}

std::optional<RewardController::Reward> RewardController::RandomlyRewardModel(int32_t randomType,
                                                                              bool isUnlock) {
  if (randomType != 0 && randomType != 1) return std::nullopt;
  CatalogRewardPools& p = catalogRewardPools();
  const std::array maps{&p.PhoneLockDictionary, &p.FlatLockDictionary};
  // Type 0 tries phone models and then flat ones; type 1 tries flat ones only, with no wrapping.
  for (int32_t kind = randomType; kind <= 1; ++kind) {
    auto& locked = *maps[kind];
    if (locked.empty()) continue;
    const auto& [key, model] = locked.front();
    Reward r{Reward::Kind::Model, kind, key, model ? model->GModelUITexture : engine::Sprite{}};
    if (isUnlock) {
      locked.erase(r.id);
      if (ModelReadInfo::HasInstance()) ModelReadInfo::Instance()->UnLockModel(kind, r.id);
    }
    return r;
  }
  return std::nullopt;
}

RewardController::Reward RewardController::GetRewardSprite(bool isUnlock) {
  // A pending value is reused; only a -1 is drawn at random.
  const int32_t k = oldValueList[0] != -1 ? oldValueList[0] : engine::random().range(1, 3);
  const int32_t c = oldValueList[1] != -1 ? oldValueList[1] : engine::random().range(0, 9);
  std::optional<Reward> r;
  // The mode is named but not unlocked here, even with isUnlock true: RewardCanvas does that
  // through UnLockGameModel.
  if (!locked_.empty()) {
    const int32_t mode = locked_.front();
    r = Reward{Reward::Kind::Mode, -1, mode,
               mode < static_cast<int32_t>(GameModeUITextures.size()) ? GameModeUITextures[mode]
                                                                      : engine::Sprite{}};
  } else if (k == kKindItem) {
    r = RandomlyReward(c, isUnlock);
  } else {
    // When the models have run out, the draw falls back to items, starting from category c.
    r = RandomlyRewardModel(0, isUnlock);
    if (!r) r = RandomlyReward(c, isUnlock);
  }
  // Cleared per draw: a pool refilled or a new item in the catalog is drawn again.
  IsCoin = !r;
  if (!r) r = Reward{Reward::Kind::Coins, -1, -1, coinSprite};
  // Saved after a preview too, so a restart finds the same kind and category.
  oldValueList = {k, c, 0};
  SaveListClass::SaveList({k, c, 0}, SaveKeys::oldValueList.name);
  if (!isUnlock) CurRewardSprite = r->sprite;
  return *r;
}

void RewardController::SetOriginalValue() {
  // The reset has to come first, or GetRewardSprite would reuse the draw just granted.
  oldValueList = {-1, -1, -1};
  CurRewardSprite = {};
  GetRewardSprite(false);
}

}  // namespace game
