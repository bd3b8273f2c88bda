/*
 * Checks the rules that turn a level and a customer into an order, close a day, count plays,
 * report levels, load scenes, restore saves, and read numbers and week counts. The tests share a
 * fixture that swaps in an in-memory store, reseeds the random source and empties the global
 * links; a test then installs its own lambdas where it must steer or record a call. Inputs travel
 * through fields of the controller and through stored keys as much as through arguments, so they
 * have to be set before the call under test.
 */
#include "game/core/GameController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/scene/World.h"
#include "game/core/GameEnum.h"
#include "game/core/QXLocalStorage.h"

namespace game {
namespace {

// Both ends are inclusive keys, but a draw leaves out the last one: phones come from 0 to 8 and
// handles from 0 to 3.
constexpr int kPhoneFirst = 0, kPhoneLast = 9, kHandleFirst = 0, kHandleLast = 4;

// A world with a fresh in-memory store, a seeded random source and catalogs of known key ranges.
class GameControllerTest : public ::testing::Test {
 protected:
  // installPrefs hands back the store it replaces; the fixture keeps it so that TearDown can put
  // it back.
  void SetUp() override {
    previous_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    engine::random().seed(7);
    gameLinks() = {};
    // Kind 0 gets the phone range and any other kind the handle range, so a test can tell from the
    // drawn key which catalog was asked.
    gameLinks().modelKeyRange = [](int kind) -> std::optional<std::pair<int, int>> {
      if (kind == 0) return std::pair{kPhoneFirst, kPhoneLast};
      return std::pair{kHandleFirst, kHandleLast};
    };
    gc = GameController::Instance();
  }
  // Tests install lambdas that capture their own locals by reference. Those locals are gone by
  // now, so the links are emptied before anything else happens.
  void TearDown() override {
    gameLinks() = {};
    engine::installPrefs(std::move(previous_));
  }

  // The level reaches ReadLevelInfo through the controller's LevelIndex, not as an argument. Role
  // 0 is a customer who is not a VIP.
  Level_Info order(int level, int role = 0) {
    gc->LevelIndex = level;
    return gc->ReadLevelInfo(role);
  }

  engine::World world;
  GameController* gc = nullptr;
  std::unique_ptr<engine::PreferenceStore> previous_;
};

// Lies outside both key ranges and differs from the fixed expectations 0 and -1, so it cannot be
// mistaken for a real model.
constexpr int kDraw = 100;  // "a model is drawn": any key of the catalog's range but its last

// The expected order for one level. In model, kDraw means a random key, 0 a fixed model and -1
// that no model is shown and the customer asks in words.
struct OrderCase {
  int level, mode, auction, model, clean, hammer;
};

TEST_F(GameControllerTest, OrdersFollowTheLevelTable) {
  // Fields run level, mode, auction, model, clean, hammer. So {10, 0, 1, kDraw, 0, 1} reads: level
  // 10, kind 0, an auction order with a drawn phone, no cleaning, with hammer.
  const OrderCase cases[] = {
      {1, 0, 0, kDraw, 0, 0},  {3, 2, 0, kDraw, 0, 0}, {4, 0, 0, kDraw, 1, 1},
      {5, 0, 1, kDraw, 0, 0},  {7, 1, 0, 0, 0, 0},     {8, 0, 0, kDraw, 1, 1},
      {10, 0, 1, kDraw, 0, 1}, {14, 1, 0, 0, 0, 1},    {15, 2, 0, kDraw, 0, 0},
      {16, 0, 0, -1, 1, 1},    {17, 0, 0, -1, 0, 0},   {20, 0, 1, kDraw, 0, 1},
      {21, 2, 0, kDraw, 0, 0}, {28, 1, 0, 0, 0, 1},    {35, 1, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // The model is random, so one draw could pass by luck; twenty per level make a key outside the
    // allowed range likely to show.
    for (int draw = 0; draw < 20; ++draw) {
      const Level_Info info = order(c.level);
      EXPECT_EQ(info.LevelId, c.level);
      EXPECT_EQ(info.Mode, c.mode);
      // Reading an order also writes its kind to the controller, where ReadMaterial and the play
      // counters pick it up.
      EXPECT_EQ(gc->ModeIndex, c.mode);
      EXPECT_EQ(info.IsAuction, c.auction);
      EXPECT_EQ(info.CleanIndex, c.clean);
      EXPECT_EQ(info.IsHammer, c.hammer);
      EXPECT_EQ(info.IsVIP, 0);
      EXPECT_FLOAT_EQ(info.SliderValue, 0.25f);
      if (c.model != kDraw) {
        EXPECT_EQ(info.HaveModelIndex, c.model);
      } else {
        // Only kind 2 draws from the handle catalog. With its last key 4, the accepted values are
        // 0 to 3.
        const int last = c.mode == 2 ? kHandleLast : kPhoneLast;
        EXPECT_GE(info.HaveModelIndex, 0);
        EXPECT_LT(info.HaveModelIndex, last);  // the last model is never drawn
      }
    }
  }
}

TEST_F(GameControllerTest, FinishedAuctionTurnsLevelTwentyIntoACleaningOrder) {
  // Must be stored before the order is read. Without this flag level 20 is an auction order with
  // no cleaning, as the level table above has it.
  QXLocalStorage::setIntItem("IsFinishAuction", 1);
  const Level_Info info = order(20);
  EXPECT_EQ(info.IsAuction, 0);
  EXPECT_EQ(info.CleanIndex, 1);
}

// The role overrides the level: level 3 normally gives kind 2 with a drawn handle, yet a VIP there
// gets kind 0 and model -1.
TEST_F(GameControllerTest, VipCustomerGetsAPhoneCaseAskedInWords) {
  // Level 5 would be an auction order for anyone else.
  for (auto [level, role] : {std::pair{3, 1}, {3, 5}, {3, 9}, {3, 13}, {5, 1}, {5, 13}}) {
    SCOPED_TRACE(testing::Message() << "level " << level << " role " << role);
    const Level_Info info = order(level, role);
    EXPECT_EQ(info.IsVIP, 1);
    EXPECT_EQ(info.Mode, 0);
    EXPECT_EQ(gc->ModeIndex, 0);
    EXPECT_EQ(info.IsAuction, 0);
    EXPECT_EQ(info.CleanIndex, 0);
    EXPECT_EQ(info.HaveModelIndex, -1);
    EXPECT_EQ(info.IsHammer, 0);
  }
}

// With testModel set and role -1, the kind already in ModeIndex wins over the level's own. Level 3
// would give kind 2, but the order keeps 1 and its fixed model 0.
TEST_F(GameControllerTest, TestButtonsKeepTheChosenModelKind) {
  gc->testModel = true;
  gc->ModeIndex = 1;
  const Level_Info info = order(3, -1);
  EXPECT_EQ(info.IsVIP, 0);
  EXPECT_EQ(info.RoleId, -1);
  EXPECT_EQ(info.Mode, 1);
  EXPECT_EQ(info.HaveModelIndex, 0);
}

TEST_F(GameControllerTest, EmptyCatalogAsksInWords) {
  // An empty optional means the catalog has no keys at all. The order then falls back to -1 and
  // the reason is logged.
  gameLinks().modelKeyRange = [](int) { return std::optional<std::pair<int, int>>{}; };
  engine::LogCapture log;
  EXPECT_EQ(order(1).HaveModelIndex, -1);
  EXPECT_TRUE(log.contains("empty"));
}

// Leaving out the last key of the range 6 to 6 would leave nothing to draw, so the single key is
// returned as it is.
TEST_F(GameControllerTest, OneModelCatalogDrawsThatModel) {
  gameLinks().modelKeyRange = [](int) { return std::optional{std::pair{6, 6}}; };
  EXPECT_EQ(order(1).HaveModelIndex, 6);
}

TEST_F(GameControllerTest, OrderGenerationTurnsMultiTouchOffAndRereadsTheReportedLevel) {
  // Written to the store only, not to the controller, so the 12 seen below can only have come from
  // a fresh read.
  QXLocalStorage::setIntItem("ReportedLevelIndex", 12);
  order(1);
  EXPECT_FALSE(world.input().multiTouchEnabled);
  EXPECT_EQ(gc->ReportedLevelIndex, 12);
}

// Day 0 has three customers. With two served the day stays open; at three it closes, and the order
// read in that same call already belongs to day 1, which has four.
TEST_F(GameControllerTest, DayClosesWhenItsCustomersWereServed) {
  gc->DayCount = 0;
  gc->PreDayClientCount = 2;
  gc->ReadDayInfo(0);
  EXPECT_EQ(gc->CurDayLevelInfos.DayCount, 0);
  EXPECT_EQ(gc->CurDayLevelInfos.ClientCount, 3);

  gc->PreDayClientCount = 3;
  gc->ReadDayInfo(2);
  EXPECT_EQ(gc->DayCount, 1);
  EXPECT_EQ(gc->CurDayLevelInfos.DayCount, 1);
  EXPECT_EQ(gc->CurDayLevelInfos.ClientCount, 4);
  EXPECT_EQ(gc->CurDayLevelInfos.CurLevelInfos.RoleId, 2);
  EXPECT_EQ(gc->CurDayClientCount, -1);
  EXPECT_EQ(gc->PreDayClientCount, 0);
  // The fallback given to each read differs from the expected value, so a key that was never
  // written fails the check.
  EXPECT_EQ(QXLocalStorage::getIntItem("DayCount", 0), 1);
  EXPECT_EQ(QXLocalStorage::getIntItem("CurDayClientCount", 0), -1);
  EXPECT_EQ(QXLocalStorage::getIntItem("PreDayClientCount", 7), 0);
}

TEST_F(GameControllerTest, DaySizesCycleThreeFourFive) {
  const int sizes[] = {3, 4, 5, 3, 4, 5};
  for (int day = 0; day < 6; ++day) {
    gc->DayCount = day;
    // Zero served customers keep the day open; otherwise ReadDayInfo could move DayCount on and
    // return the size of the next day.
    gc->PreDayClientCount = 0;
    gc->ReadDayInfo(0);
    EXPECT_EQ(gc->CurDayLevelInfos.ClientCount, sizes[day]) << day;
  }
}

TEST_F(GameControllerTest, PlayCountersStopAtTwoPerModeAndModelKind) {
  gc->CurGameEnum = ColorfulDyeing;
  gc->ModeIndex = 2;
  // The third call must change nothing, since the counter stops at 2. The stored key joins the
  // mode name and the model kind, which is why kind 0 still reads 0 below.
  for (int i = 0; i < 3; ++i) gc->SaveFirstPlay();
  EXPECT_EQ(QXLocalStorage::getIntItem("ColorfulDyeing2", 0), 2);
  EXPECT_EQ(gc->JudgeFirstPlay(ColorfulDyeing), 2);
  gc->ModeIndex = 0;
  EXPECT_EQ(gc->JudgeFirstPlay(ColorfulDyeing), 0);
}

// A mode of 0 means none was chosen. Neither key that its number could form, alone or followed by
// kind 0, may appear in the store.
TEST_F(GameControllerTest, NoCraftModeYetCountsNothing) {
  gc->CurGameEnum = 0;
  gc->SaveFirstPlay();
  EXPECT_FALSE(engine::prefs().hasKey("0"));
  EXPECT_FALSE(engine::prefs().hasKey("00"));
}

TEST_F(GameControllerTest, LevelReportsAndReshuffle) {
  // Both links write to one list, so the test proves their order relative to each other: the
  // reshuffle comes after the win report and before the next start.
  std::vector<std::string> calls;
  gameLinks().disrupt = [&] { calls.push_back("disrupt"); };
  gameLinks().reportLevel = [&](std::string_view status, int level, std::string_view) {
    calls.push_back(std::string(status) + std::to_string(level));
  };
  gc->ReportedLevelIndex = 1;
  gc->GameStartLevel();
  gc->ReportLevelWon(gc->ReportedLevelIndex);
  // Reporting a win does not raise the level by itself; this call moves ReportedLevelIndex from 1
  // to 2 and saves it.
  gc->CountLevelWon();
  gc->GameStartLevel();
  EXPECT_EQ(calls, (std::vector<std::string>{"start1", "complete1", "disrupt", "start2"}));
  EXPECT_EQ(QXLocalStorage::getIntItem("ReportedLevelIndex", 1), 2);
}

TEST_F(GameControllerTest, BundleModeLoadsTheSceneBundleThenItsLowerCaseScene) {
  std::vector<std::string> calls;
  gameLinks().isABLoad = [] { return true; };
  gameLinks().loadWait = [&](const std::string& bundle, std::function<void()> done) {
    calls.push_back("wait " + bundle);
    // Answering at once makes the wait and the open land in the list in order, with no frame in
    // between.
    done();
  };
  gameLinks().loadBundleScene = [&](const std::string& scene) {
    calls.push_back("open " + scene);
    // True tells the controller that the bundle scene was opened, so it does not fall back to the
    // built-in one.
    return true;
  };
  gc->LoadTargetScene(2);
  gc->LoadTargetScene(10);
  EXPECT_EQ(calls, (std::vector<std::string>{"wait paint _BingXi", "open paint _bingxi",
                                             "wait MainScene", "open mainscene"}));
}

TEST_F(GameControllerTest, ASceneWhoseBundleDidNotArriveOpensFromTheBuiltInContent) {
  int built = 0;
  world.scenes().add(10, "MainScene", [&](engine::World&) { ++built; });
  gameLinks().isABLoad = [] { return true; };
  gameLinks().loadWait = [](const std::string&, std::function<void()> done) { done(); };
  // The wait finishes but the scene cannot be opened from the bundle, which must lead to the
  // registered scene with the same index.
  gameLinks().loadBundleScene = [](const std::string&) { return false; };
  gc->LoadTargetScene(10);
  world.step(0.016f);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(world.activeScene().buildIndex, 10);
}

// isABLoad stays unset here, because the fixture emptied the links, and that selects the built-in
// route.
TEST_F(GameControllerTest, BuiltInModeLoadsTheSceneByIndex) {
  int built = 0;
  world.scenes().add(10, "MainScene", [&](engine::World&) { ++built; });
  gc->LoadTargetScene(10);
  world.step(0.016f);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(world.activeScene().buildIndex, 10);
  EXPECT_TRUE(GameController::HasInstance());  // the game state survives the switch
}

TEST_F(GameControllerTest, MaterialsOfTheCurrentModelKindInNameOrder) {
  // M2 is added before M1 on purpose: finding "case" first shows that the result is sorted by name
  // and not by insertion.
  engine::materials().add("prefabs/Model/Phone/M2", engine::Material("lit"));
  engine::materials().add("prefabs/Model/Phone/M1", engine::Material("case"));
  engine::materials().add("prefabs/moban/M/THandle/H1", engine::Material("unlit"));
  gc->ModeIndex = 0;
  auto phone = gc->ReadMaterial();
  ASSERT_EQ(phone.size(), 2u);
  EXPECT_EQ(phone[0]->shader, "case");
  gc->ModeIndex = 2;
  ASSERT_EQ(gc->ReadMaterial().size(), 1u);
  gc->ModeIndex = -1;  // any kind but phone and flat reads the handle folder
  ASSERT_EQ(gc->ReadMaterial().size(), 1u);
  gc->ModeIndex = 1;
  EXPECT_TRUE(gc->ReadMaterial().empty());
}

TEST_F(GameControllerTest, NumbersInNames) {
  // The first run of digits counts, so "case_12_b7" gives 12 and not 127. No digits, or a number
  // too large for an int, gives 0.
  const std::pair<const char*, int> cases[] = {
      {"Phone3", 3}, {"case_12_b7", 12}, {"007", 7}, {"none", 0}, {"", 0}, {"x99999999999", 0}};
  for (const auto& [name, value] : cases)
    EXPECT_EQ(GameController::GetStringInt(name), value) << name;
  // Here the number is the part after the dot; a missing or non-numeric part gives 0.
  EXPECT_EQ(gc->GetStringIntPhoto("photo.12.png"), 12);
  EXPECT_EQ(gc->GetStringIntPhoto("photo"), 0);
  EXPECT_EQ(gc->GetStringIntPhoto("photo.x"), 0);
}

struct WeekCase {
  int year, month, day, week;
};

// Week 1 runs up to the day before the second Monday, including the days ahead of the first. For
// 31 December 2023, 363 days after Monday 2 January, 363 / 7 is 51, plus 1 makes week 52.
TEST_F(GameControllerTest, WeekNumbersCountFromTheFirstMonday) {
  const WeekCase cases[] = {
      {2030, 1, 1, 1},  // a Tuesday: the first Monday is 7 January
      {2030, 1, 6, 1}, {2030, 1, 7, 1}, {2030, 1, 13, 1},   {2030, 1, 14, 2},
      {2024, 1, 1, 1},                   // a Monday
      {2024, 1, 8, 2}, {2023, 1, 1, 1},  // a Sunday: the first Monday is 2 January
      {2023, 1, 2, 1}, {2023, 1, 9, 2}, {2023, 12, 31, 52}, {2024, 12, 31, 53},
  };
  for (const auto& c : cases) {
    engine::DateTime d =
        engine::dateTimeFromUnix(engine::unixFromDateTime(c.year, c.month, c.day, 12));
    EXPECT_EQ(GameController::WeekOfYear(d), c.week) << c.year << "-" << c.month << "-" << c.day;
  }
  // Declared before the ScopedClock that refers to it, so it is destroyed after the scope has
  // ended.
  engine::FakeClock clock;
  clock.setLocal(2030, 1, 14, 9);
  engine::ScopedClock use(clock);
  EXPECT_EQ(gc->GetIso8601WeekOfYear(), 2);
}

TEST_F(GameControllerTest, InitGameRestoresWhatAnEarlierRunSaved) {
  const auto path = std::filesystem::temp_directory_path() / "casecraft-gc-init.sqlite";
  std::filesystem::remove(path);
  {
    // The inner block closes this store before the same file is opened again as the installed one.
    engine::PreferenceStore earlier(path.string());
    earlier.setString("IsSignDay", "3-7");
    earlier.setInt("photoIndex", 4);
    earlier.setInt("RewardHammer", 2);
    earlier.setInt("GoldCoinCount", 350);
    earlier.setInt("GameFirst", 1);
    earlier.setInt("DayCount", 2);
    earlier.setInt("CurDayClientCount", 1);
    earlier.setInt("LevelIndex", 16);
    earlier.setInt("ReportedLevelIndex", 9);
    earlier.setInt("TableClothId", 3);
    earlier.setInt("DryerId", 1);
    earlier.setInt("PenId", 2);
    earlier.setInt("SignDay", 5);
    earlier.setFloat("CurSliderValue", 0.75f);
    earlier.setInt("QueueFirst", 5);
  }
  // Replaces the in-memory store from SetUp. The store from before the test is still in previous_,
  // so TearDown restores the right one.
  engine::installPrefs(std::make_unique<engine::PreferenceStore>(path.string()));
  int photoInits = 0;
  gameLinks().photoInit = [&] { ++photoInits; };
  gc->InitGame();
  gc->InitGame();  // a second finish of the loading page restores nothing again
  EXPECT_EQ(photoInits, 1);
  EXPECT_EQ(gc->IsSignDay, "3-7");
  EXPECT_EQ(gc->photoIndex, 4);
  EXPECT_EQ(gc->RewardHammer, 2);
  EXPECT_EQ(gc->GoldCoinCount, 350);
  EXPECT_EQ(gc->GameFirst, 1);
  EXPECT_EQ(gc->DayCount, 2);
  EXPECT_EQ(gc->CurDayClientCount, 1);
  EXPECT_EQ(gc->LevelIndex, 16);
  EXPECT_EQ(gc->ReportedLevelIndex, 9);
  EXPECT_EQ(gc->TableClothId, 3);
  EXPECT_EQ(gc->DryerId, 1);
  EXPECT_EQ(gc->PenId, 2);
  EXPECT_EQ(gc->SignDay, 5);
  EXPECT_FLOAT_EQ(gc->CurSliderValue, 0.75f);
  // The order of the saved head of the queue: customer 5 is a VIP.
  EXPECT_EQ(gc->CurDayLevelInfos.CurLevelInfos.RoleId, 5);
  EXPECT_EQ(gc->CurDayLevelInfos.CurLevelInfos.IsVIP, 1);
  // The saved DayCount 2 is the third entry of the 3, 4, 5 cycle.
  EXPECT_EQ(gc->CurDayLevelInfos.ClientCount, 5);
  std::filesystem::remove(path);
}

// The same key press is tried twice: without the dev flag it must do nothing, with it scene 9 must
// be built once.
TEST_F(GameControllerTest, SpaceJumpsToTheAuctionOnlyForDevelopers) {
  int auctions = 0;
  world.scenes().add(9, "Auction", [&](engine::World&) { ++auctions; });
  world.input().loadScript("2 key space\n");
  for (int i = 0; i < 5; ++i) world.step(0.016f);
  EXPECT_EQ(auctions, 0);

  engine::settings().loadFlags({{"dev", "1"}});
  world.input().reset();
  world.input().loadScript("7 key space\n");
  for (int i = 0; i < 5; ++i) world.step(0.016f);
  // The settings outlive this test and the fixture does not reset them, so the dev flag is cleared
  // here.
  engine::settings().loadFlags({});
  EXPECT_EQ(auctions, 1);
}

}  // namespace
}  // namespace game
