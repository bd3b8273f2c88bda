/*
 * Drives the watercolour level from the colour choice to the hand-over and compares the calls it
 * makes, in order. One recorder serves as both scene and tools, so their entries land in a single
 * list, while the drops are a real ShuiCaiCtr whose state the manager reacts to. The colour
 * confirm does nothing until it has been offered, so the helpers put a frame between the player's
 * action and the confirm. The waits of the dip run on the recorder's own clock through runUntil,
 * apart from the world's frames.
 */
#include "game/modes/shuicai/ShuiCaiPaint_Mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/platform/PreferenceStore.h"
#include "engine/scene/World.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/GameEnum.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"
#include "tests/game/modes/ModeRecorder.h"
#include "tests/game/modes/PaintColours.h"

namespace game {
namespace {

// The scene with the watercolour parts, recording them; the dip's waits are timed by `clock`.
class DyeRecorder : public ModeRecorder, public ShuiCaiTools {
 public:
  // Answers hasStirred(); a test sets it to true in place of a real stirring movement.
  bool stirred = false;
  float clock = 0;
  // Waits still to run, each with its due time on `clock` and not its length.
  std::vector<std::pair<float, std::function<void()>>> timed;

  // The due time counts from the current clock, so a wait asked for inside a running action starts
  // at that action's own time. That is how a chain of waits adds up.
  void after(float seconds, std::function<void()> action) override {
    timed.emplace_back(clock + seconds, std::move(action));
  }
  // Runs the timed waits in their order up to `until`.
  void runUntil(float until) {
    for (;;) {
      // Of several waits due at the same time min_element gives the first, so they run in the
      // order they were asked for.
      auto next = std::min_element(timed.begin(), timed.end(),
                                   [](auto& a, auto& b) { return a.first < b.first; });
      if (next == timed.end() || next->first > until) break;
      clock = next->first;
      // The action is moved out and its entry erased before it runs, because it may call after(),
      // and growing the vector would invalidate `next`.
      auto action = std::move(next->second);
      timed.erase(next);
      action();
    }
    // The clock ends at `until` even when nothing was due then, so later waits count from there.
    clock = until;
  }
  // Stamps the entry with the clock in whole tenths of a second: 2.0 s is logged as @20.
  void at(const std::string& s) { log(s + " @" + std::to_string(static_cast<int>(clock * 10))); }

  void setCaseColour(const char* hex) override { log(std::string("case ") + hex); }
  void clearCaseMap() override { log("clearMap"); }
  void dyeCase() override { at("dyed"); }
  void showModelPlane() override {}
  void showCore(bool show) override { ModeRecorder::showCore(show); }
  void fillWaterColorList() override {}
  void rotateCamToCup() override { log("toCup"); }
  void createPen() override { log("pen"); }
  void penColour(int id) override { log("penColour " + std::to_string(id)); }
  void swapPenForStick() override { log("stick"); }
  void destroyPenAndStick() override { log("noPen"); }
  void startStirring() override { log("stir on"); }
  void stopStirring() override { log("stir off"); }
  bool hasStirred() const override { return stirred; }
  // With this and ranseTime at 2 s, the dip test expects the dip at 2 s, the dyeing at 3 s and the
  // confirm at 5 s.
  float toShuiCaiUpTime() const override { return 2.0f; }
  float ranseTime() const override { return 2.0f; }
  void caseToCupUp() override { at("up"); }
  void dip() override { at("dip"); }
  void cupAway() override { log("cupAway"); }
  // `done` goes to later() and is not called here, so a test can tap the confirm a second time
  // while the way back is still under way.
  void wayBack(std::function<void()> done) override {
    log("wayBack");
    later(std::move(done));
  }
  void prepareDecoration() override { log("prepare"); }
  void showPanel(Panel p, bool show) override {
    log(std::string(show ? "+" : "-") + (p == Panel::Stir ? "Stir" : "Dye"));
  }
  // The flag is ignored, so showing and hiding would log the same entry; the tests count entries
  // to see that the confirm is offered once.
  void showConfirm(Panel p, bool) override {
    at(std::string("ok ") + (p == Panel::Stir ? "Stir" : "Dye"));
  }
  void tutorialCircle() override { log("circle"); }
};

class ShuiCaiPaint_MgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests write play counts, so they get a preference store of their own; the one it
    // replaces is kept for TearDown to put back.
    previous_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    gameLinks() = {};
    // The controller is shared between tests and keeps its values, which is why startLevel sets
    // the level fields afresh and the colour test compares its count with the one before.
    gc = GameController::Instance();
    // Ids 40 and 41 are the only watercolours here; a level starts with 40, and a pick such as 7
    // is not in the dictionary.
    dic.set(40, paintColour(40, {0.2f, 0.4f, 0.9f, 1.0f}));
    dic.set(41, paintColour(41, {0.9f, 0.4f, 0.2f, 1.0f}));
    drops.WaterColorDic = &dic;
  }
  void TearDown() override {
    gameLinks() = {};
    engine::installPrefs(std::move(previous_));
  }
  // Opens a level of the given kind as if it had been played `plays` times before. Preferences,
  // level fields and links are set before the first frame, since the manager reads them as it
  // starts. A model index of 2 takes the level past the model choice, straight to the drops.
  ShuiCaiPaint_Mgr* startLevel(int plays, int kind, bool firstOrder = false) {
    gc->ModeIndex = kind;
    gc->CurDayLevelInfos.CurLevelInfos.HaveModelIndex = 2;
    gc->CurDayLevelInfos.CurLevelInfos.CleanIndex = 0;
    QXLocalStorage::setIntItem("GameFirst", firstOrder ? 0 : 1);
    QXLocalStorage::setIntItem(SaveKeys::FirstPlayKey(ColorfulDyeing, kind), plays);
    auto* mgr = world.CreateGameObject("ShuiCaiPaint_Mgr")->AddComponent<ShuiCaiPaint_Mgr>();
    mgr->scene = &rec;
    mgr->tools = &rec;
    mgr->shuicaiCtr = &drops;
    rec.steps = 3;
    frame();
    rec.settle();
    return mgr;
  }
  void frame() { world.step(1.0f / 60.0f); }
  int count(const std::string& s) const {
    return static_cast<int>(std::count(rec.calls.begin(), rec.calls.end(), s));
  }
  // Drops one colour and lets it spread over the surface.
  void dropOnce() {
    // The press makes a ring of radius 100 and the 0.1 s tick grows it to 101, which marks the
    // surface as full.
    drops.Update(0.0f, true, false);
    drops.Update(0.1f, false, false);
  }
  // From the drops to the dyed case's confirm.
  void dropStirAndDip(ShuiCaiPaint_Mgr& mgr) {
    dropOnce();
    // The manager has to see the full surface in a frame before it offers the confirm; without
    // this frame the next call would be ignored.
    frame();
    mgr.OK_selectColorPanel();
    rec.stirred = true;
    frame();
    mgr.OK_JiaobanPanel();
    // Ten seconds is well past the confirm at 5 s, and leaves the clock at 10 for any wait that
    // follows.
    rec.runUntil(10.0f);
  }

  engine::World world;
  GameController* gc = nullptr;
  PaintColorMap dic;
  ShuiCaiCtr drops;
  DyeRecorder rec;
  std::unique_ptr<engine::PreferenceStore> previous_;
};

TEST_F(ShuiCaiPaint_MgrTest, TheColourConfirmWaitsForTheFirstDropToFillTheSurface) {
  ShuiCaiPaint_Mgr* mgr = startLevel(1, 0);
  EXPECT_TRUE(rec.called("case #9A9696"));
  EXPECT_TRUE(rec.called("+Color"));
  EXPECT_TRUE(rec.called("penColour 40"));
  EXPECT_TRUE(drops.can_Draw);
  frame();
  EXPECT_FALSE(rec.called("ok Color"));
  mgr->OK_selectColorPanel();  // not yet shown: no way on
  EXPECT_FALSE(rec.called("+Stir"));
  dropOnce();
  frame();
  // A second frame with the surface still full shows that the confirm is not offered again.
  frame();
  EXPECT_EQ(count("ok Color"), 1);
}

TEST_F(ShuiCaiPaint_MgrTest, PressesBeforeTheDropsStepMakeNoDrop) {
  // startLevel is not used here, because its model index would skip the model panel that this test
  // needs open.
  gc->CurDayLevelInfos.CurLevelInfos.HaveModelIndex = -1;  // the player chooses the model
  gc->ModeIndex = 0;
  QXLocalStorage::setIntItem("GameFirst", 1);
  auto* mgr = world.CreateGameObject("ShuiCaiPaint_Mgr")->AddComponent<ShuiCaiPaint_Mgr>();
  mgr->scene = &rec;
  mgr->tools = &rec;
  mgr->shuicaiCtr = &drops;
  frame();
  dropOnce();  // a press on the case while the model panel is up
  EXPECT_TRUE(drops.list_circle.empty());
  mgr->OK_SelectPhoneCasePanel();
  dropOnce();
  EXPECT_EQ(drops.list_circle.size(), 1u);
}

TEST_F(ShuiCaiPaint_MgrTest, ChoosingAColourCountsAndOnlyAWatercolourReachesThePen) {
  startLevel(1, 0);
  const int before = gc->GameSelectCount;
  EventCenter::Broadcast(EventType::SelectColor, int32_t{7});
  EXPECT_EQ(gc->GameSelectCount, before + 1);  // any pick counts
  EXPECT_EQ(drops.colorId, 40);
  EXPECT_FALSE(rec.called("penColour 7"));
  EventCenter::Broadcast(EventType::SelectColor, int32_t{41});
  EXPECT_EQ(drops.colorId, 41);
  EXPECT_TRUE(rec.called("penColour 41"));
}

TEST_F(ShuiCaiPaint_MgrTest, StirringClosesTheDropsAndItsConfirmWaitsForAStir) {
  ShuiCaiPaint_Mgr* mgr = startLevel(1, 0);
  dropOnce();
  frame();
  mgr->OK_selectColorPanel();
  EXPECT_FALSE(drops.open);
  EXPECT_TRUE(rec.called("stir on"));
  EXPECT_TRUE(rec.called("stick"));
  EXPECT_TRUE(rec.called("circle"));  // the hint to stir
  frame();
  // The stamp is @0 because frames do not move the recorder's clock; only runUntil does.
  EXPECT_FALSE(rec.called("ok Stir @0"));
  rec.stirred = true;
  frame();
  frame();
  EXPECT_EQ(count("ok Stir @0"), 1);
}

TEST_F(ShuiCaiPaint_MgrTest, TheDipLiftsDipsDyesAtTheBottomAndOffersTheConfirmAtFiveSeconds) {
  ShuiCaiPaint_Mgr* mgr = startLevel(1, 0);
  dropStirAndDip(*mgr);
  const std::vector<std::string> want = {"stir off", "+Dye",     "noPen",     "up @0",
                                         "dip @20",  "dyed @30", "ok Dye @50"};
  // Keeps just the entries of interest in the order they came, so other calls in between do not
  // matter.
  std::vector<std::string> got;
  for (const std::string& c : rec.calls)
    if (std::find(want.begin(), want.end(), c) != want.end()) got.push_back(c);
  EXPECT_EQ(got, want);
  mgr->OK_RansePanel();
  mgr->OK_RansePanel();  // a second tap in the same frame
  EXPECT_EQ(count("wayBack"), 1);
  EXPECT_TRUE(rec.called("cupAway"));
  EXPECT_EQ(count("prepare"), 1);  // the stickers take the model on the way back
}

// After the way back: decoration from the first play on, pendants from the second (not for
// handles), the handle core for handles; the bar hides when the decoration is confirmed and
// moves on once more from the third play. 13 is the game-over recommendation, 12 the core's.
TEST_F(ShuiCaiPaint_MgrTest, TheWayBackLeadsToTheSharedStepsByPlayCount) {
  struct Case {
    int plays, kind;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {0, 0, {"recommend 13", "presentation", "ad", "handOver"}},
      {1, 0, {"decoration", "next", "hideBar", "presentation", "ad", "handOver"}},
      {2,
       0,
       {"decoration", "next", "hideBar", "next", "presentation", "hideBar", "+Pendant", "ad",
        "handOver"}},
      {0, 2, {"recommend 13", "presentation", "ad", "recommend 12", "+Core", "ad", "handOver"}},
  };
  const std::vector<std::string> keys = {"decoration",   "hideBar",      "next",     "recommend 12",
                                         "recommend 13", "presentation", "+Pendant", "+Core",
                                         "ad",           "handOver"};
  ShuiCaiPaint_Mgr* mgr = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "plays " << c.plays << " kind " << c.kind);
    // `rec` and `drops` are reset in place and keep their addresses, so the last case's manager
    // has to be gone first or it would go on driving them.
    if (mgr) {
      world.Destroy(&mgr->gameObject());
      frame();
    }
    rec = DyeRecorder{};
    drops = ShuiCaiCtr{};
    drops.WaterColorDic = &dic;
    mgr = startLevel(c.plays, c.kind);
    dropStirAndDip(*mgr);
    // Forgets the calls up to the dip, so that the list compared below starts with the way back.
    rec.calls.clear();
    mgr->OK_RansePanel();
    rec.settle();
    if (rec.called("decoration")) {
      mgr->OK_StickerModelPanle();
      // Confirming the decoration can start timed waits, so the clock is run on from 10 s before
      // the recorder settles.
      rec.runUntil(20.0f);
      rec.settle();
    }
    // Pendants and core each hold the level until their own confirm, so a case that shows them
    // must give it to reach the hand-over.
    if (rec.called("+Pendant")) mgr->OK_guashiPanel();
    if (rec.called("+Core")) mgr->GameOver();
    rec.settle();
    std::vector<std::string> got;
    // A "next" ahead of any other kept entry is dropped. With one play the list therefore begins
    // at "decoration", and the bar's move on the way there is not compared.
    for (const std::string& s : rec.calls)
      if (std::find(keys.begin(), keys.end(), s) != keys.end() && !(s == "next" && got.empty()))
        got.push_back(s);
    EXPECT_EQ(got, c.calls);
    // Ends the test if the level was not handed over, since the result below would then mean
    // nothing.
    ASSERT_TRUE(rec.handedOver);
    EXPECT_EQ(rec.result.gameEnum, ColorfulDyeing);
  }
}

TEST_F(ShuiCaiPaint_MgrTest, TheFirstOrderOfTheGameKeepsTheWholeBar) {
  startLevel(0, 0, true);
  EXPECT_FALSE(rec.called("firstOrderTrim"));
  EXPECT_TRUE(rec.called("+Color"));
}

}  // namespace
}  // namespace game
