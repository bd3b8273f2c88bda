/*
 * Plays whole levels of ChuangYiMgr without a real scene: a ModeRecorder takes the place of both
 * scene and tools and notes the calls it receives. Settings go into the GameController singleton
 * and the preference store first, then the manager is created and reads them when it starts. From
 * there the tests act as the player, through confirm methods, EventCenter broadcasts and the
 * recorder's percent and strokes values. The recorded calls, the counts handed over and the
 * controller's state are then compared with what the order should lead to.
 */
#include "game/modes/ChuangYiMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "engine/scene/World.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/GameEnum.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"
#include "tests/game/modes/ModeRecorder.h"

namespace game {
namespace {

// Where the level's model comes from: the order names it, the player picks it on the panel, or it
// is the phone that was cleaned first.
enum class Path { Fixed, Panel, Cleaning };

// The settings of one level. The defaults give a level with two saved plays, a model of kind 0 and
// the model panel, outside the game's first order.
struct Order {
  int plays = 2;
  int kind = 0;
  Path path = Path::Panel;
  bool firstOrder = false;
};

class ChuangYiMgrTest : public ::testing::Test {
 protected:
  // Preferences go to a store in memory for the length of a test, so play counts never reach the
  // real store. The store that was installed is kept in previous_ and put back in TearDown. The
  // links are emptied at both ends because they are global.
  void SetUp() override {
    previous_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    gameLinks() = {};
    gc = GameController::Instance();
  }
  void TearDown() override {
    gameLinks() = {};
    engine::installPrefs(std::move(previous_));
  }

  // Has to run before the manager's first frame, since the level's steps follow from these values.
  // The Fixed, Panel and Cleaning paths are all set up to end with model 2, so one expected caseId
  // serves the three of them.
  void prepare(const Order& o) {
    gc->ModeIndex = o.kind;
    Level_Info& order = gc->CurDayLevelInfos.CurLevelInfos;
    // -1 means that the order names no model. Cleaning uses it too, and CleanIndex then tells that
    // path apart from the panel.
    order.HaveModelIndex = o.path == Path::Fixed ? 2 : -1;
    order.CleanIndex = o.path == Path::Cleaning ? 1 : 0;
    gc->CleanPhoneIndex = 2;
    gc->Clean1ModelIndex = 1;  // clean, then craft
    // The stored flag is the reverse of the field: 0 marks the first order of the game, 1 a later
    // one.
    QXLocalStorage::setIntItem("GameFirst", o.firstOrder ? 0 : 1);
    QXLocalStorage::setIntItem(SaveKeys::FirstPlayKey(SprayColorDesign, o.kind), o.plays);
  }
  ChuangYiMgr* startLevel(const Order& o) {
    prepare(o);
    return startManager();
  }
  // The recorder and the glue targets are put in place between adding the component and the first
  // frame, so they are there when the manager starts. With a single target of 40, a percent of 40
  // completes the glue for each model.
  ChuangYiMgr* startManager() {
    auto* mgr = world.CreateGameObject("ChuangYiMgr")->AddComponent<ChuangYiMgr>();
    mgr->scene = &rec;
    mgr->tools = &rec;
    mgr->list_fillPercent = {40.0f};
    frame();
    return mgr;
  }
  void frame() { world.step(1.0f / 60.0f); }

  // Plays the level as a player would, whichever steps it offers.
  void play(ChuangYiMgr& mgr, bool firstOrder) {
    rec.settle();
    if (rec.called("+Model")) {
      EventCenter::Broadcast(mgr.CurrentType, int32_t{2});
      mgr.OK_SelectPhoneCasePanel();
    }
    if (rec.called("wipe")) mgr.OK_Clean1();
    // On the first order the glue is neither filled nor confirmed here, yet the expected trace
    // still goes from +Glue to +Color, so the manager has to get past that step without the
    // player.
    if (!firstOrder) {
      rec.percent = 40;
      // The manager looks at the glue percentage while frames run, so one is stepped between
      // reaching the target and confirming.
      frame();
      mgr.OK_JiaoShuiPanel();
    }
    EventCenter::Broadcast(EventType::SelectColor, int32_t{3});
    rec.strokes = 1;
    frame();
    mgr.OK_PaintPanel();
    mgr.OK_ChuifengjiPanel();
    rec.settle();
    if (rec.called("decoration")) {
      ModeManagerBase::CountChoice();  // the sticker panel's pick
      mgr.OK_StickerModelPanle();
      rec.settle();
    }
    if (rec.called("+Pendant")) {
      EventCenter::Broadcast(EventType::SelectPendant, int32_t{1});
      mgr.OK_guashiPanel();
    }
    if (rec.called("+Core")) {
      EventCenter::Broadcast(EventType::SelectHandleCore, int32_t{1});
      mgr.GameOver();
    }
    rec.settle();
  }
  // Keeps the calls that mark a step of the level, in their order and with repeats, and drops the
  // rest. A step that opens twice therefore shows up twice and breaks the comparison.
  std::string trace() const {
    static const std::set<std::string> keys = {
        "firstOrderTrim", "+Model",       "wipe",     "+Glue", "+Color", "+Dryer",
        "decoration",     "presentation", "+Pendant", "+Core", "ad",     "recommend 12",
        "recommend 13",   "handOver"};
    std::string s;
    for (const std::string& c : rec.calls)
      if (keys.count(c)) s += (s.empty() ? "" : " ") + c;
    return s;
  }

  engine::World world;
  GameController* gc = nullptr;
  ModeRecorder rec;
  std::unique_ptr<engine::PreferenceStore> previous_;
};

// The level's start by its path, and its end by play count and model kind. "AD" is the game-over
// interstitial, spared on the first order of the game.
struct Head {
  Path path;
  bool firstOrder;
  const char* calls;
  // The expected allSelectCount. It is 6 with the panel, where the model is a choice too, and 5
  // when the model is given.
  int all;
};
struct Tail {
  int plays, kind;
  const char* calls;
  // In these rows a decoration adds 2, and a pendant or a handle core adds 1. Plays 1 with kind 2
  // has a decoration and a core, so 2 + 1 = 3.
  int choices;  // after model, glue and colour
};

const Head kHeads[] = {
    {Path::Fixed, false, "+Glue +Color +Dryer", 5},
    {Path::Panel, false, "+Model +Glue +Color +Dryer", 6},
    {Path::Cleaning, false, "wipe +Glue +Color +Dryer", 5},
    {Path::Fixed, true, "firstOrderTrim +Glue +Color +Dryer", 5},
    {Path::Panel, true, "firstOrderTrim +Model +Glue +Color +Dryer", 6},
    {Path::Cleaning, true, "firstOrderTrim wipe +Glue +Color +Dryer", 5},
};
const Tail kTails[] = {
    {0, 0, "presentation AD handOver", 0},
    {0, 1, "presentation AD handOver", 0},
    {0, 2, "presentation ad recommend 12 +Core AD handOver", 1},
    {1, 0, "decoration recommend 13 presentation AD handOver", 2},
    {1, 1, "decoration recommend 13 presentation AD handOver", 2},
    {1, 2, "decoration recommend 13 presentation ad recommend 12 +Core AD handOver", 3},
    {2, 0, "decoration presentation +Pendant AD handOver", 3},
    {2, 1, "decoration presentation +Pendant AD handOver", 3},
    {2, 2, "decoration presentation ad recommend 12 +Core AD handOver", 3},
};

// The capital AD is a placeholder that each tail holds once. The lower-case "ad" before a handle's
// core is a different advert and stays on the first order too. Searching for capitals finds the
// right one: "presentation AD handOver" becomes "presentation ad handOver", or "presentation
// handOver" on the first order, where the trailing space goes with it.
std::string withGameOverAd(std::string calls, bool firstOrder) {
  const std::string token = firstOrder ? "AD " : "AD";
  const size_t at = calls.find(token);
  calls.replace(at, token.size(), firstOrder ? "" : "ad");
  return calls;
}

// Joins each of the 6 starts with each of the 9 ends, 54 levels in all, because a level's
// beginning and its end are decided by separate settings. Play count and kind must not change the
// start, nor the path the end.
TEST_F(ChuangYiMgrTest, EveryOrderRunsItsStepsToTheHandOver) {
  ChuangYiMgr* mgr = nullptr;
  for (const Head& head : kHeads) {
    for (const Tail& tail : kTails) {
      SCOPED_TRACE(testing::Message()
                   << "plays " << tail.plays << " kind " << tail.kind << " path "
                   << static_cast<int>(head.path) << " first " << head.firstOrder);
      rec = ModeRecorder{};
      if (mgr) {
        // The old manager has to be gone before the next level is played. Broadcasts are global,
        // and it would answer them along with the new one.
        world.Destroy(&mgr->gameObject());  // the scene of the previous order goes
        frame();
      }
      mgr = startLevel({tail.plays, tail.kind, head.path, head.firstOrder});
      play(*mgr, head.firstOrder);
      EXPECT_EQ(trace(),
                std::string(head.calls) + " " + withGameOverAd(tail.calls, head.firstOrder));
      ASSERT_TRUE(rec.handedOver);
      EXPECT_EQ(rec.result.gameSelectCount, 3 + tail.choices);
      EXPECT_EQ(rec.result.allSelectCount, head.all);
      EXPECT_EQ(rec.result.caseId, 2);
      EXPECT_EQ(rec.result.gameEnum, SprayColorDesign);
    }
  }
}

// The controller outlives a level, so values left by the last one are planted here and must be
// reset when the manager starts.
TEST_F(ChuangYiMgrTest, AStartingLevelForgetsThePreviousLevelsCounts) {
  gc->GameSelectCount = 7;
  gc->IsSelect = true;
  gc->SlidingControl = false;
  startLevel({2, 0, Path::Panel, false});
  EXPECT_EQ(gc->GameSelectCount, 0);  // model 0 on the stage is not a choice
  EXPECT_FALSE(gc->IsSelect);
  EXPECT_TRUE(gc->SlidingControl);
  EXPECT_EQ(gc->CurGameEnum, SprayColorDesign);
}

// An index from the order or the shop may point past its list. A bad model falls back to stage 0,
// and a bad pen, too large or negative, to bottle 0. If the order's own model is out of range, the
// panel opens as if none had been named, while a bad cleaning model still skips the panel.
TEST_F(ChuangYiMgrTest, OutOfRangeIndicesFallBackAndAreNotCounted) {
  struct Case {
    const char* what;
    int haveModel, clean, cleanPhone, pen, dryer;
    const char* expectStage;
    bool panel;
    const char* expectBottle;
  };
  const Case cases[] = {
      {"fixed model past the list", 9, 0, 0, 1, 1, "stage 0", true, "bottle 1 hidden"},
      {"cleaning model past the list", -1, 1, 9, 1, 1, "stage 0", false, "bottle 1 hidden"},
      {"pen past the shop", 2, 0, 0, 7, 1, "stage 2", false, "bottle 0 hidden"},
      {"negative pen", 2, 0, 0, -3, 1, "stage 2", false, "bottle 0 hidden"},
  };
  ChuangYiMgr* mgr = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (mgr) {
      world.Destroy(&mgr->gameObject());
      frame();
    }
    rec = ModeRecorder{};
    prepare({2, 0, Path::Panel, false});
    // These values replace what prepare() has just written to the same fields, so the order of the
    // two matters.
    gc->CurDayLevelInfos.CurLevelInfos.HaveModelIndex = c.haveModel;
    gc->CurDayLevelInfos.CurLevelInfos.CleanIndex = c.clean;
    gc->CleanPhoneIndex = c.cleanPhone;
    gc->PenId = c.pen;
    gc->DryerId = c.dryer;
    mgr = startManager();
    rec.settle();
    EXPECT_TRUE(rec.called(c.expectStage));
    EXPECT_EQ(rec.called("+Model"), c.panel);
    EXPECT_TRUE(rec.called(c.expectBottle));
  }
  // Picks the lists cannot hold change nothing.
  const int before = gc->GameSelectCount;
  mgr->SelectPhoneCase(4);
  mgr->SelectPhoneCase(-1);
  mgr->SelectGuashi(99);
  EXPECT_EQ(gc->GameSelectCount, before);
  EXPECT_FALSE(rec.called("ok Pendant"));
  mgr->GetDryerId(12);
  EXPECT_TRUE(rec.called("dryer 0"));
}

// Builds the manager by hand because it needs a target for each model: 40, 60 and 0. Picking model
// 1 must set the target to 60, and the glue has to complete at that percentage and not at the
// first target. The later picks show the two fallbacks, for an index past the list and for a
// target of 0.
TEST_F(ChuangYiMgrTest, GlueCompletesOnceAtTheModelsTargetInPercent) {
  prepare({2, 0, Path::Panel, false});
  auto* mgr = world.CreateGameObject("ChuangYiMgr")->AddComponent<ChuangYiMgr>();
  mgr->scene = &rec;
  mgr->tools = &rec;
  mgr->list_fillPercent = {40.0f, 60.0f, 0.0f};
  frame();
  rec.settle();
  mgr->SelectPhoneCase(1);
  EXPECT_FLOAT_EQ(mgr->tatget_fillPercent, 60.0f);
  mgr->OK_SelectPhoneCasePanel();
  expectGlueCompletesOnce(rec, 60.0f, [this] { frame(); });
  // Models past the authored targets take the first; a target of 0 falls back to the default.
  mgr->SelectPhoneCase(3);
  EXPECT_FLOAT_EQ(mgr->tatget_fillPercent, 40.0f);
  mgr->SelectPhoneCase(2);
  EXPECT_FLOAT_EQ(mgr->tatget_fillPercent, ChuangYiMgr::kDefaultGlueTarget);
}

// A frame without strokes must not offer the confirm button. Once strokes are seen it is shown,
// and a further stroke does not show it again, hence the count of exactly 1.
TEST_F(ChuangYiMgrTest, ColourConfirmShowsOnTheFirstStrokeAndStays) {
  ChuangYiMgr* mgr = startLevel({2, 0, Path::Fixed, false});
  rec.settle();
  rec.percent = 40;
  frame();
  mgr->OK_JiaoShuiPanel();
  frame();
  EXPECT_FALSE(rec.called("ok Color"));
  rec.strokes = 1;
  frame();
  rec.strokes = 2;
  frame();
  EXPECT_EQ(std::count(rec.calls.begin(), rec.calls.end(), "ok Color"), 1);
  EventCenter::Broadcast(EventType::BrushSizeSlider, 50.0f);
  EXPECT_FLOAT_EQ(rec.brush, 2.02f);
}

// Adverts offer another tool in the middle of a step, so the swap must not end the step or lock
// the player out: the glue bottle changes while drawing is on, and the dryer once the colour is
// confirmed.
TEST_F(ChuangYiMgrTest, AnAdvertSwapsTheGlueBottleAndTheDryer) {
  ChuangYiMgr* mgr = startLevel({2, 2, Path::Fixed, false});
  rec.settle();
  ASSERT_TRUE(rec.canDraw);
  EventCenter::Broadcast(EventType::AdvertisingGlueOnclick, int32_t{1});
  EXPECT_TRUE(rec.called("bottle 1 shown"));
  EXPECT_TRUE(rec.canDraw);  // drawing goes on with the new bottle
  EXPECT_EQ(mgr->curGlueId, 1);
  rec.percent = 40;
  frame();
  mgr->OK_JiaoShuiPanel();
  rec.strokes = 1;
  mgr->OK_PaintPanel();
  EventCenter::Broadcast(EventType::AdvertisingDryerOnclick, int32_t{1});
  EXPECT_TRUE(rec.called("dryer 1"));
  EXPECT_TRUE(rec.called("core hidden"));  // a handle shows no core while gluing
}

TEST_F(ChuangYiMgrTest, PendantAndHandleCoreStepsCountTheirOwnChoice) {
  ChuangYiMgr* mgr = startLevel({2, 0, Path::Panel, false});
  play(*mgr, false);
  EXPECT_EQ(gc->CurState, StatePendant);
  EXPECT_TRUE(rec.called("ok Pendant"));
  // Two plays on the panel path give 3 choices for model, glue and colour and 3 more for
  // decoration and pendant, which equals the 6 offered.
  EXPECT_EQ(rec.result.gameSelectCount, rec.result.allSelectCount);
  EXPECT_EQ(std::count(rec.calls.begin(), rec.calls.end(), "handOver"), 1);
  // The level has already been handed over, so another GameOver must not produce a second
  // hand-over.
  mgr->GameOver();  // a second tap
  rec.settle();
  EXPECT_EQ(std::count(rec.calls.begin(), rec.calls.end(), "handOver"), 1);

  // A handle takes its core instead of a pendant: the core's choice counts after the sticker's.
  world.Destroy(&mgr->gameObject());
  frame();
  rec = ModeRecorder{};
  mgr = startLevel({2, 2, Path::Panel, false});
  play(*mgr, false);
  EXPECT_FALSE(rec.called("+Pendant"));
  EXPECT_TRUE(rec.called("ok Core"));
  // The cores of the handle the player chose on the panel, which the order did not name.
  EXPECT_EQ(gc->CurDayLevelInfos.CurLevelInfos.HaveModelIndex, -1);
  EXPECT_TRUE(rec.called("cores of 2"));
  EXPECT_TRUE(rec.called("core 1"));
  EXPECT_EQ(gc->CurState, StateHandleCore);
  EXPECT_EQ(rec.result.gameSelectCount, rec.result.allSelectCount);
}

}  // namespace
}  // namespace game
