/*
 * Plays a bubble level through its manager: choose the case, spray it, dry it, press the bubbles
 * and hand over the result. BubbleRecorder logs the calls to the scene, while the bubbles belong
 * to a real paopaoCaseItem whose press count the manager reads frame by frame. toPressing() walks
 * through the steps before the pressing in their required order. The tests then press bubbles
 * directly, without pointer input, and look in the log for the confirm button.
 */
#include "game/modes/paopao/PaoPaoPaint_Mgr.h"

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
#include "game/modes/paopao/paopaoCaseItem.h"
#include "tests/game/modes/ModeRecorder.h"

namespace game {
namespace {

// The recording scene with the bubbles of a staged case that the test presses by hand.
class BubbleRecorder : public ModeRecorder, public BubbleTools {
 public:
  // May be null, which means a staged case without a bubble controller.
  paopaoCaseItem* item = nullptr;
  float metallic = 0;

  paopaoCaseItem* bubbles() override { return item; }
  void showPressPanel(bool show) override { log(show ? "+Press" : "-Press"); }
  void showPressConfirm(bool show) override { log(show ? "ok Press" : "no Press"); }
  void showClickHint() override { log("clickHint"); }
  void setCaseMetallic(float value) override { metallic = value; }
};

class PaoPaoPaint_MgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    gc = GameController::Instance();
    gc->ModeIndex = 0;
    gc->DryerId = 7;  // a shop id beyond the dryers of the scene
    QXLocalStorage::setIntItem("GameFirst", 1);
    rec.steps = 3;
    item = world.CreateGameObject("case")->AddComponent<paopaoCaseItem>();
    rec.item = item;
  }
  // The case's bubbles, set up when the manager's first frame starts the case.
  void makeBubbles(int n) {
    engine::GameObject* parent = world.CreateGameObject("bubbles");
    for (int i = 0; i < n; ++i)
      world.CreateGameObject("bubble")->transform().SetParent(&parent->transform(), false);
    // A test that skips makeBubbles() leaves the item without a parent object, and so with no
    // bubbles to press.
    item->bubbleParent = parent;
  }
  void TearDown() override { engine::installPrefs(std::move(previous_)); }

  // The three interfaces are set before the first frame, because that frame starts the manager.
  PaoPaoPaint_Mgr* start() {
    auto* mgr = world.CreateGameObject("PaoPaoPaint_Mgr")->AddComponent<PaoPaoPaint_Mgr>();
    mgr->scene = &rec;
    mgr->tools = &rec;
    mgr->bubbleTools = &rec;
    frame();
    return mgr;
  }
  // Up to the pressing: case 2, one colour, dried.
  PaoPaoPaint_Mgr* toPressing() {
    PaoPaoPaint_Mgr* mgr = start();
    rec.settle();
    EventCenter::Broadcast(EventType::SelectPopBubbles, int32_t{2});
    mgr->OK_SelectPhoneCasePanel();
    EventCenter::Broadcast(EventType::SelectColor, int32_t{4});
    // The manager looks at the strokes during a frame, so one has to run before the colours are
    // confirmed.
    rec.strokes = 1;
    frame();
    mgr->OK_PaintPanel();
    mgr->OK_ChuifengjiPanel();
    frame();
    return mgr;
  }
  // Presses bubbles in order until `sum` are in this cycle, then lets a frame run.
  void pressed(int sum) {
    // Starts from bubble 0 on each call and stops at the wanted sum or after the last bubble, so
    // asking for too many still ends. The frame afterwards lets the manager see the count.
    for (int i = 0; item->sum_PressPaoPao < sum && i < item->bsCount; ++i) item->PressPaoPao(i);
    frame();
  }
  int count(const std::string& call) const {
    return static_cast<int>(std::count(rec.calls.begin(), rec.calls.end(), call));
  }
  void frame() { world.step(1.0f / 60.0f); }

  engine::World world;
  GameController* gc = nullptr;
  BubbleRecorder rec;
  paopaoCaseItem* item = nullptr;
  std::unique_ptr<engine::PreferenceStore> previous_;
};

TEST_F(PaoPaoPaint_MgrTest, ALevelGoesFromTheCaseThroughSprayAndDryerToThePressing) {
  makeBubbles(20);
  PaoPaoPaint_Mgr* mgr = toPressing();
  EXPECT_EQ(gc->CurGameEnum, PopBubbles);
  EXPECT_FLOAT_EQ(rec.metallic, PaoPaoPaint_Mgr::kMetallic);
  EXPECT_EQ(mgr->AllSelectCount, 4);
  EXPECT_EQ(mgr->caseId, 2);
  // Shop id 7 has no dryer in this scene, so the manager falls back to dryer 0.
  EXPECT_EQ(mgr->curDryerId, 0);
  EXPECT_TRUE(rec.called("dryer 0"));
  EXPECT_TRUE(rec.called("colour 4"));
  EXPECT_TRUE(rec.called("hideBar"));
  EXPECT_TRUE(rec.called("+Press"));
  EXPECT_TRUE(rec.called("clickHint"));  // never finished in this mode yet
  EXPECT_TRUE(item->canPress);
  EXPECT_FALSE(rec.called("ok Press"));
  EXPECT_EQ(count("next"), 2);

  mgr->OK_pressPaoPaoPanel();
  EXPECT_FALSE(item->canPress);
  EXPECT_TRUE(rec.called("-Press"));
  rec.settle();
  // Stops the test here if there was no hand-over, since the result below would then hold nothing
  // from this level.
  ASSERT_TRUE(rec.handedOver);
  EXPECT_TRUE(rec.called("ad"));
  EXPECT_EQ(rec.result.gameEnum, PopBubbles);
  EXPECT_EQ(rec.result.caseId, 2);
  EXPECT_EQ(rec.result.gameSelectCount, 2);  // the case and the colour
  EXPECT_EQ(rec.result.allSelectCount, 4);
}

TEST_F(PaoPaoPaint_MgrTest, TheColourConfirmFollowsTheStrokesBegun) {
  PaoPaoPaint_Mgr* mgr = start();
  rec.settle();
  mgr->OK_SelectPhoneCasePanel();
  frame();
  EXPECT_FALSE(rec.called("ok Color"));
  rec.strokes = 2;
  frame();
  // A second frame with the same strokes must not show the button again.
  frame();
  EXPECT_EQ(count("ok Color"), 1);
}

TEST_F(PaoPaoPaint_MgrTest, ThePressConfirmLatchesAtTheThreshold) {
  const struct {
    int bubbles;
    // The threshold is 4, or the bubble count if that is smaller: 20, 5 and 4 bubbles need 4, so 3
    // is just short; 2 bubbles need 2 and 1 needs 1.
    int below;  // pressed in just before the threshold
  } cases[] = {{20, 3}, {5, 3}, {4, 3}, {2, 1}, {1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bubbles);
    makeBubbles(c.bubbles);
    PaoPaoPaint_Mgr* mgr = toPressing();
    pressed(c.below);
    EXPECT_EQ(count("ok Press"), 0);
    // The last bubble of a small case pops back on the frame after it is pressed.
    pressed(c.below + 1);
    // Presses whatever is left, so that the cycle ends and the count drops back to 0 with the
    // confirm already shown.
    pressed(c.bubbles);
    frame();
    EXPECT_EQ(count("ok Press"), 1);
    EXPECT_EQ(item->sum_PressPaoPao, 0);
    // A new cycle that stays below the threshold neither hides the confirm nor shows it a second
    // time.
    pressed(c.below);
    EXPECT_EQ(count("ok Press"), 1);
    EXPECT_FALSE(rec.called("no Press"));
    // Manager and case are both replaced, because the next case needs its bubbles in place before
    // the first frame. The recorder must then point to the new item, and its log is emptied so the
    // counts start from 0.
    mgr->gameObject().SetActive(false);
    world.Destroy(&mgr->gameObject());
    item->gameObject().SetActive(false);
    world.Destroy(&item->gameObject());
    frame();
    rec.calls.clear();
    item = world.CreateGameObject("case")->AddComponent<paopaoCaseItem>();
    rec.item = item;
  }
}

TEST_F(PaoPaoPaint_MgrTest, ACaseWithoutBubblesCanBeConfirmedAtOnce) {
  toPressing();
  // With no bubbles the threshold is 0, which is met before any press.
  EXPECT_EQ(count("ok Press"), 1);
}

TEST_F(PaoPaoPaint_MgrTest, AStagedCaseWithoutABubbleControllerCanBeConfirmedAtOnce) {
  // Set before toPressing(), so the manager meets the null item at each step, including the final
  // confirm.
  rec.item = nullptr;
  PaoPaoPaint_Mgr* mgr = toPressing();
  EXPECT_EQ(count("ok Press"), 1);
  mgr->OK_pressPaoPaoPanel();
  rec.settle();
  EXPECT_TRUE(rec.handedOver);
}

}  // namespace
}  // namespace game
