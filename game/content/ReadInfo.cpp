/*
 * Builds the item catalog that decorating draws from, turning colour lists, template folders and
 * art folders into PaintColor records. One table of categories drives everything: each row points
 * at the map, source list, save key and reward pool of its category, and read() fills them from
 * the running counter curId. Rows are read in table order, either directly at start or as their
 * downloads complete, because a category's ids begin where the previous one stopped. Each record
 * is shared between the overall map and its category map, so the unlock, shuffle and
 * recommendation code that runs afterwards sees the same state through both.
 */
#include "game/content/ReadInfo.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/content/CatalogRewardPools.h"
#include "game/core/GameController.h"
#include "game/core/GameLinks.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"
#include "game/core/SaveListClass.h"

namespace game {

// One row of the category table. Exactly one of colors and templateList is set, and read() uses
// colors to choose between readColors and readTemplates.
struct ReadInfo::Category {
  // Equals the row's index in the table. LoadedMedia, downloaded_ and kCategoryNames are indexed
  // with it, and a record's ColorType leads back to its row.
  int32_t type;
  PaintColorMap ReadInfo::*map;
  std::vector<glm::vec4> ReadInfo::*colors;          // nullptr: a template category
  std::vector<std::string> ReadInfo::*templateList;  // nullptr: a colour category
  std::string_view pictures;
  std::string_view textures;   // empty: the category has no paint textures
  std::string_view templates;  // folder of a template category
  // Whether SortList orders the template names before ids are given out; without it the order
  // delivered by the catalog source decides the ids.
  bool sortTemplates;
  ListKey key;
  // Receives the ids that are still locked when the category is read.
  std::vector<int32_t> CatalogRewardPools::*pool;
  std::vector<CatalogDownload> downloads;  // bundle mode
};

namespace {

constexpr glm::vec4 kBlack{0, 0, 0, 1};
constexpr glm::vec4 kBlue{0, 0, 1, 1};
constexpr int kSpray = 0;
constexpr int kPendant = 7;
// Matched to the pendants by position, like their pictures.
constexpr std::string_view kPendantBacks = "Texture/UI/PendantBack";
constexpr std::string_view kCategoryNames[] = {
    "spray", "marker", "acrylic", "watercolour", "syringe", "stickers", "3D stickers", "pendants",
};

// The recommending steps with their category (ColorType), in drawing order.
struct RecommendStep {
  StateEnum state;
  int type;
};
constexpr RecommendStep kRecommendSteps[] = {
    {StateSpray, 0},   {StatePropylene, 2}, {StateWater, 3}, {StateSyringe, 4},
    {StateSticker, 5}, {StateSticker3D, 6}, {StateMark, 1},
};
// Real ids start at 0, so -1 cannot collide with an item.
constexpr int32_t kNoRecommend = -1;
// Goes into the Recommend record as a fixed value; no draw is made for pendants.
constexpr int32_t kRecommendedPendant = 2;

bool contains(const std::vector<int32_t>& list, int32_t id) {
  return std::ranges::find(list, id) != list.end();
}

// Spray positions 6 and 7 cycle towards blue.
bool cyclesToBlue(int type, size_t position) {
  // The position counts within the spray list. It equals the id as well, because spray ids start
  // at 0.
  return type == kSpray && (position == 6 || position == 7);
}

}  // namespace

// The categories in reading order; ids run on from one to the next.
const std::array<ReadInfo::Category, ReadInfo::kCategoryCount>& ReadInfo::categories() {
  using R = ReadInfo;
  using P = CatalogRewardPools;
  // Rows must stay at the index given by their type. Moving a row, or inserting one before the
  // end, shifts the ids of the categories after it and so changes what saved unlock lists refer
  // to.
  static const std::array<R::Category, R::kCategoryCount> table{{
      {0,
       &R::SprayPaintColorDic,
       &R::SprayPaintColorList,
       nullptr,
       "Texture/UI/SprayColorUI",
       "Texture/Props/Spray",
       "",
       false,
       SaveKeys::UnLockSprayColorList,
       &P::SprayLockList,
       {{"TextTure/Spray"}, {"uisprite/SprayColorUI"}}},
      {1,
       &R::MarkColorDic,
       &R::MarkColorList,
       nullptr,
       "Texture/UI/MarkColorUI",
       "Texture/Props/ColourPencil",
       "",
       false,
       SaveKeys::UnLockMarkColorList,
       &P::MarkLockList,
       {{"TextTure/ColourPencil"}, {"uisprite/MarkColorUI"}}},
      {2,
       &R::PropyleneColorDic,
       &R::PropyleneColorList,
       nullptr,
       "Texture/UI/PropyleneColorUI",
       "Texture/Props/Propylene",
       "",
       false,
       SaveKeys::UnLockPropyleneColorList,
       &P::PropyleneLockList,
       {{"TextTure/Propylene"}, {"uisprite/PropyleneColorUI"}}},
      {3,
       &R::WaterColorDic,
       &R::WaterColorList,
       nullptr,
       "Texture/UI/WaterColorUI",
       "Texture/Props/WaterColor",
       "",
       false,
       SaveKeys::UnLockWaterColorList,
       &P::WaterLockList,
       {{"TextTure/WaterColor"}, {"uisprite/WaterColorUI"}}},
      {4,
       &R::SyringeColorDic,
       &R::SyringeColorList,
       nullptr,
       "Texture/UI/SyringeColorUI",
       "",
       "",
       false,
       SaveKeys::UnLockSyringeColorList,
       &P::SyringeLockList,
       {{"uisprite/SyringeColorUI"}}},
      {5,
       &R::StickerDic,
       nullptr,
       &R::StickerList,
       "Texture/Sticker",
       "",
       "prefabs/sticker",
       true,
       SaveKeys::UnLockStickerList,
       &P::StickerLockList,
       {{"prefabs/sticker"}, {"uisprite/Sticker"}}},
      {6,
       &R::Sticker3DDic,
       nullptr,
       &R::Sticker3DList,
       "Texture/Sticker3D",
       "",
       "prefabs/3dmodel",
       false,
       SaveKeys::UnLockSticker3DList,
       &P::Sticker3DLockList,
       {{"prefabs/3dmodel"}, {"uisprite/Sticker3D"}}},
      {7,
       &R::PendantDic,
       nullptr,
       &R::PendantList,
       "Texture/UI/Pendant",
       "",
       "prefabs/guashi",
       true,
       SaveKeys::UnLockPendantList,
       &P::PendantLockList,
       {{"prefabs/guashi"}, {"Pendant", true}}},
  }};
  return table;
}

void ReadInfo::Init() {
  // Both hooks look up the singleton at call time instead of capturing this, so a call made while
  // no instance exists does nothing, or yields a null table source.
  gameLinks().disrupt = [] {
    if (ReadInfo::HasInstance()) ReadInfo::Instance()->Disrupt();
  };
  recommendTablesSource() = []() -> RecommendTables* {
    return ReadInfo::HasInstance() ? ReadInfo::Instance() : nullptr;
  };
}

void ReadInfo::start() {
  // isABLoad is an optional hook, so it is tested before it is called. In bundle mode reading and
  // reporting happen later, from the download callbacks.
  if (catalogSource().isABLoad && catalogSource().isABLoad()) return readWhenDownloaded();
  for (const Category& c : categories()) read(c);
  reportSizes();
}

void ReadInfo::reportSizes() const {
  std::vector<CategorySize> sizes;
  for (const Category& c : categories())
    sizes.push_back({kCategoryNames[c.type], (this->*c.map).size()});
  reportCatalogSizes("ReadInfo", sizes);
}

// Downloads finish in any order, but a category's first id is where the one before it ended, so
// categories are read strictly in table order as their groups arrive.
void ReadInfo::readWhenDownloaded() {
  // Progress is reset before the first download is requested, so that a completing group finds a
  // clean state.
  downloaded_.fill(false);
  nextToRead_ = 0;
  for (const Category& c : categories()) {
    downloadInOrder(c.downloads, [this, alive = life(), type = c.type] {
      // The callback can outlive this object, so nothing of it may be touched before this check.
      if (!alive.alive()) return;
      downloaded_[type] = true;
      readReadyInOrder();
    });
  }
}

// Reads as far as the unbroken run of finished downloads reaches. If categories 0 and 3 have
// arrived, only 0 is read; once 1 and 2 are there as well, the loop goes on through 3.
void ReadInfo::readReadyInOrder() {
  // Once everything has been read, a further callback must not report the sizes a second time.
  if (nextToRead_ == kCategoryCount) return;
  while (nextToRead_ < kCategoryCount && downloaded_[nextToRead_])
    read(categories()[nextToRead_++]);
  if (nextToRead_ == kCategoryCount) reportSizes();
}

// The single-category readers continue from the current curId, except this one, which restarts at
// 0. The ids come out as in a full read only when the calls follow table order.
void ReadInfo::ReadSprayPaintColor() {
  read(categories()[0]);
}
void ReadInfo::ReadMarkColor() {
  read(categories()[1]);
}
void ReadInfo::ReadPropyleneColor() {
  read(categories()[2]);
}
void ReadInfo::ReadWaterColor() {
  read(categories()[3]);
}
void ReadInfo::ReadSyringeColor() {
  read(categories()[4]);
}
void ReadInfo::ReadSticker() {
  read(categories()[5]);
}
void ReadInfo::ReadSticker3D() {
  read(categories()[6]);
}
void ReadInfo::ReadPendant() {
  read(categories()[7]);
}

// Clears the category's own map and pool so that a repeated read does not pile up entries.
// PaintColorDic is not cleared here; addItem sets its entries by id.
void ReadInfo::read(const Category& c) {
  (this->*c.map).clear();
  (catalogRewardPools().*c.pool).clear();
  if (c.colors)
    readColors(c);
  else
    readTemplates(c);
}

// Decides the unlock state from the given list, overriding what the caller put in the item, and
// stores one shared record in both maps. Callers may therefore still change the returned record,
// as readColors does for special sprays.
PaintColorRef ReadInfo::addItem(const Category& c, PaintColor item,
                                const std::vector<int32_t>& unlocks) {
  item.IsUnLock = contains(unlocks, item.ColorId) ? 1 : 0;
  auto record = std::make_shared<PaintColor>(std::move(item));
  PaintColorDic.set(record->ColorId, record);
  (this->*c.map).set(record->ColorId, record);
  return record;
}

void ReadInfo::readColors(const Category& c) {
  // Spray is the first category, so it restarts the running id.
  if (c.type == kSpray) curId = 0;
  Media& media = LoadedMedia[c.type];
  const auto& colors = this->*c.colors;
  media.textures =
      c.textures.empty() ? std::vector<CatalogImage>{} : LoadImagesFromFolder(c.textures);
  media.pictures = LoadImagesFromFolderUI(c.pictures);
  checkArtCount("ReadInfo", c.pictures, media.pictures.size(), colors.size());
  if (!c.textures.empty())
    checkArtCount("ReadInfo", c.textures, media.textures.size(), colors.size());

  // Must run before the loop advances curId, because an empty saved list is replaced by ids
  // counted from the category's first one.
  const auto unlocks = GetUnlock(SaveListClass::GetList(c.key), curId);
  // The spray id stored under curSignSprayColor is kept out of the reward pool. Other categories
  // skip the comparison.
  const int32_t reserved =
      c.type == kSpray ? QXLocalStorage::getIntItem(SaveKeys::curSignSprayColor) : -1;
  auto& pool = catalogRewardPools().*c.pool;
  // Position i selects the colour and its art, while curId runs on over all categories. With 16
  // sprays, the first marker has i = 0 and id 16.
  for (size_t i = 0; i < colors.size(); ++i, ++curId) {
    const glm::vec4 target = cyclesToBlue(c.type, i) ? kBlue : colors[i];
    auto record =
        addItem(c,
                PaintColor(curId, c.type, colors[i], target, catalogPicture(media.pictures, i),
                           catalogTexture(media.textures, i), "", 0),
                unlocks);
    if (!record->IsUnLock && (c.type != kSpray || curId != reserved)) pool.push_back(curId);
    if (c.type != kSpray || static_cast<int>(i) < kFirstTrialSpray) continue;
    // Positions 10, 11 and 12 get specialId 0, 1 and 2. From position 13 on, specialId is 13 and
    // the colour is open whatever the saved list says.
    if (static_cast<int>(i) < kFirstFreeSpray) {
      record->specialId = static_cast<int32_t>(i) - kFirstTrialSpray;
    } else {
      record->specialId = kFirstFreeSpray;
      record->IsUnLock = 1;
    }
  }
}

// The number of templates, not of pictures, sets how many ids the category takes. Pictures are
// joined by position, so both lists need the same order.
void ReadInfo::readTemplates(const Category& c) {
  Media& media = LoadedMedia[c.type];
  media.pictures = LoadImagesFromFolderUI(c.pictures);
  auto templates = catalogSource().templates ? catalogSource().templates(c.templates)
                                             : std::vector<std::string>{};
  // Sorting comes before the list is stored and numbered, so that templateList, ids and pictures
  // agree.
  if (c.sortTemplates) templates = SortList(std::move(templates));
  this->*c.templateList = templates;
  checkArtCount("ReadInfo", c.pictures, media.pictures.size(), templates.size());
  if (c.type == kPendant) {
    PendantBackDic.clear();
    PendantBackTextures = LoadImagesFromFolderUI(kPendantBacks);
    checkArtCount("ReadInfo", kPendantBacks, PendantBackTextures.size(), templates.size());
  }

  const auto unlocks = GetUnlock(SaveListClass::GetList(c.key), curId);
  auto& pool = catalogRewardPools().*c.pool;
  for (size_t i = 0; i < templates.size(); ++i, ++curId) {
    auto record = addItem(c,
                          PaintColor(curId, c.type, kBlack, kBlack,
                                     catalogPicture(media.pictures, i), nullptr, templates[i], 0),
                          unlocks);
    if (c.type == kPendant) PendantBackDic.set(curId, catalogPicture(PendantBackTextures, i));
    if (!record->IsUnLock) pool.push_back(curId);
  }
}

// Takes the list by value, so filling it leaves the caller's list alone. An empty list with Id 16
// becomes 16, 17, 18, 19, 20; a list with entries is returned unchanged.
std::vector<int32_t> ReadInfo::GetUnlock(std::vector<int32_t> unlockList, int32_t Id) {
  if (unlockList.empty())
    for (int32_t k = 0; k < kFirstRunUnlocks; ++k) unlockList.push_back(Id + k);
  return unlockList;
}

// Writes the complete list for one category under its key, so the map passed in must belong to
// that key.
void ReadInfo::SaveUnLock(const PaintColorMap& dictionary, std::string_view unLockName) const {
  std::vector<int32_t> ids;
  for (const auto& [id, record] : dictionary)
    if (record->RealUnLock() == 1 && !adminOnly_.contains(id)) ids.push_back(id);
  SaveListClass::SaveList(ids, unLockName);
}

// Changes only the records in memory; saving is left to SaveUnLock.
void ReadInfo::SetUnlock(PaintColorMap& dic) {
  for (auto& [id, record] : dic) {
    record->IsUnLock = 1;
    if (record->IsTempUnLock != -1) record->IsTempUnLock = 1;  // a lent colour stays open too
  }
}

void ReadInfo::Administrator() {
  for (const Category& c : categories()) {
    for (const auto& [id, record] : this->*c.map)
      if (record->RealUnLock() != 1) adminOnly_.insert(id);
    SetUnlock(this->*c.map);
  }
}

void ReadInfo::UnLockOne(int32_t id) {
  PaintColorRef* record = PaintColorDic.find(id);
  // ColorType is checked because it indexes the category table below.
  if (!record || (*record)->ColorType < 0 || (*record)->ColorType >= kCategoryCount) {
    engine::logError("ReadInfo: no item {} to unlock", id);
    return;
  }
  PaintColor& item = **record;
  item.IsUnLock = 1;
  if (item.IsTempUnLock != -1) item.IsTempUnLock = 1;
  // Must come before SaveUnLock, which would otherwise leave this item out if the administrator
  // unlock had opened it earlier.
  adminOnly_.erase(id);
  const Category& c = categories()[item.ColorType];
  SaveUnLock(this->*c.map, c.key.name);
}

// Puts the unlocked items of each category first, in random order, followed by the locked ones in
// their existing order. Only the category maps are rebuilt; ids and records stay the same, so
// saved progress is unaffected.
void ReadInfo::Disrupt() {
  for (const Category& c : categories()) {
    if (c.type == kPendant) continue;  // pendants keep their order
    PaintColorMap& map = this->*c.map;
    std::vector<PaintColorMap::Entry> unlocked, locked;
    for (const auto& entry : map)
      (entry.second->IsUnLock == 1 ? unlocked : locked).push_back(entry);
    // Fisher-Yates shuffle with an exclusive upper bound. For three items, k = 3 swaps index 2
    // with one of 0 to 2, then k = 2 swaps index 1 with 0 or 1. Lists of zero or one item skip the
    // loop.
    for (int k = static_cast<int>(unlocked.size()); k >= 2; --k)
      std::swap(unlocked[engine::random().range(0, k)], unlocked[k - 1]);
    PaintColorMap shuffled;
    for (auto& [id, record] : unlocked) shuffled.set(id, record);
    for (auto& [id, record] : locked) shuffled.set(id, record);
    map = std::move(shuffled);
  }
}

// Fills an entry for every step, empty categories included, which lets ReadRecommend use at() on
// the result. Without draw it takes the front entry, which after Disrupt is a shuffled unlocked
// item if the category has one.
std::map<StateEnum, int32_t> ReadInfo::recommendIds(bool draw) const {
  std::map<StateEnum, int32_t> ids;
  for (const RecommendStep& step : kRecommendSteps) {
    const PaintColorMap& map = this->*categories()[step.type].map;
    if (map.empty()) {
      ids[step.state] = kNoRecommend;
      continue;
    }
    // Ids of a category are consecutive, so any id between its first and last entry is one of
    // its items. Reversed bounds (no locked item left after a reshuffle) draw over the same
    // half-open span the other way round; equal bounds give that id.
    const int32_t first = map.front().first;
    ids[step.state] = draw ? engine::random().range(first, map.back().first) : first;
  }
  return ids;
}

StateRecommendMap ReadInfo::recommendTable(const std::map<StateEnum, int32_t>& ids) const {
  // These three steps have no category to recommend from, yet still get an explicit empty entry.
  StateRecommendMap table{
      {StateModel, std::nullopt}, {StateGlue, std::nullopt}, {StateDryer, std::nullopt}};
  for (const auto& [state, id] : ids) {
    const PaintColorRef* item = id == kNoRecommend ? nullptr : PaintColorDic.find(id);
    // An id of -1 is a normal empty category and stays silent; only a real id missing from
    // PaintColorDic is logged. Both end up as an empty entry.
    if (id != kNoRecommend && !item)
      engine::logError("ReadInfo: recommended item {} for step {} is not in the catalog", id,
                       static_cast<int>(state));
    table[state] = item ? std::optional(RecommendDisplay(id, (*item)->UITexture)) : std::nullopt;
  }
  return table;
}

// Needs the catalog to be read and GameController to exist. The table is cleared first, so it
// holds just the current level.
void ReadInfo::ReadRecommend() {
  RecommendDic.clear();
  const int32_t level = GameController::Instance()->LevelIndex;
  // Drawn once and used for both RecommendDic and StateDic, so that the two agree on the items.
  const auto ids = recommendIds(true);
  RecommendDic[level] = Recommend(level, level, kNoRecommend, kNoRecommend, ids.at(StateSpray),
                                  kNoRecommend, ids.at(StatePropylene), ids.at(StateWater),
                                  ids.at(StateSyringe), ids.at(StateSticker),
                                  ids.at(StateSticker3D), ids.at(StateMark), kRecommendedPendant);
  StateDic = recommendTable(ids);
  StateDic[StatePendant] = std::nullopt;
  ReadRecommendFirst();
}

void ReadInfo::ReadRecommendFirst() {
  StateFirstDic = recommendTable(recommendIds(false));
}

std::vector<CatalogImage> ReadInfo::LoadImagesFromFolder(std::string_view folder) const {
  auto images =
      catalogSource().textures ? catalogSource().textures(folder) : std::vector<CatalogImage>{};
  // Ordering by the number in the name puts 2 before 10, which plain text order would not.
  // Position i then matches the i-th item of the category.
  sortByNumber(images, catalogNumber);
  return images;
}

std::vector<CatalogImage> ReadInfo::LoadImagesFromFolderUI(std::string_view folder) const {
  auto images =
      catalogSource().pictures ? catalogSource().pictures(folder) : std::vector<CatalogImage>{};
  sortByNumber(images, catalogNumber);
  return images;
}

std::vector<std::string> ReadInfo::SortList(std::vector<std::string> templates) {
  sortByNumber(templates);
  return templates;
}

PaintColorMap* ReadInfo::CategoryMap(int32_t colorType) {
  // The range check guards the table index, so an unknown type gives nullptr.
  if (colorType < 0 || colorType >= kCategoryCount) return nullptr;
  return &(this->*categories()[colorType].map);
}

}  // namespace game
