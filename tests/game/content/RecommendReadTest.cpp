/*
 * Checks how ReadInfo draws a recommended item per category and publishes it, both as a level
 * record in RecommendDic and in the per-state tables StateDic and StateFirstDic. The fixture
 * builds a new world with one ReadInfo; a test fills the category maps, calls ReadRecommend and
 * reads ids back through idOf. Preferences, game links and the random generator are reached
 * through free functions rather than the world, so SetUp resets them for each test. The fixed seed
 * makes the draws repeatable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Random.h"
#include "engine/scene/World.h"
#include "game/content/ReadInfo.h"
#include "game/core/GameController.h"
#include "game/core/RecommendTables.h"

namespace game {
namespace {

// Category (ColorType) recommended at each step.
struct StepCategory {
  StateEnum state;
  int type;
};
// The order matches the drawn array in LevelRecordAndTablesOfADraw, which is walked with the same
// index, so the two must change together. The types do not follow the step order: the marker is
// type 1 but comes last.
constexpr StepCategory kSteps[] = {{StateSpray, 0},   {StatePropylene, 2}, {StateWater, 3},
                                   {StateSyringe, 4}, {StateSticker, 5},   {StateSticker3D, 6},
                                   {StateMark, 1}};

// A catalog whose category maps the test fills directly. An item's picture sits at x = its id,
// so a display tells whose picture it got.
class RecommendReadTest : public ::testing::Test {
 protected:
  // Preferences, links and seed are set before the world exists, so the ReadInfo made in it starts
  // from the test's state. LevelIndex 4 is the key under which the tests find the level record.
  void SetUp() override {
    previous_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    gameLinks() = {};
    engine::random().seed(5);
    world = std::make_unique<engine::World>();
    info = world->CreateGameObject("ReadInfoObj")->AddComponent<ReadInfo>();
    GameController::Instance()->LevelIndex = 4;
  }
  // The world goes first, while the in-memory preferences are still installed; the earlier store
  // comes back last.
  void TearDown() override {
    world.reset();
    gameLinks() = {};
    engine::installPrefs(std::move(previous_));
  }

  // Items with these ids, in this map order, in category `type`.
  void fill(int type, const std::vector<int32_t>& ids) {
    // Clears this category's map but not PaintColorDic, so items of an earlier fill stay there.
    // Order matters, since the first and last entries bound the draw.
    PaintColorMap& map = *info->CategoryMap(type);
    map.clear();
    for (int32_t id : ids) {
      auto item = std::make_shared<PaintColor>();
      item->ColorId = id;
      item->ColorType = type;
      item->UITexture.rect = {id, 0, 1, 1};
      info->PaintColorDic.set(id, item);
      map.set(id, item);
    }
  }
  // Every category with four items, ids running on from 100 * (type + 1).
  void fillAll() {
    // Type 0 gets 100 to 103 and type 6 gets 700 to 703, so the hundreds of an id tell its
    // category.
    for (int type = 0; type < 7; ++type) {
      const int32_t first = 100 * (type + 1);
      fill(type, {first, first + 1, first + 2, first + 3});
    }
  }
  // Gives -1 both for a state without an entry and for an entry without an item; a test that must
  // tell these apart looks at the table itself.
  static int32_t idOf(const StateRecommendMap& table, StateEnum state) {
    auto it = table.find(state);
    if (it == table.end() || !it->second) return -1;
    EXPECT_EQ(it->second->recommendSprite.rect.x, it->second->recommendId);
    return it->second->recommendId;
  }

  std::unique_ptr<engine::World> world;
  ReadInfo* info = nullptr;
  std::unique_ptr<engine::PreferenceStore> previous_;
};

TEST_F(RecommendReadTest, CoreReadsTheCatalogsTables) {
  EXPECT_EQ(recommendTables(), static_cast<RecommendTables*>(info));
  world.reset();
  EXPECT_EQ(recommendTables(), nullptr);
}

TEST_F(RecommendReadTest, DrawnIdsLieFromTheFirstEntryUpToButNotTheLast) {
  // Spray ids 0-19 after a reshuffle: the map starts at 3 and ends at 19.
  std::vector<int32_t> spray = {3, 5, 0, 1, 2, 4};
  for (int32_t id = 6; id < 20; ++id) spray.push_back(id);
  fillAll();
  fill(0, spray);
  bool sawLow = false, sawHigh = false;
  // Ids 0, 1 and 2 are in the map but lie below its first entry, so no draw may give them. Both
  // ends, 3 and 18, must turn up, which catches a bound that is off by one.
  for (int i = 0; i < 300; ++i) {
    info->ReadRecommend();
    const int32_t id = idOf(info->StateDic, StateSpray);
    ASSERT_GE(id, 3);
    ASSERT_LE(id, 18);
    sawLow |= id == 3;
    sawHigh |= id == 18;
  }
  EXPECT_TRUE(sawLow && sawHigh);
}

TEST_F(RecommendReadTest, LevelRecordAndTablesOfADraw) {
  fillAll();
  info->RecommendDic[1] = Recommend();  // an earlier level's draw goes
  info->ReadRecommend();
  ASSERT_EQ(info->RecommendDic.size(), 1u);
  const Recommend& r = info->RecommendDic.at(4);
  EXPECT_EQ(r.Id, 4);
  EXPECT_EQ(r.recommendLevelId, 4);
  EXPECT_EQ(r.recommendModel, -1);
  EXPECT_EQ(r.recommendGlue, -1);
  EXPECT_EQ(r.recommendDryer, -1);
  EXPECT_EQ(r.recommendPendant, 2);
  EXPECT_EQ(r.recommendPowder, -1);
  const int32_t drawn[] = {r.recommendSpray,   r.recommendPropylene, r.recommendWater,
                           r.recommendSyringe, r.recommendSticker,   r.recommendSticker3D,
                           r.recommendMarker};
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    SCOPED_TRACE(kSteps[i].state);
    // For type 6 this is 700: the draw must lie in 700 to 702, while StateFirstDic holds 700
    // whatever was drawn.
    const int32_t first = 100 * (kSteps[i].type + 1);
    EXPECT_GE(drawn[i], first);
    EXPECT_LT(drawn[i], first + 3);
    EXPECT_EQ(idOf(info->StateDic, kSteps[i].state), drawn[i]);
    EXPECT_EQ(idOf(info->StateFirstDic, kSteps[i].state), first);
  }
  for (StateEnum none : {StateModel, StateGlue, StateDryer, StatePendant}) {
    ASSERT_TRUE(info->StateDic.contains(none));
    EXPECT_FALSE(info->StateDic.at(none).has_value());
  }
  EXPECT_FALSE(info->StateFirstDic.contains(StatePendant));
}

TEST_F(RecommendReadTest, BoundsOfTheDraw) {
  struct Case {
    const char* name;
    std::vector<int32_t> ids;
    int32_t min, max;  // drawn id within, both included; -1 -1: none
  };
  // In the reversed case the accepted 6 to 8 shuts out 9, the map's first id. For the empty map
  // idOf gives -1, so -1 serves as both bounds.
  const Case cases[] = {
      {"one item gives that item", {7}, 7, 7},
      {"reversed bounds draw from the last up to but not the first", {9, 6, 7, 8}, 6, 8},
      {"empty map gives none", {}, -1, -1},
  };
  fillAll();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fill(0, c.ids);
    for (int i = 0; i < 50; ++i) {
      info->ReadRecommend();
      const int32_t id = idOf(info->StateDic, StateSpray);
      ASSERT_GE(id, c.min);
      ASSERT_LE(id, c.max);
    }
    EXPECT_EQ(info->RecommendDic.at(4).recommendSpray,
              c.min == -1 ? -1 : idOf(info->StateDic, StateSpray));
    EXPECT_EQ(idOf(info->StateFirstDic, StateSpray), c.ids.empty() ? -1 : c.ids.front());
  }
}

TEST_F(RecommendReadTest, SameSeedSameDraw) {
  fillAll();
  engine::random().seed(21);
  info->ReadRecommend();
  // Taken as a copy, because the next ReadRecommend replaces the record.
  const Recommend first = info->RecommendDic.at(4);
  engine::random().seed(21);
  info->ReadRecommend();
  const Recommend again = info->RecommendDic.at(4);
  EXPECT_EQ(first.recommendSpray, again.recommendSpray);
  EXPECT_EQ(first.recommendMarker, again.recommendMarker);
}

}  // namespace
}  // namespace game
