/*
 * Builds small packs of decoration pictures and checks what the catalog makes of them: ids,
 * prices, saved unlocks and lock lists. Each test calls buildPack, then any SaveList, then
 * makeCatalog, because the catalog takes its pictures and lists when it starts. Ids run on from
 * one kind to the next, so most expected values are a first id plus a position. The preference
 * store outlives a world, which lets a second makeCatalog stand for a restart.
 */
#include "game/content/FashionReadInfo.h"

#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "tests/game/content/CatalogTestSupport.h"

namespace game {
namespace {

using testing::range;
using testing::redOf;

class FashionReadInfoTest : public testing::CatalogTest {
 protected:
  // Tablecloths take as many back pictures as front ones. Red restarts at 0 in each folder, so a
  // picture's red equals its item's position within the kind.
  void buildPack(int tables, int dryers, int pens) {
    pack.add("Texture/Fashion/TableCloth", "TableCloth", tables);
    pack.add("Texture/Fashion/TableClothBack", "TableClothBack", tables);
    pack.add("Texture/Fashion/Dryer", "Dryer", dryers);
    pack.add("Texture/Fashion/Glue", "Glue", pens);
    pack.open();
  }

  // The step runs the component's first frame; the dictionaries are checked after it. A second
  // call destroys the earlier world, so pointers from the previous catalog must not be used again.
  FashionReadInfo* makeCatalog() {
    engine::World& w = newWorld();
    auto* shop = w.CreateGameObject("FashionReadInfoObj")->AddComponent<FashionReadInfo>();
    w.step(0.02f);
    return shop;
  }

  static std::vector<int32_t> unsealedIds(const FashionMap& map) {
    std::vector<int32_t> out;
    for (const auto& [id, item] : map)
      if (item->IsUnseal) out.push_back(id);
    return out;
  }
};

TEST_F(FashionReadInfoTest, FirstRunUnlocksTheFirstOfEachKindAndSavesIt) {
  buildPack(7, 4, 3);
  FashionReadInfo* shop = makeCatalog();
  struct Case {
    const FashionMap* map;
    const FashionMap* locked;
    const char* key;
    int type;
    // With 7 tablecloths, 4 dryers and 3 pens the first ids are 0, 7 and 11, each the sum of the
    // counts before it.
    int32_t first, count;
  };
  const Case cases[] = {
      {&shop->TableClothDictionary, &shop->TableClothLockDictionary, "UnLockTableClothList", 0, 0,
       7},
      {&shop->DryerDictionary, &shop->DryerLockDictionary, "UnLockDyerList", 1, 7, 4},
      {&shop->PenDictionary, &shop->PenLockDictionary, "UnLockPenList", 2, 11, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.map->keys(), range(c.first, c.first + c.count));
    EXPECT_EQ(unsealedIds(*c.map), (std::vector<int32_t>{c.first}));
    EXPECT_EQ(SaveListClass::GetList(c.key, ""), (std::vector<int32_t>{c.first}));
    EXPECT_EQ(c.locked->keys(), range(c.first + 1, c.first + c.count));
    for (const auto& [id, item] : *c.map) {
      EXPECT_EQ(item->Id, id);
      // OneselfId counts within the kind: dryer 9 is at 9 - 7 = 2.
      EXPECT_EQ(item->OneselfId, id - c.first);
      EXPECT_EQ(item->TypeId, c.type);
      EXPECT_EQ(redOf(item->UISprite), id - c.first);
      // Back pictures belong to tablecloths alone; redOf gives -1 for the other kinds.
      EXPECT_EQ(redOf(item->BackSprite), c.type == 0 ? id - c.first : -1);
    }
  }
  EXPECT_EQ(shop->TableList, (std::vector<int32_t>{0}));
  // The next unused id, 7 + 4 + 3.
  EXPECT_EQ(shop->curId, 14);
}

TEST_F(FashionReadInfoTest, PricesRiseEveryThreePositionsOverFourLevels) {
  buildPack(13, 1, 1);
  FashionReadInfo* shop = makeCatalog();
  // The level is position / 3, wrapping after four levels, and the price is 500 * (level + 1).
  // Position 11 gives level 3 and 2000; position 12 wraps to level 0 and 500.
  const int32_t prices[] = {500,  500,  500,  1000, 1000, 1000, 1500,
                            1500, 1500, 2000, 2000, 2000, 500};
  int p = 0;
  for (const auto& [id, item] : shop->TableClothDictionary) {
    SCOPED_TRACE(p);
    EXPECT_EQ(item->Price, prices[p]);
    EXPECT_EQ(item->Level, (prices[p] - 500) / 500);
    ++p;
  }
  EXPECT_EQ(p, 13);
  // Thirteen tablecloths use ids 0 to 12, so the only dryer is id 13, at position 0 of its kind.
  EXPECT_EQ((*shop->DryerDictionary.find(13))->Price, 500);
}

TEST_F(FashionReadInfoTest, SavedListsApplyAndUnsealSavesTheBoughtDecoration) {
  buildPack(7, 4, 3);
  // A saved list replaces the first-run rule, so dryer 7 stays locked although it is the first of
  // its kind.
  SaveListClass::SaveList({8}, "UnLockDyerList");
  FashionReadInfo* shop = makeCatalog();
  EXPECT_EQ(unsealedIds(shop->DryerDictionary), (std::vector<int32_t>{8}));
  EXPECT_EQ(shop->DryerLockDictionary.keys(), (std::vector<int32_t>{7, 9, 10}));

  shop->Unseal(9);
  // Repeating an unlock must not add the id to the saved list a second time.
  shop->Unseal(9);
  engine::LogCapture log;
  // An unknown id is only logged; the saved list and the lock dictionary checked below stay as
  // they were.
  shop->Unseal(99);
  EXPECT_TRUE(log.contains("no decoration 99"));
  EXPECT_EQ(SaveListClass::GetList("UnLockDyerList", ""), (std::vector<int32_t>{8, 9}));
  EXPECT_EQ(shop->DryerLockDictionary.keys(), (std::vector<int32_t>{7, 10}));

  shop = makeCatalog();
  EXPECT_EQ(unsealedIds(shop->DryerDictionary), (std::vector<int32_t>{8, 9}));
}

}  // namespace
}  // namespace game
