/*
 * Takes the stencil mode's manager from the choice of a phone to the hand-over and checks what it
 * asks of the scene. StencilRecorder serves as both scene and tools: it logs the calls, while the
 * stencil set and the spray behind it are real objects. toColouring() brings the manager to the
 * colouring step; from there the tests broadcast the set's end event, confirm panels and call
 * settle() before reading later steps from the log. Preferences and the shared GameController
 * carry state into the manager, so both are prepared before it starts.
 */
#include "game/modes/moban/moban_Paint_Mgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/PreferenceStore.h"
#include "engine/scene/World.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/GameEnum.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"
#include "game/modes/moban/SideFlipEffect.h"
#include "game/modes/moban/SidePlane.h"
#include "game/paint/SprayPaintTemplate.h"
#include "tests/game/modes/ModeRecorder.h"

namespace game {
namespace {

// The recording scene with a real stencil spray over two layers and a stencil set of `sheets`.
class StencilRecorder : public ModeRecorder, public MobanTools {
 public:
  engine::World* world = nullptr;
  int sheets = 2;
  // When false, createStencilSet() returns null, the case in which the mode has to do without a
  // set.
  bool haveSet = true;
  engine::Image layers[2] = {engine::Image(8, 8), engine::Image(8, 8)};
  engine::Image picture{8, 8};
  PaintColorMap colours;
  // Must stay below `layers` and `colours`: members are initialised in declaration order, and this
  // initializer uses both.
  std::unique_ptr<SprayPaintTemplate> painter =
      std::make_unique<SprayPaintTemplate>(std::vector<engine::Image*>{&layers[0], &layers[1]},
                                           nullptr, colours, 0, SprayPaintTemplate::Hooks{});

  SprayPaintTemplate* spray() override { return painter.get(); }
  void showCan(bool show) override { log(show ? "can shown" : "can hidden"); }
  void destroyCan() override { log("can gone"); }
  void setProgress(float) override {}
  void fillColorList() override {}
  void showModelPlane() override {}
  void showRecommendButtons(bool show) override { log(show ? "recommend on" : "recommend off"); }
  // Builds a new set on each call and needs `world` to be set. The loader gives three pictures
  // whatever the number of sheets, so the default two sheets are what limits the set.
  SidePlane* createStencilSet() override {
    if (!haveSet) return nullptr;
    engine::GameObject* root = world->CreateGameObject("Moban1");
    auto* plane = root->AddComponent<SidePlane>();
    for (int i = 0; i < sheets; ++i) {
      engine::GameObject* sheet = world->CreateGameObject("up");
      sheet->SetActive(false);
      plane->stencilUps.push_back(sheet->AddComponent<SideFlipEffect>());
      plane->stencilDowns.push_back(world->CreateGameObject("down"));
    }
    plane->loadPictures = [this](const std::string&, const std::string&) {
      return SidePlane::Pictures(3, &picture);
    };
    return plane;
  }
  void placeStencilSet(SidePlane&, glm::vec3 position, bool onModel) override {
    placedAt = position;
    log(onModel ? "placed on the model" : "placed");
  }
  void layFilms(SidePlane&) override { log("films"); }
  glm::vec3 placedAt{0.0f};
};

class moban_Paint_MgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An in-memory store keeps saved play counts out of the real preferences; the old store is
    // kept and put back in TearDown.
    previous_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    // The controller is shared by the tests, and one of them changes ModeIndex, so the fields used
    // here are set again for each test.
    gc = GameController::Instance();
    gc->ModeIndex = 0;
    gc->CurDayLevelInfos.CurLevelInfos.HaveModelIndex = -1;
    gc->CurDayLevelInfos.CurLevelInfos.CleanIndex = 0;
    QXLocalStorage::setIntItem("GameFirst", 1);
    rec.world = &world;
    rec.steps = 3;
  }
  void TearDown() override { engine::installPrefs(std::move(previous_)); }

  // Leaves the manager in the colouring step with phone 3 chosen. The play count is saved before
  // the manager exists, and the scene and tools are set before its first frame. That frame and
  // settle() must come before the choice is broadcast and confirmed.
  moban_Paint_Mgr* toColouring(int plays = 0) {
    QXLocalStorage::setIntItem(SaveKeys::FirstPlayKey(PatternColoring, 0), plays);
    auto* mgr = world.CreateGameObject("moban_Paint_Mgr")->AddComponent<moban_Paint_Mgr>();
    mgr->scene = &rec;
    mgr->tools = &rec;
    world.step(1.0f / 60.0f);
    rec.settle();
    EventCenter::Broadcast(EventType::SelectPhone, int32_t{3});
    mgr->OK_SelectPhoneCasePanel();
    return mgr;
  }

  engine::World world;
  GameController* gc = nullptr;
  StencilRecorder rec;
  std::unique_ptr<engine::PreferenceStore> previous_;
};

TEST_F(moban_Paint_MgrTest, ColouringLaysOnAStencilSetThatTheSprayFollows) {
  moban_Paint_Mgr* mgr = toColouring();
  SidePlane* set = mgr->cur_mobanItem.get();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(gc->CurGameEnum, PatternColoring);
  EXPECT_EQ(set->CurCaseIndex, 3);
  EXPECT_TRUE(rec.called("placed"));
  EXPECT_TRUE(rec.called("films"));
  // The spray takes its template id from the set, so both work with the same set number.
  EXPECT_EQ(rec.painter->curTemplateId, set->index);
  EXPECT_EQ(rec.painter->list_mobanT.size(), 2u);  // two sheets for three pictures
  EXPECT_TRUE(rec.painter->canDraw);
  EXPECT_TRUE(rec.called("+Color"));
  EXPECT_TRUE(rec.called("recommend off"));
  EXPECT_TRUE(rec.called("can hidden"));  // the first sheet is flipping in
  EXPECT_FALSE(rec.called("ok Color"));

  // Sent by hand in place of the event a set raises after its last sheet has turned out, so no
  // flips have to be run.
  EventCenter::Broadcast(EventType::PaintingEnd);
  EXPECT_TRUE(rec.called("ok Color"));
  EXPECT_FALSE(rec.painter->canDraw);
}

TEST_F(moban_Paint_MgrTest, TheStencilSetSitsAtTheOffsetOfItsModelAndSet) {
  moban_Paint_Mgr* mgr = toColouring();
  // The test does not fix the set number, so the expected offset is worked out from the number the
  // set holds.
  EXPECT_EQ(rec.placedAt, mgr->TemplateOri(ModelKind::Phone, 3, mgr->cur_mobanItem->index));
  const glm::vec3 phone = moban_Paint_Mgr::kPhoneTemplateOri;
  // Phone model 3 shifts x by set: 0.0045 for set 2 and 0.0095 for set 8. Model 10 shifts to
  // 0.0033 for set 8 but takes the default for set 7. The Flat and Handle rows repeat model 3 with
  // set 8, which moves a phone, and still expect their own constants.
  const struct {
    ModelKind kind;
    int model, set;
    glm::vec3 expected;
  } cases[] = {
      {ModelKind::Phone, 0, 8, phone},
      {ModelKind::Phone, 3, 2, {0.0045f, phone.z, phone.z}},  // y takes the default z
      {ModelKind::Phone, 3, 8, {0.0095f, phone.z, phone.z}},
      {ModelKind::Phone, 10, 8, {0.0033f, phone.y, phone.z}},
      {ModelKind::Phone, 10, 7, phone},
      {ModelKind::Flat, 3, 8, moban_Paint_Mgr::kFlatTemplateOri},
      {ModelKind::Handle, 3, 8, moban_Paint_Mgr::kHandleTemplateOri},
  };
  for (const auto& c : cases) {
    const glm::vec3 p = mgr->TemplateOri(c.kind, c.model, c.set);
    EXPECT_EQ(p, c.expected) << static_cast<int>(c.kind) << " model " << c.model << " set "
                             << c.set;
  }
}

TEST_F(moban_Paint_MgrTest, AHandleSetIsPlacedOnTheStagedGrip) {
  // Must come before toColouring(), since the manager chooses the kind of model on the way there.
  gc->ModeIndex = 2;
  toColouring();
  EXPECT_TRUE(rec.called("placed on the model"));
  EXPECT_EQ(rec.placedAt, moban_Paint_Mgr::kHandleTemplateOri);
}

TEST_F(moban_Paint_MgrTest, TheStepBarGoesAsSoonAsTheDecorationIsConfirmed) {
  // One earlier play brings in the decoration step; with none the level would be handed over
  // without it.
  moban_Paint_Mgr* mgr = toColouring(1);
  EventCenter::Broadcast(EventType::PaintingEnd);
  mgr->OK_PaintPanel();
  rec.settle();
  ASSERT_TRUE(rec.called("decoration"));
  EXPECT_FALSE(rec.called("hideBar"));
  mgr->OK_StickerModelPanle();
  EXPECT_TRUE(rec.called("hideBar"));
}

TEST_F(moban_Paint_MgrTest, WithoutAStencilSetTheColoursCanBeConfirmedAtOnce) {
  rec.haveSet = false;
  moban_Paint_Mgr* mgr = toColouring();
  // No PaintingEnd can come from a set that does not exist, so the confirm has to be offered
  // without one.
  EXPECT_TRUE(rec.called("ok Color"));
  mgr->OK_PaintPanel();
  rec.settle();
  EXPECT_TRUE(rec.handedOver);
}

TEST_F(moban_Paint_MgrTest, ConfirmedColoursGoOnByPlayCount) {
  const struct {
    int plays;
    bool decoration;
  } cases[] = {{0, false}, {1, true}, {2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plays);
    // The recorder outlives each case, so calls and the hand-over flag left from the last one
    // would pass the checks wrongly.
    rec.calls.clear();
    rec.handedOver = false;
    moban_Paint_Mgr* mgr = toColouring(c.plays);
    EventCenter::Broadcast(EventType::PaintingEnd);
    mgr->OK_PaintPanel();
    rec.settle();
    EXPECT_TRUE(rec.called("can gone"));
    EXPECT_EQ(rec.called("decoration"), c.decoration);
    EXPECT_EQ(rec.handedOver, !c.decoration);
    // The next case broadcasts the same events to a new manager, so this one is switched off and
    // removed first, and a frame is run before the next is made.
    mgr->gameObject().SetActive(false);
    world.Destroy(&mgr->gameObject());
    world.step(1.0f / 60.0f);
  }
}

}  // namespace
}  // namespace game
