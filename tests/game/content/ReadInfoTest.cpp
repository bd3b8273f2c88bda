/*
 * Checks the paint and decoration catalog, whose eight categories share one run of ids. The
 * fixture supplies what the catalog reads: colour lists on the component, template paths through
 * the catalog source, and pictures in a pack. makeCatalog then starts it for one frame. The tests
 * follow the shared item records through the category maps, the combined PaintColorDic, the reward
 * pools and the saved lists. Unlock state is checked across restarts by making a new world over
 * the same store, and the shuffle and bundle tests drive the catalog through its hooks.
 */
#include "game/content/ReadInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/platform/Log.h"
#include "game/core/QXLocalStorage.h"
#include "tests/game/content/CatalogTestSupport.h"

namespace game {
namespace {

using testing::range;
using testing::redOf;

// Each firstId is the sum of the counts before it: 0 + 16 = 16, then 16 + 7 = 23, and so on up to
// 53 + 6 = 59. Changing one count moves every later id, including those written as plain numbers
// in the tests.
struct CategoryShape {
  int type;
  int32_t firstId;
  int count;
};
// Spray 16 (trial colours at 10-12, free ones at 13-15), marker 7, acrylic 6, watercolour 6,
// syringe 5, stickers 7, 3D stickers 6, pendants 6: 59 items.
constexpr CategoryShape kShapes[] = {{0, 0, 16}, {1, 16, 7}, {2, 23, 6}, {3, 29, 6},
                                     {4, 35, 5}, {5, 40, 7}, {6, 47, 6}, {7, 53, 6}};
constexpr int kItems = 59;

// The array is indexed by category type, so its order must match kShapes. A copy is returned,
// which later changes to the pools do not affect.
std::vector<int32_t> poolOf(int type) {
  auto& p = catalogRewardPools();
  const std::vector<int32_t>* pools[] = {
      &p.SprayLockList,   &p.MarkLockList,    &p.PropyleneLockList, &p.WaterLockList,
      &p.SyringeLockList, &p.StickerLockList, &p.Sticker3DLockList, &p.PendantLockList};
  return *pools[type];
}

// Gives each list entry its own colour: type 2, entry 3 is (0.2, 0.03, 0.5, 1). Blue is fixed at
// 0.5, so no entry can equal the pure blue expected as a target for two of the sprays.
glm::vec4 colourOf(int type, int i) {
  return {type / 10.0f, i / 100.0f, 0.5f, 1.0f};
}

class ReadInfoTest : public testing::CatalogTest {
 protected:
  void SetUp() override {
    // The base set-up installs a template listing that looks in this map on each call, so a test
    // can still remove a folder after set-up and before makeCatalog.
    CatalogTest::SetUp();
    // Listed out of order, with a 10 and no 6 to 9. Sorting by number puts sticker10 last, while
    // sorting by text would put it right after sticker1.
    templates["prefabs/sticker"] = {"prefabs/sticker/sticker3", "prefabs/sticker/sticker10",
                                    "prefabs/sticker/sticker0", "prefabs/sticker/sticker2",
                                    "prefabs/sticker/sticker1", "prefabs/sticker/sticker5",
                                    "prefabs/sticker/sticker4"};
    // The numbers here disagree with the list order on purpose, because this category is expected
    // to keep the order in which it was loaded.
    templates["prefabs/3dmodel"] = {"prefabs/3dmodel/b2", "prefabs/3dmodel/a9",
                                    "prefabs/3dmodel/c1", "prefabs/3dmodel/d0",
                                    "prefabs/3dmodel/e5", "prefabs/3dmodel/f3"};
    templates["prefabs/guashi"] = {"prefabs/guashi/gs5", "prefabs/guashi/gs0",
                                   "prefabs/guashi/gs4", "prefabs/guashi/gs1",
                                   "prefabs/guashi/gs3", "prefabs/guashi/gs2"};
  }

  // Four paint categories have both a palette picture and a material texture, while syringes have
  // only the picture. Passing fewer spray pictures leaves some colours without one.
  void buildPack(int sprayPictures = 16) {
    pack.add("Texture/UI/SprayColorUI", "SprayColorUI", sprayPictures);
    pack.add("Texture/Props/Spray", "Spray", 16);
    pack.add("Texture/UI/MarkColorUI", "MarkColorUI", 7);
    pack.add("Texture/Props/ColourPencil", "ColourPencil", 7);
    pack.add("Texture/UI/PropyleneColorUI", "PropyleneColorUI", 6);
    pack.add("Texture/Props/Propylene", "Propylene", 6);
    pack.add("Texture/UI/WaterColorUI", "WaterColorUI", 6);
    pack.add("Texture/Props/WaterColor", "WaterColor", 6);
    pack.add("Texture/UI/SyringeColorUI", "SyringeColorUI", 5);
    pack.add("Texture/Sticker", "Sticker", 7);
    pack.add("Texture/Sticker3D", "Sticker3D", 6);
    pack.add("Texture/UI/Pendant", "Pendant", 6);
    pack.add("Texture/UI/PendantBack", "PendantBack", 6);
    pack.open();
  }

  // A catalog object as the loading scene holds it, started by one frame.
  ReadInfo* makeCatalog(bool step = true) {
    engine::World& w = newWorld();
    auto* info = w.CreateGameObject("ReadInfoObj")->AddComponent<ReadInfo>();
    // Ordered by type, 0 to 4. The lists must be filled before the step, since the catalog makes
    // one item per colour when it starts.
    std::vector<glm::vec4>* lists[] = {&info->SprayPaintColorList, &info->MarkColorList,
                                       &info->PropyleneColorList, &info->WaterColorList,
                                       &info->SyringeColorList};
    for (int type = 0; type < 5; ++type)
      for (int i = 0; i < kShapes[type].count; ++i) lists[type]->push_back(colourOf(type, i));
    if (step) w.step(0.02f);
    return info;
  }

  // Ids come out in the map's current order, not sorted, which the shuffle test relies on to learn
  // where an item stood.
  static std::vector<int32_t> unlockedIds(const PaintColorMap& map) {
    std::vector<int32_t> out;
    for (const auto& [id, item] : map)
      if (item->IsUnLock) out.push_back(id);
    return out;
  }
};

TEST_F(ReadInfoTest, FirstRunUnlocksTheFirstFiveIdsOfEachCategoryAndIdsRunOn) {
  buildPack();
  ReadInfo* info = makeCatalog();
  EXPECT_EQ(info->PaintColorDic.size(), static_cast<size_t>(kItems));
  // curId ends as the next free id, so it equals the item count when ids start at 0 without gaps.
  EXPECT_EQ(info->curId, kItems);
  for (const auto& shape : kShapes) {
    SCOPED_TRACE(shape.type);
    const PaintColorMap& map = *info->CategoryMap(shape.type);
    EXPECT_EQ(map.keys(), range(shape.firstId, shape.firstId + shape.count));
    std::vector<int32_t> expectedUnlocked = range(shape.firstId, shape.firstId + 5);
    // Spray colours 13 to 15 are free: they are open from the start in addition to the first five.
    if (shape.type == 0) expectedUnlocked.insert(expectedUnlocked.end(), {13, 14, 15});
    EXPECT_EQ(unlockedIds(map), expectedUnlocked);
    // The pool holds what the first-run rule does not cover, so for spray it is 5 to 15, with the
    // free colours included although they are open. Syringes have exactly five items and therefore
    // an empty pool.
    std::vector<int32_t> expectedPool = range(shape.firstId + 5, shape.firstId + shape.count);
    EXPECT_EQ(poolOf(shape.type), expectedPool);
    for (const auto& [id, item] : map) {
      EXPECT_EQ(item->ColorId, id);
      EXPECT_EQ(item->ColorType, shape.type);
      ASSERT_TRUE(info->PaintColorDic.contains(id));
      EXPECT_EQ(info->PaintColorDic.find(id)->get(), item.get());  // one shared record
    }
  }
}

TEST_F(ReadInfoTest, SavedListsAddUnlocksAndTheSignInReservationStaysOutOfThePool) {
  buildPack();
  // Adds 9 to the first five. The free colours 13 to 15 are not in the list but open anyway.
  SaveListClass::SaveList({0, 1, 2, 3, 4, 9}, "UnLockSprayColorList");
  SaveListClass::SaveList({18}, "UnLockMarkColorList");
  // Reserves spray colour 7 for the sign-in reward; it must stay locked and yet be missing from
  // the pool.
  QXLocalStorage::setIntItem("curSignSprayColor", 7);
  ReadInfo* info = makeCatalog();
  EXPECT_EQ(unlockedIds(info->SprayPaintColorDic),
            (std::vector<int32_t>{0, 1, 2, 3, 4, 9, 13, 14, 15}));
  // Of 5 to 15, the saved 9 and the reserved 7 are left out.
  EXPECT_EQ(poolOf(0), (std::vector<int32_t>{5, 6, 8, 10, 11, 12, 13, 14, 15}));
  // A saved list that is not empty replaces the first-run rule.
  EXPECT_EQ(unlockedIds(info->MarkColorDic), (std::vector<int32_t>{18}));
  // Only 18 is saved, so even 16 and 17, which a first run would open, can now be won.
  EXPECT_EQ(poolOf(1), (std::vector<int32_t>{16, 17, 19, 20, 21, 22}));
}

TEST_F(ReadInfoTest, SprayColoursCarryTrialIdsFreeUnlocksAndBlueCycles) {
  buildPack();
  ReadInfo* info = makeCatalog();
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const PaintColor& c = **info->SprayPaintColorDic.find(i);
    // Ids 0 to 9 are ordinary (-1), the trial colours 10 to 12 get 0 to 2, and the free colours 13
    // to 15 all share 13.
    const int expectedSpecial = i < 10 ? -1 : i < 13 ? i - 10 : 13;
    EXPECT_EQ(c.specialId, expectedSpecial);
    // -1 means the item is not lent out; a lent one keeps its earlier unlock state here.
    EXPECT_EQ(c.IsTempUnLock, -1);
    EXPECT_EQ(c.OriginColor, colourOf(0, i));
    // Colours 6 and 7 cycle towards blue. For the others the target equals the origin, so they do
    // not change.
    EXPECT_EQ(c.TargetColor, (i == 6 || i == 7) ? glm::vec4(0, 0, 1, 1) : colourOf(0, i));
  }
  // Having a special id does not unlock a trial colour.
  for (int id : {10, 11, 12}) EXPECT_EQ((*info->SprayPaintColorDic.find(id))->IsUnLock, 0);
  for (int id = 16; id < 23; ++id)
    EXPECT_EQ((*info->MarkColorDic.find(id))->specialId, -1) << "special ids are spray only";
}

TEST_F(ReadInfoTest, PicturesTexturesAndTemplatesFollowTheNumbersInTheirNames) {
  buildPack();
  ReadInfo* info = makeCatalog();
  for (const auto& shape : kShapes) {
    SCOPED_TRACE(shape.type);
    int position = 0;
    for (const auto& [id, item] : *info->CategoryMap(shape.type)) {
      // Red is the number in the picture's name, so it equals the position only if pictures are
      // sorted by number: SprayColorUI10 must follow SprayColorUI9.
      EXPECT_EQ(redOf(item->UITexture), position);
      // Types 0 to 3 have a material texture, and types 5 to 7 carry a template path. Syringes,
      // type 4, have neither.
      const bool painted = shape.type < 4;
      EXPECT_EQ(redOf(item->MaterialTexture), painted ? position : -1);
      EXPECT_EQ(item->Sticker.empty(), shape.type < 5);
      ++position;
    }
  }
  auto stickerOf = [&](int32_t id) { return (*info->PaintColorDic.find(id))->Sticker; };
  EXPECT_EQ(stickerOf(40), "prefabs/sticker/sticker0");
  EXPECT_EQ(stickerOf(45), "prefabs/sticker/sticker5");
  // Id 46 is the seventh sticker, position 6, and gets the highest number, 10.
  EXPECT_EQ(stickerOf(46), "prefabs/sticker/sticker10");
  EXPECT_EQ(stickerOf(47), "prefabs/3dmodel/b2") << "3D stickers keep their load order";
  EXPECT_EQ(stickerOf(52), "prefabs/3dmodel/f3");
  EXPECT_EQ(stickerOf(53), "prefabs/guashi/gs0");
  EXPECT_EQ(stickerOf(58), "prefabs/guashi/gs5");
  // Stickers have no colour list, so their colour is plain opaque black.
  EXPECT_EQ((*info->PaintColorDic.find(40))->OriginColor, glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(info->PendantBackDic.keys(), range(53, 59));
  // Backdrops use the pendants' own ids: 55 is the third pendant, 55 - 53 = 2.
  EXPECT_EQ(redOf(*info->PendantBackDic.find(55)), 2);
}

TEST_F(ReadInfoTest, AMissingPictureIsLoggedAndLeftEmpty) {
  buildPack(/*sprayPictures=*/12);
  engine::LogCapture log;
  ReadInfo* info = makeCatalog();
  EXPECT_TRUE(log.contains("Texture/UI/SprayColorUI holds 12 pictures for 16 items"));
  // Items 12 to 15 exist without a picture. The item count comes from the colour list, so missing
  // pictures neither shorten the category nor shift later ids.
  for (int id = 0; id < 16; ++id)
    EXPECT_EQ(redOf((*info->SprayPaintColorDic.find(id))->UITexture), id < 12 ? id : -1);
  EXPECT_EQ(info->MarkColorDic.size(), 7u) << "the following categories still read";
}

TEST_F(ReadInfoTest, EachCategorySizeIsLoggedAndAnEmptyOneIsAnError) {
  buildPack();
  // The six Sticker3D pictures are still in the pack, but the category ends up empty because its
  // size follows the templates.
  templates.erase("prefabs/3dmodel");
  engine::LogCapture log;
  ReadInfo* info = makeCatalog();
  EXPECT_TRUE(info->Sticker3DDic.empty());
  EXPECT_TRUE(
      log.contains("ReadInfo: spray 16, marker 7, acrylic 6, watercolour 6, syringe 5, "
                   "stickers 7, 3D stickers 0, pendants 6"));
  EXPECT_TRUE(log.contains("ReadInfo: the 3D stickers category is empty"));
  // The 3D message does not contain this text, since "3D" stands between "the" and "stickers", so
  // the check really concerns the plain sticker category.
  EXPECT_FALSE(log.contains("the stickers category is empty"));
}

TEST_F(ReadInfoTest, DisruptPutsUnlockedItemsFirstInAShuffleAndKeepsLockedOrder) {
  buildPack();
  // Unlocked stickers with gaps between them, so that moving them to the front visibly changes the
  // order.
  SaveListClass::SaveList({41, 43, 46}, "UnLockStickerList");
  ReadInfo* info = makeCatalog();
  ASSERT_TRUE(gameLinks().disrupt);
  const auto pendantOrder = info->PendantDic.keys();
  const auto allOrder = info->PaintColorDic.keys();
  std::set<std::pair<size_t, size_t>> sprayMoves;  // (place before, place after) seen
  // The catalog is not rebuilt between rounds: each shuffle starts from the order the previous one
  // left. Seeding in each round makes the sequence, and so the final count of moves, repeatable.
  for (uint64_t seed = 0; seed < 300; ++seed) {
    SCOPED_TRACE(seed);
    engine::random().seed(seed);
    const auto sprayBefore = unlockedIds(info->SprayPaintColorDic);
    std::vector<std::vector<int32_t>> lockedBefore;
    // Types 0 to 6 are shuffled. Pendants, type 7, are left out here and compared with their
    // original order below.
    for (int type = 0; type < 7; ++type) {
      std::vector<int32_t> locked;
      for (const auto& [id, item] : *info->CategoryMap(type))
        if (!item->IsUnLock) locked.push_back(id);
      lockedBefore.push_back(locked);
    }
    gameLinks().disrupt();
    for (int type = 0; type < 7; ++type) {
      const auto keys = info->CategoryMap(type)->keys();
      const auto unlocked = unlockedIds(*info->CategoryMap(type));
      ASSERT_EQ(keys.size(), unlocked.size() + lockedBefore[type].size());
      std::vector<int32_t> head(keys.begin(), keys.begin() + unlocked.size());
      std::vector<int32_t> tail(keys.begin() + unlocked.size(), keys.end());
      // Comparing as sets checks that the front part holds exactly the unlocked ids, whatever
      // their order.
      EXPECT_EQ(std::set<int32_t>(head.begin(), head.end()),
                std::set<int32_t>(unlocked.begin(), unlocked.end()));
      // Locked items keep their relative order behind the unlocked ones.
      EXPECT_EQ(tail, lockedBefore[type]);
      if (type == 0)
        for (size_t p = 0; p < head.size(); ++p)
          sprayMoves.insert({std::ranges::find(sprayBefore, head[p]) - sprayBefore.begin(), p});
    }
    EXPECT_EQ(info->PendantDic.keys(), pendantOrder);
    // PaintColorDic keeps its id order: only the category maps are rearranged.
    EXPECT_EQ(info->PaintColorDic.keys(), allOrder);
  }
  // Eight unlocked spray colours: an item may move from any place to any place, staying put too.
  EXPECT_EQ(sprayMoves.size(), 64u);
}

TEST_F(ReadInfoTest, SaveUnLockSavesRealUnlocksOnly) {
  buildPack();
  ReadInfo* info = makeCatalog();
  auto saved = [](const char* key) { return SaveListClass::GetList(key, ""); };

  info->UnLockOne(7);  // a reward
  // The save writes every truly open colour, so the free 13 to 15 are now in the list too.
  EXPECT_EQ(saved("UnLockSprayColorList"), (std::vector<int32_t>{0, 1, 2, 3, 4, 7, 13, 14, 15}));

  // The spray tool lends trial colour 10 out for a first try.
  PaintColor& trial = **info->SprayPaintColorDic.find(10);
  // The earlier state, 0, is kept before the colour is opened. A value other than -1 marks the
  // unlock as borrowed, which is how the save knows to leave 10 out.
  trial.IsTempUnLock = trial.IsUnLock;
  trial.IsUnLock = 1;
  info->SaveUnLock(info->SprayPaintColorDic, "UnLockSprayColorList");
  EXPECT_EQ(saved("UnLockSprayColorList"), (std::vector<int32_t>{0, 1, 2, 3, 4, 7, 13, 14, 15}));

  info->Administrator();
  for (const auto& [id, item] : info->PaintColorDic) EXPECT_EQ(item->IsUnLock, 1) << id;
  info->SaveUnLock(info->MarkColorDic, "UnLockMarkColorList");
  // All seven markers are open in memory, but the save writes only the first-run five, 16 to 20.
  EXPECT_EQ(saved("UnLockMarkColorList"), range(16, 21));
  info->UnLockOne(22);  // a reward while everything is open is still kept
  EXPECT_EQ(saved("UnLockMarkColorList"), (std::vector<int32_t>{16, 17, 18, 19, 20, 22}));

  // After a restart the saved lists apply again.
  info = makeCatalog();
  EXPECT_EQ(unlockedIds(info->SprayPaintColorDic),
            (std::vector<int32_t>{0, 1, 2, 3, 4, 7, 13, 14, 15}));
  // Only the saved markers open again; 21, which Administrator had opened, is locked.
  EXPECT_EQ(unlockedIds(info->MarkColorDic), (std::vector<int32_t>{16, 17, 18, 19, 20, 22}));
  // Nothing was saved for stickers, so they fall back to their first five ids.
  EXPECT_EQ(unlockedIds(info->StickerDic), range(40, 45));
}

TEST_F(ReadInfoTest, BundleModeReadsCategoriesInTableOrderWhateverOrderDownloadsFinish) {
  buildPack();
  // A held download: its name, whether it came through loadWaitFlies (a family of bundles), and
  // the callback that reports it complete.
  struct Pending {
    std::string name;
    bool family;
    std::function<void()> done;
  };
  std::vector<Pending> pending;
  // The hooks must be replaced before makeCatalog, as the catalog makes its requests when it
  // starts.
  catalogSource().isABLoad = [] { return true; };
  catalogSource().loadWait = [&](const std::string& name, std::function<void()> done) {
    pending.push_back({name, false, std::move(done)});
  };
  catalogSource().loadWaitFlies = [&](const std::string& name, std::function<void()> done) {
    pending.push_back({name, true, std::move(done)});
  };
  ReadInfo* info = makeCatalog();
  std::vector<std::string> requested;
  // Finish the newest download first, so the last categories complete before the first ones.
  while (!pending.empty()) {
    // Taken out of the vector before its callback runs, since that callback may add new requests
    // to it.
    Pending p = std::move(pending.back());
    pending.pop_back();
    requested.push_back(p.name + (p.family ? "*" : ""));
    // Pendants are the last category. Were they read as soon as their download ended, they would
    // take ids from 0 and saved lists would point at the wrong items, so nothing may be read until
    // spray is ready.
    if (p.name == "Pendant") {
      EXPECT_TRUE(info->PaintColorDic.empty()) << "read before spray";
    }
    p.done();
  }
  for (const char* name : {"TextTure/Spray", "uisprite/SprayColorUI", "uisprite/SyringeColorUI",
                           "prefabs/sticker", "uisprite/Sticker3D", "prefabs/guashi", "Pendant*"})
    EXPECT_NE(std::ranges::find(requested, name), requested.end()) << name;
  // Counts the requests of all categories together, including those made while earlier callbacks
  // ran.
  EXPECT_EQ(requested.size(), 15u);
  // The id ranges match those of built-in mode, although the downloads finished in reverse.
  for (const auto& shape : kShapes)
    EXPECT_EQ(info->CategoryMap(shape.type)->keys(),
              range(shape.firstId, shape.firstId + shape.count))
        << shape.type;
}

}  // namespace
}  // namespace game
