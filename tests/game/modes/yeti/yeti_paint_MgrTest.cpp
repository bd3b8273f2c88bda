/*
 * Drives the mode manager through whole levels against a recorder that stands in for both its
 * scene and its tools, then checks the calls the manager made. A level runs from glue to an insert
 * filled by syringe to the hand-over, and time passes only through fixed frames of the test world,
 * so how long the pointer is held decides how full a compartment gets. The fixture puts in place
 * the shared state the manager runs on (preferences, game links, controller, colour dictionary)
 * before the first frame. A table test checks the insert's placement on its own, without a
 * manager.
 */
#include "game/modes/yeti/yeti_paint_Mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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
#include "tests/game/modes/PaintColours.h"

namespace game {
namespace {

const Rgba kFirst{0.9f, 0.2f, 0.2f, 1}, kSecond{0.2f, 0.3f, 0.9f, 1};

// The scene with the liquid parts: an insert of two compartments and a syringe that records
// where it goes; the pointer is what the test holds.
class LiquidRecorder : public ModeRecorder, public YetiTools {
 public:
  int designs = 9, design = 6;
  bool held = false;
  // The insert keeps raw pointers to these elements, so the vector must not be resized once
  // createGlass has run.
  std::vector<fillLiquid> compartments{2};
  std::unique_ptr<glass> insert;
  glm::vec3 placedAt{0.0f};

  void applyCaseMaterial() override { log("caseMaterial"); }
  void showGlueLayer(bool show) override { log(show ? "glue shown" : "glue hidden"); }
  void hideGlue() override { log("hideGlue"); }
  void showModelPlane() override {}
  int glueBottleCount() const override { return glueBottles; }
  void createGlueBottle(int id) override { log("bottle " + std::to_string(id)); }
  void showGlueBottle() override {}
  void destroyGlueBottle() override { log("noBottle"); }
  void setGlueCanDraw(bool on) override { canDraw = on; }
  float gluePercent() const override { return percent; }
  void fillAllGlue() override { log("fillAll"); }
  void setGlueProgress(float p) override { progress = p; }
  int glassCount() const override { return designs; }
  // The recorder keeps ownership and hands out a bare pointer; a second call destroys the insert
  // made before it.
  glass* createGlass(int k, glm::vec3 at) override {
    log("glass " + std::to_string(k));
    placedAt = at;
    glass::Hooks hooks;
    // The insert asks for the syringe to move by broadcasting an event, so the test covers that
    // route as well: the move shows up as a logged placeSyringe call.
    hooks.switchSyringe = [](glm::vec3 p) { EventCenter::Broadcast(EventType::SwitchSyringe, p); };
    insert = std::make_unique<glass>(std::move(hooks));
    for (size_t i = 0; i < compartments.size(); ++i) {
      compartments[i].Start(kFirst);
      insert->liquids.push_back(&compartments[i]);
      // Each x equals the compartment's index, which lets the log line "syringe at 1" name the
      // second compartment.
      insert->liquidsPos.push_back({static_cast<float>(i), 0, 0});
    }
    return insert.get();
  }
  // Ignores its argument so that the design is predictable: the default 6 is what makes the log
  // read "glass 6".
  int randomDesign(int) override { return design; }
  void fillSyringeList() override {}
  SyringeAni* placeSyringe(glm::vec3 p, const Rgba& c) override {
    log("syringe at " + std::to_string(static_cast<int>(p.x)));
    syringeColour = c;
    // No syringe object is built, so the manager has to run with a null one throughout these
    // tests.
    return nullptr;
  }
  void hideSyringe() override { log("hideSyringe"); }
  void clickHint() override { log("clickHint"); }
  // The held flag is the only input a test controls; a release or a pointer over the UI is never
  // reported.
  void pointer(bool& h, bool& released, bool& overUI) const override {
    h = held;
    released = false;
    overUI = false;
  }
  Rgba syringeColour{0.0f};
};

// Gives each test its own world, recorder and colour dictionary, while the controller is a shared
// instance whose fields startLevel sets again for every level.
class YetiMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The preferences are swapped for a fresh store, and the previous one is kept so TearDown can
    // put it back; saved values therefore don't pass from one test to the next.
    previous_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    gameLinks() = {};
    gc = GameController::Instance();
    // Only 50 and 51 are known liquids here; any other id, such as 7, must be ignored when chosen.
    dic.set(50, paintColour(50, kFirst));
    dic.set(51, paintColour(51, kSecond));
  }
  void TearDown() override {
    gameLinks() = {};
    engine::installPrefs(std::move(previous_));
  }
  // Recorder settings that shape the start, such as the number of models, must be set before this
  // call, because it already runs the first frame.
  yeti_paint_Mgr* startLevel(int kind = 0) {
    gc->ModeIndex = kind;
    gc->CurDayLevelInfos.CurLevelInfos.HaveModelIndex = 1;
    gc->CurDayLevelInfos.CurLevelInfos.CleanIndex = 0;
    gc->PenId = 9;  // past the shop: bottle 0
    QXLocalStorage::setIntItem("GameFirst", 1);
    QXLocalStorage::setIntItem(SaveKeys::FirstPlayKey(liquidColoring, kind), 2);
    auto* mgr = world.CreateGameObject("yeti_paint_Mgr")->AddComponent<yeti_paint_Mgr>();
    // The component's links are filled in after it is added but before the first frame, so they
    // are there when the world first steps it.
    mgr->scene = &rec;
    mgr->tools = &rec;
    mgr->SyringeColorDic = &dic;
    rec.steps = 3;
    frame();
    rec.settle();
    return mgr;
  }
  void frame() { world.step(1.0f / 60.0f); }
  void seconds(float s) {
    // The product is cut to whole frames: 16.6 seconds gives about 996 steps of 1/60 s.
    for (int i = 0; i < static_cast<int>(s * 60); ++i) frame();
  }
  // Glue to the insert on the case.
  void glueThenInsert(yeti_paint_Mgr& mgr) {
    rec.percent = 40;
    // One frame passes between the new coat percentage and the confirmation, so the manager can
    // see the 40 before the panel closes.
    frame();
    mgr.OK_JiaoShuiPanel();
    rec.settle();
  }

  engine::World world;
  GameController* gc = nullptr;
  PaintColorMap dic;
  LiquidRecorder rec;
  std::unique_ptr<engine::PreferenceStore> previous_;
};

TEST(GlassPlacement, ByKindModelAndDesign) {
  struct Case {
    ModelKind kind;
    int model, design;
    glm::vec3 want;
  };
  const Case cases[] = {
      {ModelKind::Phone, 0, 0, {0.004f, 0.079f, 0.008f}},
      {ModelKind::Flat, 3, 6, {0.0014f, 0.097f, 0.0028f}},
      {ModelKind::Phone, 3, 1, {0.009f, 0.079f, 0.008f}},
      {ModelKind::Phone, 3, 6, {0.0183f, 0.079f, 0.008f}},
      {ModelKind::Phone, 10, 0, {0.0058f, 0.079f, 0.008f}},
      {ModelKind::Phone, 10, 2, {0.0005f, 0.079f, 0.008f}},
      {ModelKind::Phone, 10, 6, {0.0129f, 0.079f, 0.008f}},
      {ModelKind::Phone, 10, 8, {0.002f, 0.079f, 0.008f}},
  };
  for (const Case& c : cases) {
    // The last argument is the default x: it comes back unchanged for phone model 0, while the
    // rows for models 3 and 10 expect an x that depends on the design.
    const glm::vec3 at = glassPlacement(c.kind, c.model, c.design, 0.004f);
    EXPECT_FLOAT_EQ(at.x, c.want.x) << c.model << "/" << c.design;
    EXPECT_FLOAT_EQ(at.y, c.want.y);
    EXPECT_FLOAT_EQ(at.z, c.want.z);
  }
}

TEST_F(YetiMgrTest, GlueThenTheInsertFilledToTheHandOverWithNoDecoration) {
  yeti_paint_Mgr* mgr = startLevel();
  EXPECT_TRUE(rec.called("bottle 0"));
  EXPECT_TRUE(rec.called("+Glue"));
  EXPECT_FALSE(rec.called("firstOrderTrim"));
  glueThenInsert(*mgr);
  EXPECT_TRUE(rec.called("noBottle"));
  EXPECT_TRUE(rec.called("glass 6"));
  EXPECT_TRUE(rec.called("+Color"));
  EXPECT_TRUE(rec.called("syringe at 0"));
  EXPECT_EQ(rec.syringeColour, kFirst);  // filling works before any choice
  mgr->OK_PaintPanel();                  // not full yet: no way on
  EXPECT_FALSE(rec.called("spin"));
  rec.held = true;
  // Long enough to fill the first compartment and bring the syringe to the second, but too short
  // to fill both, so the confirm button must still be missing.
  seconds(8.2f);
  EXPECT_TRUE(rec.called("syringe at 1"));
  EXPECT_FALSE(rec.called("ok Color"));
  seconds(8.3f);
  EXPECT_TRUE(rec.called("ok Color"));
  // The tapping hint comes with the syringe, not again when it moves on.
  EXPECT_EQ(std::count(rec.calls.begin(), rec.calls.end(), "clickHint"), 1);
  mgr->OK_PaintPanel();
  rec.settle();
  ASSERT_TRUE(rec.handedOver);
  EXPECT_FALSE(rec.called("decoration"));
  EXPECT_FALSE(rec.called("+Pendant"));
  EXPECT_TRUE(rec.called("ad"));
  EXPECT_EQ(rec.result.gameEnum, liquidColoring);
  EXPECT_TRUE(rec.compartments[0].off());  // the insert goes along, switched off
}

TEST_F(YetiMgrTest, TheGlueStepEndsOnceWhenTheCoatReachesTheModelsTarget) {
  yeti_paint_Mgr* mgr = startLevel();
  // Targets are looked up by model index: model 1 gets 60, and model 2 gets 101, which is out of
  // range.
  mgr->list_fillPercent = {40.0f, 60.0f, 101.0f};
  mgr->SelectPhoneCase(1);
  expectGlueCompletesOnce(rec, 60.0f, [this] { frame(); });
  EXPECT_TRUE(rec.called("hideGlue"));
  // A target outside 0..100 falls back to the default.
  mgr->SelectPhoneCase(2);
  EXPECT_FLOAT_EQ(mgr->tatget_fillPercent, yeti_paint_Mgr::kDefaultGlueTarget);
}

TEST_F(YetiMgrTest, TheChosenLiquidIsAppliedAgainAtTheNextCompartment) {
  yeti_paint_Mgr* mgr = startLevel();
  glueThenInsert(*mgr);
  rec.held = true;
  // Half the time of the 8.2 second fill, so the first compartment is partly filled and still the
  // current one when the liquid changes.
  seconds(4.0f);
  const int before = gc->GameSelectCount;
  EventCenter::Broadcast(EventType::SelectColor, int32_t{7});  // not a syringe liquid
  EXPECT_EQ(gc->GameSelectCount, before);
  // The height falls from 1.1 as liquid goes in, so a value still under 0.1 shows that the unknown
  // id did not empty the compartment.
  EXPECT_LT(rec.compartments[0].height, 0.1f);
  EventCenter::Broadcast(EventType::SelectColor, int32_t{51});
  EXPECT_FLOAT_EQ(rec.compartments[0].height, 1.1f);  // emptied for the new liquid
  EXPECT_EQ(rec.compartments[0].frontColor, kSecond);
  EXPECT_EQ(mgr->syringeColor, kSecond);
  seconds(8.3f);
  // createGlass started this compartment with the first colour, so finding the second one here
  // proves the choice was carried over.
  EXPECT_EQ(rec.compartments[1].frontColor, kSecond);
  EXPECT_EQ(rec.syringeColour, kSecond);
}

TEST_F(YetiMgrTest, WithoutInsertDesignsTheStepCanStillBeConfirmed) {
  // With no designs there is nothing to fill, so the confirm button has to appear although the
  // pointer is never held.
  rec.designs = 0;
  yeti_paint_Mgr* mgr = startLevel();
  glueThenInsert(*mgr);
  frame();
  EXPECT_TRUE(rec.called("ok Color"));
  mgr->OK_PaintPanel();
  rec.settle();
  EXPECT_TRUE(rec.handedOver);
}

TEST_F(YetiMgrTest, AHandleOrderWithNoModelsHereStillEndsInTheShop) {
  rec.models = 0;  // the mode has no handle cases
  yeti_paint_Mgr* mgr = startLevel(2);
  EXPECT_FALSE(rec.called("stage 1"));
  rec.settle();
  EXPECT_TRUE(rec.called("+Model"));  // the ordered model is not there: the panel path
  mgr->OK_SelectPhoneCasePanel();
  glueThenInsert(*mgr);
  rec.held = true;
  // Covers both compartments in one hold, as the 8.2 and 8.3 second holds do together in the first
  // level test.
  seconds(16.6f);
  mgr->OK_PaintPanel();
  rec.settle();
  EXPECT_TRUE(rec.handedOver);
  EXPECT_FALSE(rec.called("+Core"));
}

}  // namespace
}  // namespace game
