/*
 * Checks the catalog of models: four kinds (0 to 3) with one dictionary each, plus handle cores
 * arranged in five groups. buildPack writes the pictures, makeCatalog starts the component in a
 * new world, and the tests compare its dictionaries with the shared reward pools and the saved
 * unlock lists. Saved lists stay in the store between worlds, so calling makeCatalog again shows
 * what survives a restart. The last tests cover empty folders, bundle downloads and the case where
 * the catalog reads nothing.
 */
#include "game/content/ModelReadInfo.h"

#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "game/core/GameController.h"
#include "tests/game/content/CatalogTestSupport.h"

namespace game {
namespace {

using testing::range;
using testing::redOf;

constexpr int kCoresPerGroup[] = {8, 8, 8, 8, 6};  // the last handle lacks cores 6 and 7

class ModelReadInfoTest : public testing::CatalogTest {
 protected:
  // The counts differ between kinds so that a mix-up shows. Each picture's red is its number,
  // which the tests compare with the key.
  void buildPack() {
    pack.add("Texture/UI/Phone", "Phone", 8);
    pack.add("Texture/UI/Flat", "Flat", 4);
    pack.add("Texture/UI/Handle", "Handle", 7);
    pack.add("Texture/UI/PopBubbles", "PopBubbles", 6);
    pack.add("Texture/UI/HandleCore/HandleBack", "HandleBack", 5);
    for (int g = 0; g < 5; ++g) {
      const std::string group = std::to_string(g);
      pack.add("Texture/UI/HandleCore/Handle" + group, "Core", kCoresPerGroup[g]);
      // "Mat2_10" joins to 210 and sorts after "Mat2_9" (29), though its first number is 2.
      for (int k = 0; k < 12; ++k)
        pack.addNamed("Texture/UI/HandleCore/HandleMats/HandleMat " + group,
                      "Mat" + group + "_" + std::to_string(k), k);
    }
    pack.open();
  }

  // The step starts the component, so saved lists, hooks and the pack must be ready before this
  // call. The returned pointer lives only until the next call replaces the world.
  ModelReadInfo* makeCatalog() {
    engine::World& w = newWorld();
    auto* models = w.CreateGameObject("ModelReadInfoObj")->AddComponent<ModelReadInfo>();
    w.step(0.02f);
    return models;
  }

  static std::vector<int32_t> unlockedKeys(const GameModelMap& map) {
    std::vector<int32_t> out;
    for (const auto& [key, model] : map)
      if (model->IsUnLock) out.push_back(key);
    return out;
  }
};

// The keys that should be unlocked on a first run; the others up to count are expected in the
// reward pool.
struct KindCase {
  int kind;
  int count;
  std::vector<int32_t> unlocked;
};

TEST_F(ModelReadInfoTest, FirstRunUnlocksTheDefaultsOfEachKindAndPoolsTheRest) {
  buildPack();
  ModelReadInfo* models = makeCatalog();
  auto& pools = catalogRewardPools();
  // Both pointer arrays are indexed by kind, so their order must follow the kind numbers 0 to 3.
  const GameModelMap* poolOf[] = {&pools.PhoneLockDictionary, &pools.FlatLockDictionary,
                                  &pools.HandleLockDictionary, &pools.PopBubblesLockDictionary};
  const GameModelMap* unlockedOf[] = {
      &models->UnLockPhoneModelDictionary, &models->UnLockFlatModelDictionary,
      &models->UnLockHandleModelDictionary, &models->UnLockPopBubblesModelDictionary};
  // Flat models start with only key 0 open; the other kinds start with keys 0 to 4.
  const KindCase cases[] = {
      {0, 8, range(0, 5)}, {1, 4, {0}}, {2, 7, range(0, 5)}, {3, 6, range(0, 5)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const GameModelMap& map = *models->KindMap(c.kind);
    EXPECT_EQ(map.keys(), range(0, c.count));
    EXPECT_EQ(unlockedKeys(map), c.unlocked);
    EXPECT_EQ(unlockedOf[c.kind]->keys(), c.unlocked);
    std::vector<int32_t> locked;
    // Locked keys are all those not in the unlocked list: of 8 phones with 0 to 4 open, 5, 6 and 7
    // go to the pool.
    for (int k = 0; k < c.count; ++k)
      if (std::ranges::find(c.unlocked, k) == c.unlocked.end()) locked.push_back(k);
    EXPECT_EQ(poolOf[c.kind]->keys(), locked);
    for (const auto& [key, model] : map) {
      EXPECT_EQ(model->GModelId, key);
      EXPECT_EQ(model->GModelType, c.kind);
      EXPECT_EQ(redOf(model->GModelUITexture), key);
    }
  }
}

TEST_F(ModelReadInfoTest, SavedListsReplaceTheDefaultsAndAnEmptyOneMeansTheFirstFive) {
  buildPack();
  // An empty saved list is treated like a missing one here, so phones fall back to keys 0 to 4.
  SaveListClass::SaveList({}, "UnLockPhoneModelList");
  SaveListClass::SaveList({2, 3}, "UnLockFlatModelList");
  ModelReadInfo* models = makeCatalog();
  EXPECT_EQ(unlockedKeys(models->PhoneModelDictionary), range(0, 5));
  EXPECT_EQ(unlockedKeys(models->FlatModelDictionary), (std::vector<int32_t>{2, 3}));
  // Keys 0 and 1 lose their place to the saved list and so can be won as rewards.
  EXPECT_EQ(catalogRewardPools().FlatLockDictionary.keys(), (std::vector<int32_t>{0, 1}));
}

TEST_F(ModelReadInfoTest, HandleCoresFormFiveGroupsWithTheirBackdropsAndTextures) {
  buildPack();
  ModelReadInfo* models = makeCatalog();
  // Asserted, not expected, because the loop uses each key as an index into kCoresPerGroup.
  ASSERT_EQ(models->HandleCoreSpriteDictionary.keys(), range(0, 5));
  for (const auto& [g, cores] : models->HandleCoreSpriteDictionary) {
    SCOPED_TRACE(g);
    ASSERT_EQ(cores.size(), static_cast<size_t>(kCoresPerGroup[g]));
    for (size_t k = 0; k < cores.size(); ++k) {
      // A core's GModelId is its group, not its place in the group; the place is the vector index.
      EXPECT_EQ(cores[k]->GModelId, g);
      EXPECT_EQ(cores[k]->GModelType, 4);
      // The first five cores are open in every group, so group 4, with six cores, has only core 5
      // locked.
      EXPECT_EQ(cores[k]->IsUnLock, k < 5 ? 1 : 0);
      EXPECT_EQ(redOf(cores[k]->GModelUITexture), static_cast<int>(k));
    }
    const auto& mats = *models->MaterialsDictionary.find(g);
    ASSERT_EQ(mats.size(), 12u);
    // The red values must rise from 0 to 11, which holds only if "_10" and "_11" sort after "_9".
    for (size_t k = 0; k < mats.size(); ++k) EXPECT_EQ(redOf(mats[k].image), static_cast<int>(k));
  }
  // The pool is keyed by core number and shared by the groups: 5, 6 and 7 appear once, although
  // group 4 has no 6 or 7.
  EXPECT_EQ(catalogRewardPools().HandleCoreLockDictionary.keys(), range(5, 8));
  ASSERT_EQ(models->HandleBackSprites.size(), 5u);
  EXPECT_EQ(redOf(models->HandleBackSprites[3]), 3);
}

TEST_F(ModelReadInfoTest, UnLockHandleCoreOneOpensTheCoreEverywhereAndSavesItOnce) {
  buildPack();
  ModelReadInfo* models = makeCatalog();
  engine::LogCapture log;
  // One call opens core 6 in each group that has it. Group 4 has only cores 0 to 5, so it gets a
  // log line and the others are still opened.
  models->UnLockHandleCoreOne(6);
  models->UnLockHandleCoreOne(6);
  for (int g = 0; g < 4; ++g)
    EXPECT_EQ((*models->HandleCoreSpriteDictionary.find(g))[6]->IsUnLock, 1);
  EXPECT_TRUE(log.contains("handle group 4 has no core 6"));
  // The first-run cores 0 to 4 are saved along with the new one. Otherwise the list, being no
  // longer empty, would lock them at the next start.
  EXPECT_EQ(SaveListClass::GetList("UnLockHandleCoreList", ""),
            (std::vector<int32_t>{0, 1, 2, 3, 4, 6}));

  // A saved empty list stands for the first-run cores, which an append keeps.
  SaveListClass::SaveList({}, "UnLockHandleCoreList");
  models->UnLockHandleCoreOne(7);
  // Core 6 is gone because its record was in the list just overwritten, and the append starts from
  // the stored list, not from the cores open in memory.
  EXPECT_EQ(SaveListClass::GetList("UnLockHandleCoreList", ""),
            (std::vector<int32_t>{0, 1, 2, 3, 4, 7}));
  models = makeCatalog();
  EXPECT_EQ((*models->HandleCoreSpriteDictionary.find(0))[7]->IsUnLock, 1);
  // The restart follows the store: 7 was saved, while 6 was open only in the previous world.
  EXPECT_EQ((*models->HandleCoreSpriteDictionary.find(0))[6]->IsUnLock, 0);
}

// Opening everything sets the flags in memory only. Saving afterwards must still write the unlocks
// the player really has, or one save would make the whole catalog permanent.
TEST_F(ModelReadInfoTest, AdministratorOpensEverythingWithoutSavingIt) {
  buildPack();
  ModelReadInfo* models = makeCatalog();
  models->Administrator();
  for (int kind = 0; kind < 4; ++kind)
    EXPECT_EQ(unlockedKeys(*models->KindMap(kind)), models->KindMap(kind)->keys()) << kind;
  for (const auto& [g, cores] : models->HandleCoreSpriteDictionary)
    for (const auto& core : cores) EXPECT_EQ(core->IsUnLock, 1);

  // All eight phones show as open at this point, yet only 0 to 4 are written.
  models->SaveUnLock(models->PhoneModelDictionary, models->UnLockPhoneModel);
  EXPECT_EQ(SaveListClass::GetList("UnLockPhoneModelList", ""), range(0, 5));
  models->UnLockModel(0, 6);  // a reward is still kept
  EXPECT_EQ(SaveListClass::GetList("UnLockPhoneModelList", ""),
            (std::vector<int32_t>{0, 1, 2, 3, 4, 6}));

  models = makeCatalog();
  EXPECT_EQ(unlockedKeys(models->PhoneModelDictionary), (std::vector<int32_t>{0, 1, 2, 3, 4, 6}));
  // Handles were open in the previous world but nothing was saved for them, so they return to the
  // first-run five.
  EXPECT_EQ(unlockedKeys(models->HandleModelDictionary), range(0, 5));
}

TEST_F(ModelReadInfoTest, LevelGenerationSeesTheFirstAndLastKeys) {
  buildPack();
  makeCatalog();
  ASSERT_TRUE(gameLinks().modelKeyRange);
  // The pair is the first and last key, both included: 8 phones give 0 and 7, 7 handles give 0 and
  // 6. A kind that does not exist gives no value.
  EXPECT_EQ(gameLinks().modelKeyRange(0), (std::pair{0, 7}));
  EXPECT_EQ(gameLinks().modelKeyRange(2), (std::pair{0, 6}));
  EXPECT_EQ(gameLinks().modelKeyRange(9), std::nullopt);
}

// The pack holds flat pictures alone. The phone kind stays empty without stopping the next kind,
// and its range is nullopt because there is no first or last key to report.
TEST_F(ModelReadInfoTest, AnEmptyFolderGivesAnEmptyKindAndNoRange) {
  pack.add("Texture/UI/Flat", "Flat", 2);
  pack.open();
  ModelReadInfo* models = makeCatalog();
  EXPECT_TRUE(models->PhoneModelDictionary.empty());
  EXPECT_EQ(models->FlatModelDictionary.size(), 2u);
  EXPECT_EQ(gameLinks().modelKeyRange(0), std::nullopt);
}

TEST_F(ModelReadInfoTest, BundleModeReadsEachKindAfterItsDownloads) {
  buildPack();
  std::vector<std::string> requested;
  std::vector<std::function<void()>> pending;
  // The hooks replace the built-in ones before the catalog starts. They only record each request
  // and hold its completion, so the test decides when a download ends.
  catalogSource().isABLoad = [] { return true; };
  catalogSource().loadWait = [&](const std::string& name, std::function<void()> done) {
    requested.push_back(name);
    pending.push_back(std::move(done));
  };
  catalogSource().loadWaitFlies = [&](const std::string& name, std::function<void()> done) {
    // The star marks requests made through loadWaitFlies, which asks for a family of bundles, not
    // a single one.
    requested.push_back(name + "*");
    pending.push_back(std::move(done));
  };
  ModelReadInfo* models = makeCatalog();
  EXPECT_TRUE(models->PhoneModelDictionary.empty()) << "nothing is read before its download";
  while (!pending.empty()) {
    // The callback is moved out and removed before it runs, because it may request another
    // download and so push to the same vector.
    auto done = std::move(pending.back());
    pending.pop_back();
    done();
  }
  // Phones and flats need two bundles each, handles one family and PopBubbles one bundle.
  EXPECT_EQ(requested.size(), 6u);
  for (const char* name : {"prefabs/Model/Phone", "uisprite/Phone", "prefabs/Model/Flat",
                           "uisprite/Flat", "handle*", "uisprite/PopBubbles"})
    EXPECT_NE(std::ranges::find(requested, name), requested.end()) << name;
  EXPECT_EQ(models->PhoneModelDictionary.size(), 8u);
  EXPECT_EQ(models->PopBubblesDictionary.size(), 6u);
  EXPECT_EQ(models->HandleCoreSpriteDictionary.size(), 5u);
}

TEST_F(ModelReadInfoTest, NothingIsReadOnceALevelWasCompletedInThisProcess) {
  buildPack();
  engine::World& w = newWorld();
  // The flag has to be set after the new world is made and before the step that starts the
  // catalog; makeCatalog does both at once, so it is not used here.
  GameController::Instance()->IsGameFirst = true;
  auto* models = w.CreateGameObject("ModelReadInfoObj")->AddComponent<ModelReadInfo>();
  w.step(0.02f);
  EXPECT_TRUE(models->PhoneModelDictionary.empty());
  EXPECT_TRUE(models->HandleCoreSpriteDictionary.empty());
}

}  // namespace
}  // namespace game
