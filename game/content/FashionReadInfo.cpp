/*
 * Builds the shop's decoration catalog from three picture folders and keeps the player's unlocks
 * in step with the saved lists. start() reads at once or, in bundle mode, after the downloads;
 * ReadAll() then passes each row of the kinds() table to read(), which fills that kind's full map,
 * locked map and saved list. The rows share the running counter curId, so table order decides the
 * ids. Unseal() later finds an id through the same table and updates record, list and locked map
 * together.
 */
#include "game/content/FashionReadInfo.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "game/core/SaveKeys.h"
#include "game/core/SaveListClass.h"

namespace game {

// The member pointers let read() and Unseal() serve all three kinds with one body; a row only says
// which maps, list and save key to use.
struct FashionReadInfo::Kind {
  int32_t type;
  std::string_view pictures;
  std::string_view backTextures;  // empty: none
  FashionMap FashionReadInfo::*map;
  FashionMap FashionReadInfo::*locked;
  std::vector<int32_t> FashionReadInfo::*list;
  ListKey key;
};

const std::array<FashionReadInfo::Kind, FashionReadInfo::kKindCount>& FashionReadInfo::kinds() {
  using F = FashionReadInfo;
  // A row's type must equal its index in kKindNames, and reordering rows changes the ids that the
  // saved lists refer to.
  static const std::array<Kind, kKindCount> table{{
      {0, "Texture/Fashion/TableCloth", "Texture/Fashion/TableClothBack", &F::TableClothDictionary,
       &F::TableClothLockDictionary, &F::TableList, SaveKeys::UnLockTableClothList},
      {1, "Texture/Fashion/Dryer", "", &F::DryerDictionary, &F::DryerLockDictionary, &F::DryerList,
       SaveKeys::UnLockDyerList},
      {2, "Texture/Fashion/Glue", "", &F::PenDictionary, &F::PenLockDictionary, &F::PenList,
       SaveKeys::UnLockPenList},
  }};
  return table;
}

namespace {

constexpr std::string_view kKindNames[] = {"table cloth", "dryer", "pen"};

std::vector<CatalogImage> sortedPictures(std::string_view folder) {
  auto images =
      catalogSource().pictures ? catalogSource().pictures(folder) : std::vector<CatalogImage>{};
  sortByNumber(images, catalogNumber);
  return images;
}

std::vector<CatalogImage> sortedTextures(std::string_view folder) {
  auto images =
      catalogSource().textures ? catalogSource().textures(folder) : std::vector<CatalogImage>{};
  sortByNumber(images, catalogNumber);
  return images;
}

}  // namespace

void FashionReadInfo::start() {
  if (!(catalogSource().isABLoad && catalogSource().isABLoad())) return ReadAll();
  // The downloads may finish after this object is gone, so the callback checks the life token
  // before it touches any member.
  downloadInOrder({{"texture/fashion", true}, {"uisprite/fashion", true}}, [this, alive = life()] {
    if (alive.alive()) ReadAll();
  });
}

void FashionReadInfo::ReadAll() {
  curId = 0;
  for (const Kind& k : kinds()) read(k);
  std::vector<CategorySize> sizes;
  for (const Kind& k : kinds()) sizes.push_back({kKindNames[k.type], (this->*k.map).size()});
  reportCatalogSizes("FashionReadInfo", sizes);
}

void FashionReadInfo::read(const Kind& k) {
  FashionMap& map = this->*k.map;
  FashionMap& locked = this->*k.locked;
  map.clear();
  locked.clear();
  const auto pictures = sortedPictures(k.pictures);
  if (!k.backTextures.empty()) {
    TableClothBackTextures = sortedTextures(k.backTextures);
    checkArtCount("FashionReadInfo", k.backTextures, TableClothBackTextures.size(),
                  pictures.size());
  }
  auto& list = this->*k.list;
  list = SaveListClass::GetList(k.key);
  if (list.empty()) list.push_back(curId);  // the first decoration of a kind is free
  SaveListClass::SaveList(list, k.key.name);

  // Content settings below 1 would divide by zero; they read as 1.
  const auto group = static_cast<size_t>(std::max(PriceGroup, 1));
  const int32_t levels = std::max(PriceLevels, 1);
  int32_t level = 0;
  // curId runs on from the previous kind while p restarts: after 4 table cloths with ids 0 to 3,
  // the first dryer has id 4 and OneselfId 0.
  for (size_t p = 0; p < pictures.size(); ++p, ++curId) {
    if (p != 0 && p % group == 0) ++level;
    // With the default settings, positions 0 to 2 cost 500, 3 to 5 cost 1000 and 9 to 11 cost
    // 2000; position 12 reaches level 4, which wraps to 0 and costs 500 again.
    const int32_t priceLevel = level % levels;
    const bool unsealed = std::ranges::find(list, curId) != list.end();
    auto back = k.backTextures.empty() ? nullptr : catalogTexture(TableClothBackTextures, p);
    auto item = std::make_shared<Fashion>(curId, static_cast<int32_t>(p), k.type, unsealed ? 1 : 0,
                                          PriceBase + PriceStep * priceLevel, priceLevel,
                                          catalogPicture(pictures, p), std::move(back));
    // Both maps hold the same record, so a change made through one is seen through the other.
    map.set(curId, item);
    if (!unsealed) locked.set(curId, item);
  }
}

void FashionReadInfo::Unseal(int32_t id) {
  for (const Kind& k : kinds()) {
    FashionRef* item = (this->*k.map).find(id);
    if (!item) continue;
    (*item)->IsUnseal = 1;
    auto& list = this->*k.list;
    // The find keeps an id that is already in the list from being saved twice.
    if (std::ranges::find(list, id) == list.end()) list.push_back(id);
    SaveListClass::SaveList(list, k.key.name);
    (this->*k.locked).erase(id);
    return;
  }
  engine::logError("FashionReadInfo: no decoration {} to unseal", id);
}

}  // namespace game
