/*
 * Builds the catalog of blank models and handle cores and tracks which of them are unlocked.
 * start() reads all kinds directly or, in bundle mode, starts one download chain per kind whose
 * callback reads it. For each kind, read() sorts the pictures, uses positions as keys and splits
 * the records between the unlocked map and the shared reward pool. Handle cores follow their own
 * path, because one saved position stands for a core in every group. Unlocks opened by
 * Administrator() are remembered in adminOnly_ so that saving can leave them out.
 */
#include "game/content/ModelReadInfo.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "game/content/CatalogRewardPools.h"
#include "game/core/GameController.h"
#include "game/core/GameLinks.h"
#include "game/core/SaveKeys.h"
#include "game/core/SaveListClass.h"

namespace game {

// One row ties a kind to its full map, its unlocked map, its save key and the reward pool that
// receives its locked models.
struct ModelReadInfo::Kind {
  int32_t type;
  GameModelMap ModelReadInfo::*map;
  GameModelMap ModelReadInfo::*unlocked;
  std::string_view pictures;
  ListKey key;
  GameModelMap CatalogRewardPools::*pool;
  std::vector<CatalogDownload> downloads;  // bundle mode
};

namespace {

constexpr std::string_view kHandleBacks = "Texture/UI/HandleCore/HandleBack";
constexpr std::string_view kCorePictures = "Texture/UI/HandleCore/Handle";
constexpr std::string_view kCoreTextures = "Texture/UI/HandleCore/HandleMats/HandleMat ";
// These values index kinds(), kKindNames, adminOnly_ and kindsRead_, so the rows of each table
// must stay in this order.
constexpr int kPhone = 0, kFlat = 1, kHandle = 2, kPopBubbles = 3;
constexpr std::string_view kKindNames[] = {"phone", "flat", "handle", "bubble"};

bool contains(const std::vector<int32_t>& list, int32_t id) {
  return std::ranges::find(list, id) != list.end();
}

}  // namespace

const std::array<ModelReadInfo::Kind, ModelReadInfo::kKindCount>& ModelReadInfo::kinds() {
  using M = ModelReadInfo;
  using P = CatalogRewardPools;
  static const std::array<Kind, kKindCount> table{{
      {kPhone,
       &M::PhoneModelDictionary,
       &M::UnLockPhoneModelDictionary,
       "Texture/UI/Phone",
       SaveKeys::UnLockPhoneModelList,
       &P::PhoneLockDictionary,
       {{"prefabs/Model/Phone"}, {"uisprite/Phone"}}},
      {kFlat,
       &M::FlatModelDictionary,
       &M::UnLockFlatModelDictionary,
       "Texture/UI/Flat",
       SaveKeys::UnLockFlatModelList,
       &P::FlatLockDictionary,
       {{"prefabs/Model/Flat"}, {"uisprite/Flat"}}},
      {kHandle,
       &M::HandleModelDictionary,
       &M::UnLockHandleModelDictionary,
       "Texture/UI/Handle",
       SaveKeys::UnLockHandleModelList,
       &P::HandleLockDictionary,
       {{"handle", true}}},
      {kPopBubbles,
       &M::PopBubblesDictionary,
       &M::UnLockPopBubblesModelDictionary,
       "Texture/UI/PopBubbles",
       SaveKeys::UnLockPopBubblesModelList,
       &P::PopBubblesLockDictionary,
       {{"uisprite/PopBubbles"}}},
  }};
  return table;
}

void ModelReadInfo::Init() {
  // Gives other code the first and last key of a kind: 12 pictures yield {0, 11}. The result is
  // empty while there is no instance, for an unknown kind and before the kind has been read.
  gameLinks().modelKeyRange = [](int kind) -> std::optional<std::pair<int, int>> {
    if (!ModelReadInfo::HasInstance()) return std::nullopt;
    const GameModelMap* map = ModelReadInfo::Instance()->KindMap(kind);
    if (!map || map->empty()) return std::nullopt;
    return std::pair{map->front().first, map->back().first};
  };
}

void ModelReadInfo::start() {
  // In this case nothing is read here, and the maps stay empty until a Read or Init method is
  // called.
  if (GameController::HasInstance() && GameController::Instance()->IsGameFirst) return;
  if (catalogSource().isABLoad && catalogSource().isABLoad()) {
    for (const Kind& k : kinds()) download(k);
    return;
  }
  for (const Kind& k : kinds()) read(k);
  ReadHandleCore();
  reportSizes();
}

void ModelReadInfo::reportSizes() const {
  std::vector<CategorySize> sizes;
  for (const Kind& k : kinds()) sizes.push_back({kKindNames[k.type], (this->*k.map).size()});
  size_t cores = 0;
  // Cores are counted over all groups together, so an empty group shows up only as a smaller sum.
  for (const auto& [group, list] : HandleCoreSpriteDictionary) cores += list.size();
  sizes.push_back({"handle core", cores});
  reportCatalogSizes("ModelReadInfo", sizes);
}

// Keys are positions within a kind, so the kinds may be read in whatever order they arrive.
void ModelReadInfo::download(const Kind& k) {
  downloadInOrder(k.downloads, [this, alive = life(), type = k.type] {
    if (!alive.alive()) return;
    read(kinds()[type]);
    // Cores are read before the handle bit is set, so the size report that follows the last kind
    // includes them.
    if (type == kHandle) ReadHandleCore();
    kindsRead_.set(type);
    if (kindsRead_.all()) reportSizes();
  });
}

void ModelReadInfo::ReadPhone() {
  read(kinds()[kPhone]);
}
void ModelReadInfo::ReadFlat() {
  read(kinds()[kFlat]);
}
void ModelReadInfo::ReadHandle() {
  read(kinds()[kHandle]);
}
void ModelReadInfo::ReadPopBubbles() {
  read(kinds()[kPopBubbles]);
}
void ModelReadInfo::InitPhone() {
  download(kinds()[kPhone]);
}
void ModelReadInfo::InitFlat() {
  download(kinds()[kFlat]);
}
void ModelReadInfo::InitHandle() {
  download(kinds()[kHandle]);
}
void ModelReadInfo::InitPopBubbles() {
  download(kinds()[kPopBubbles]);
}

void ModelReadInfo::read(const Kind& k) {
  GameModelMap& map = this->*k.map;
  GameModelMap& unlocked = this->*k.unlocked;
  GameModelMap& pool = catalogRewardPools().*k.pool;
  // All three maps are emptied first, so reading a kind again replaces its records; pointers kept
  // from an earlier read no longer belong to the catalog.
  map.clear();
  unlocked.clear();
  pool.clear();
  const auto pictures = LoadImagesFromFolderUI(k.pictures);
  const auto unlocks = GetUnlock(SaveListClass::GetList(k.key), 0);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const auto key = static_cast<int32_t>(i);
    auto model = std::make_shared<GameModel>(key, k.type, catalogPicture(pictures, i),
                                             contains(unlocks, key) ? 1 : 0);
    // The full map gets every model, and the same record also goes into exactly one of the
    // unlocked map and the reward pool.
    map.set(key, model);
    (model->IsUnLock ? unlocked : pool).set(key, model);
  }
}

// Fills the back sprites, the cores and the paint textures group by group. The saved list holds
// positions within a group, not group numbers: a saved 2 opens core 2 in each group that has one.
// GModelId holds the group here, so a core's position is known only from its place in the vector.
void ModelReadInfo::ReadHandleCore() {
  const auto unlocks = GetUnlock(SaveListClass::GetList(SaveKeys::UnLockHandleCoreList), 0);
  HandleBackImages = LoadImagesFromFolderUI(kHandleBacks);
  HandleBackSprites.clear();
  for (size_t i = 0; i < HandleBackImages.size(); ++i)
    HandleBackSprites.push_back(catalogPicture(HandleBackImages, i));
  HandleCoreSpriteDictionary.clear();
  MaterialsDictionary.clear();
  GameModelMap& pool = catalogRewardPools().HandleCoreLockDictionary;
  pool.clear();
  for (int32_t g = 0; g < kHandleCoreGroups; ++g) {
    const auto pictures = LoadImagesFromFolderUI(std::string(kCorePictures) + std::to_string(g));
    std::vector<GameModelRef> cores;
    for (size_t i = 0; i < pictures.size(); ++i) {
      const auto key = static_cast<int32_t>(i);
      cores.push_back(std::make_shared<GameModel>(g, kHandleCoreType, catalogPicture(pictures, i),
                                                  contains(unlocks, key) ? 1 : 0));
      // Only group 0 feeds the reward pool; since an unlock applies to the position in all groups,
      // adding the others would offer the same key again.
      if (g == 0 && !cores.back()->IsUnLock) pool.set(key, cores.back());
    }
    HandleCoreSpriteDictionary.set(g, std::move(cores));
    MaterialsDictionary.set(g,
                            LoadImagesFromFolder2(std::string(kCoreTextures) + std::to_string(g)));
  }
}

// An empty list stands for a first run and becomes Id to Id + 4; a list with entries is returned
// unchanged. Nothing is saved here.
std::vector<int32_t> ModelReadInfo::GetUnlock(std::vector<int32_t> unlockList, int32_t Id) {
  if (unlockList.empty())
    for (int32_t k = 0; k < kFirstRunUnlocks; ++k) unlockList.push_back(Id + k);
  return unlockList;
}

void ModelReadInfo::SaveUnLock(const GameModelMap& dictionary, std::string_view unLockName) const {
  const std::set<int32_t>* adminOnly = nullptr;
  // The kind is recognised by the address of the map, so a copy or a map such as the unlocked one
  // matches no row and is saved without the administrator filter.
  for (const Kind& k : kinds())
    if (&(this->*k.map) == &dictionary) adminOnly = &adminOnly_[k.type];
  std::vector<int32_t> keys;
  for (const auto& [key, model] : dictionary)
    if (model->IsUnLock == 1 && !(adminOnly && adminOnly->contains(key))) keys.push_back(key);
  SaveListClass::SaveList(keys, unLockName);
}

void ModelReadInfo::SetUnlock(GameModelMap& dic) {
  for (auto& [key, model] : dic) model->IsUnLock = 1;
}

void ModelReadInfo::SetUnlockHandleCore() {
  for (auto& [group, cores] : HandleCoreSpriteDictionary)
    for (auto& core : cores) core->IsUnLock = 1;
}

void ModelReadInfo::Administrator() {
  for (const Kind& k : kinds()) {
    // The locked keys must be noted before SetUnlock, since afterwards every model reads as
    // unlocked. A second call finds nothing locked and adds no keys. Cores need no such note,
    // because their saved list is extended from the stored one and never rebuilt from the flags.
    for (const auto& [key, model] : this->*k.map)
      if (model->IsUnLock != 1) adminOnly_[k.type].insert(key);
    SetUnlock(this->*k.map);
  }
  SetUnlockHandleCore();
}

void ModelReadInfo::UnLockModel(int32_t kind, int32_t key) {
  GameModelMap* map = KindMap(kind);
  GameModelRef* model = map ? map->find(key) : nullptr;
  // KindMap returns nullptr for a kind out of range, so this check also guards the uses of kind as
  // an index below.
  if (!model) {
    engine::logError("ModelReadInfo: no model {} of kind {} to unlock", key, kind);
    return;
  }
  (*model)->IsUnLock = 1;
  // This must come before SaveUnLock, which would otherwise still leave the key out as opened by
  // the administrator only.
  adminOnly_[kind].erase(key);
  (this->*kinds()[kind].unlocked).set(key, *model);
  SaveUnLock(*map, kinds()[kind].key.name);
}

void ModelReadInfo::UnLockHandleCoreOne(int32_t id) {
  for (auto& [group, cores] : HandleCoreSpriteDictionary) {
    // Groups may differ in size; one without this core is logged and skipped while the others are
    // still unlocked.
    if (id < 0 || static_cast<size_t>(id) >= cores.size()) {
      engine::logError("ModelReadInfo: handle group {} has no core {}", group, id);
      continue;
    }
    cores[id]->IsUnLock = 1;
  }
  // An empty saved list means the first-run cores; appending to it must keep them.
  auto saved = GetUnlock(SaveListClass::GetList(SaveKeys::UnLockHandleCoreList), 0);
  // On an empty saved list, id 3 is already among the first-run cores 0 to 4, so nothing is
  // written; id 7 saves 0, 1, 2, 3, 4, 7.
  if (contains(saved, id)) return;
  saved.push_back(id);
  SaveListClass::SaveList(saved, UnLockHandleCore);
}

std::vector<CatalogImage> ModelReadInfo::LoadImagesFromFolderUI(std::string_view path) const {
  auto images =
      catalogSource().pictures ? catalogSource().pictures(path) : std::vector<CatalogImage>{};
  sortByNumber(images, catalogNumber);
  return images;
}

// The core paint textures have no bundle of their own, so they always come from the built-in pack.
std::vector<CatalogImage> ModelReadInfo::LoadImagesFromFolder2(std::string_view path) const {
  auto images = packImages(path);
  // The joined number keeps textures of one group apart: "HandleMat 2_9" gives 29 and "HandleMat
  // 2_10" gives 210, where the first run of digits would be 2 for both.
  sortByNumber(images, catalogJoinedNumber);
  return images;
}

// Handle cores have no map of this form, so their type 4 gives nullptr like any other value
// outside the table.
GameModelMap* ModelReadInfo::KindMap(int32_t kind) {
  if (kind < 0 || kind >= kKindCount) return nullptr;
  return &(this->*kinds()[kind].map);
}

}  // namespace game
