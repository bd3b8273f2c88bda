/*
 * Tests the panel that recommends one item per craft step, ticks it once the player uses it and
 * brings it back on undo. ShowRecommend looks the step up in the tables, fills one of three slots
 * and records the id in recommendDic; RecommendButtonClick takes the id out and plays a reward,
 * and Revocation puts it back. The GameController singleton, links, tweens, table source and
 * preferences outlive a test, so the fixture sets them up afresh each time. Two later tests reach
 * the panel through the step link that its creation fills.
 */
#include "game/core/RecommeController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Screen.h"
#include "engine/scene/TransformTweens.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameController.h"
#include "game/core/GameEnum.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/RecommendTables.h"
#include "game/core/SaveKeys.h"
#include "game/core/StateCtr.h"
#include "game/core/StateItem.h"

namespace game {
namespace {

constexpr const char* kEffect = "Effects/RecommendReward";

// Ids of the drawn table (later plays) and of the first-play table.
constexpr int32_t kSpray = 7, kSticker = 40, kSticker3D = 47, kMark = 18, kWater = 30;
// Differs from kSpray, so curId alone tells which table was read.
constexpr int32_t kFirstSpray = 3;

// A craft scene's panel with three slot buttons (picture and tick children), tables served from
// the fixture, and a spray design order on a phone case played before.
class RecommendControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    // Must come before makeController(), because creating the controller fills showRecommend in
    // these links and a later reset would wipe it.
    gameLinks() = {};
    engine::tweens().clear();
    // The lambda captures the fixture, so TearDown has to drop it before the fixture goes away.
    recommendTablesSource() = [this] { return &tables; };
    gc = GameController::Instance();
    gc->CurGameEnum = SprayColorDesign;
    gc->ModeIndex = 0;
    gc->CurState = StateSpray;
    gc->IsShowRecommend = false;
    // A count of 1 marks the mode as played before, which selects StateDic; 0 would select
    // StateFirstDic.
    setPlays(1);

    // A step can lack an item in two ways: a key mapped to nullopt, as StateModel here, or no key
    // at all, as StateGlue. Both must give no recommendation.
    tables.StateDic = {{StateModel, std::nullopt},        {StateSpray, display(kSpray)},
                       {StateWater, display(kWater)},     {StateSyringe, std::nullopt},
                       {StateSticker, display(kSticker)}, {StateSticker3D, display(kSticker3D)},
                       {StateMark, display(kMark)},       {StatePendant, std::nullopt}};
    tables.StateFirstDic = {{StateSpray, display(kFirstSpray)}};

    world.templates().add(kEffect, [](engine::World& w) { return w.CreateGameObject("Reward"); });
    ctr = makeController();
  }
  void TearDown() override {
    recommendTablesSource() = nullptr;
    gameLinks() = {};
    engine::tweens().clear();
    engine::installPrefs(std::move(previous_));
  }

  // Play count of the spray design mode on every model kind.
  void setPlays(int plays) {
    for (int kind : {0, 1, 2})
      QXLocalStorage::setIntItem(SaveKeys::FirstPlayKey(SprayColorDesign, kind), plays);
  }

  // The picture of item `id` is id+1 pixels wide and twice as high, so sizes tell items apart.
  RecommendDisplay display(int32_t id) {
    // Each image is held by its own pointer, so the address a sprite keeps stays valid while the
    // vector grows. Id 40, for example, gives a picture 41 wide and 82 high.
    images.push_back(std::make_unique<engine::Image>(id + 1, 2 * (id + 1)));
    return RecommendDisplay(id, engine::Sprite::whole(*images.back()));
  }

  // The order of creation matters. The three buttons become children 0 to 2 of the panel, so a
  // reward effect lands at index 3 or later, and within a button the picture is child 0 and the
  // tick child 1, as picture() and tick() expect. Buttons start hidden, so look() begins as "---".
  RecommeController* makeController() {
    engine::GameObject* root = world.CreateGameObject("RecommendPanel");
    auto* c = root->AddComponent<RecommeController>();
    c->rewardEffect = kEffect;
    for (auto& slot : c->recommendList) {
      engine::GameObject* button = child(root, "button", false);
      child(button, "picture", true)->AddComponent<engine::UiImage>();
      child(button, "tick", true);
      slot = button;
    }
    return c;
  }
  engine::GameObject* child(engine::GameObject* parent, const char* name, bool active) {
    engine::GameObject* o = world.CreateGameObject(name);
    o->transform().SetParent(&parent->transform());
    // pictureSize() reads sizeDelta from this component.
    o->AddComponent<engine::RectTransform>();
    o->SetActive(active);
    return o;
  }

  engine::GameObject* button(int slot) const { return ctr->recommendList[slot].get(); }
  engine::GameObject* picture(int slot) const {
    return &button(slot)->transform().GetChild(0)->gameObject();
  }
  // Reads the tick's own flag, which does not depend on whether its button is shown.
  bool tick(int slot) const {
    return button(slot)->transform().GetChild(1)->gameObject().activeSelf();
  }
  glm::vec2 pictureSize(int slot) const {
    return picture(slot)->GetComponent<engine::RectTransform>()->sizeDelta;
  }
  const engine::Image* pictureImage(int slot) const {
    return picture(slot)->GetComponent<engine::UiImage>()->sprite.texture;
  }
  // "v" shown, "-" hidden, per slot.
  std::string look() const {
    std::string s;
    for (int i = 0; i < RecommeController::kSlotCount; ++i)
      s += button(i)->activeSelf() ? 'v' : '-';
    return s;
  }
  // Effects are parented to the panel beside the slots, so whatever exceeds the three slot
  // children is a reward: four children mean one.
  int rewards() const {
    return static_cast<int>(ctr->gameObject().transform().childCount()) -
           RecommeController::kSlotCount;
  }

  engine::World world;
  GameController* gc = nullptr;
  RecommeController* ctr = nullptr;
  RecommendTables tables;
  std::vector<std::unique_ptr<engine::Image>> images;
  std::unique_ptr<engine::PreferenceStore> previous_;
};

TEST_F(RecommendControllerTest, EachStepShowsInItsSlot) {
  struct Case {
    const char* name;
    StateEnum state;
    int modelKind;
    const char* look;
    int32_t id;  // expected curId, -1: none looked up
  };
  // The handle case shows that lookup and display are separate: id 47 is found, recorded and
  // flagged although no slot becomes visible.
  const Case cases[] = {
      {"spray in slot 0", StateSpray, 0, "v--", kSpray},
      {"3D sticker in slot 1", StateSticker3D, 0, "-v-", kSticker3D},
      {"3D sticker on a handle stays hidden", StateSticker3D, 2, "---", kSticker3D},
      {"marker in slot 2", StateMark, 0, "--v", kMark},
      {"a step mapped to nothing", StateSyringe, 0, "---", -1},
      {"a step without an entry", StateGlue, 0, "---", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gc->ModeIndex = c.modelKind;
    gc->IsShowRecommend = false;
    // Reset so that a step without an item leaves -1 behind, which the checks below read as
    // "nothing looked up".
    ctr->curId = -1;
    // Passing true clears what the previous case showed, so each expected look stands on its own.
    ctr->ShowRecommend(c.state, true);
    EXPECT_EQ(look(), c.look);
    EXPECT_EQ(ctr->curId, c.id);
    EXPECT_EQ(gc->IsShowRecommend, c.id != -1);
    EXPECT_EQ(ctr->recommendDic.contains(c.id), c.id != -1);
  }
}

TEST_F(RecommendControllerTest, ShownPictureIsTheItemsNinetyHighWithItsAspect) {
  ctr->ShowRecommend(StateSticker, false);
  ASSERT_NE(pictureImage(0), nullptr);
  EXPECT_EQ(pictureImage(0)->width(), kSticker + 1);  // the sticker's picture
  // The picture is 41 by 82; scaled to a height of 90 its width is 41 * 90 / 82 = 45.
  EXPECT_EQ(pictureSize(0), glm::vec2(45.0f, 90.0f));
  EXPECT_FALSE(tick(0));

  gc->CurState = StateWater;  // watercolour pictures are tall bottles
  ctr->ShowRecommend(StateWater, false);
  // The picture is 31 by 62, which would be 60 wide at this height if its aspect were kept; the
  // result is 40 instead.
  EXPECT_EQ(pictureSize(0), glm::vec2(40.0f, 120.0f));
}

TEST_F(RecommendControllerTest, FirstPlayUsesTheFirstPlayTable) {
  setPlays(0);
  ctr->ShowRecommend(StateSpray, false);
  EXPECT_EQ(ctr->curId, kFirstSpray);
  // The other table does have a sticker, but a first play must not fall back to it.
  ctr->ShowRecommend(StateSticker, true);  // not in the first-play table
  EXPECT_EQ(look(), "---");
}

TEST_F(RecommendControllerTest, UseTicksAndUndoBringsTheRecommendationBack) {
  // The reward is placed at the middle of the screen, so 800 by 600 gives (400, 300) below.
  engine::Screen::width = 800;
  engine::Screen::height = 600;
  gc->CurState = StateSticker;
  ctr->ShowRecommend(StateSticker, false);
  ctr->ShowRecommend(StateSticker3D, false);
  // Loops without end, so it would still be active below unless using the item stopped it.
  auto shake = engine::transformTweens::localMove(picture(0)->transform(), {0, 5, 0}, 0.3f);
  shake->setLoops(-1, engine::LoopType::Yoyo);

  ctr->RecommendButtonClick(kSticker);
  EXPECT_TRUE(tick(0));
  EXPECT_EQ(engine::tweens().activeCount(), 0);
  EXPECT_TRUE(gc->IsShowRecommend) << "the 3D sticker is still open";
  ASSERT_EQ(rewards(), 1);
  // Child 3 is the first one after the three slot buttons, so it is the reward.
  EXPECT_EQ(ctr->gameObject().transform().GetChild(3)->position(), glm::vec3(400, 300, 0));

  // Neither id is in recommendDic at this point, so no second reward may appear.
  ctr->RecommendButtonClick(kSticker);  // used already
  ctr->RecommendButtonClick(99);        // never recommended
  EXPECT_EQ(rewards(), 1);

  // Using the last open item empties recommendDic, and that is what turns the flag off.
  ctr->RecommendButtonClick(kSticker3D);
  EXPECT_FALSE(gc->IsShowRecommend);
  EXPECT_TRUE(ctr->recommendDic.empty());

  // Undo clears the tick, raises the flag again and lists the id both as open and as brought back.
  ctr->Revocation(StateSticker, kSticker);
  EXPECT_FALSE(tick(0));
  EXPECT_TRUE(gc->IsShowRecommend);
  EXPECT_TRUE(ctr->recommendDic.contains(kSticker));
  EXPECT_TRUE(ctr->recommendRepealIdDic.contains(kSticker));

  ctr->RecommendButtonClick(kSticker);  // used again: ticked again
  EXPECT_TRUE(tick(0));
  // One reward each for the sticker, the 3D sticker and the sticker used a second time.
  EXPECT_EQ(rewards(), 3);

  ctr->Revocation(StateSticker, 99);  // nothing to bring back
  EXPECT_TRUE(tick(0));
}

TEST_F(RecommendControllerTest, MarkerClearBringsBackOnlyAShownMarker) {
  // A spray recommendation with id 0 must not be taken for the marker before one was shown.
  tables.StateDic[StateSpray] = display(0);
  ctr->ShowRecommend(StateSpray, false);
  ctr->RecommendButtonClick(0);
  // No marker has been shown yet, so this undo must bring nothing back, even though id 0 was
  // really used by the spray.
  ctr->Revocation(StateMark, 0);
  EXPECT_TRUE(tick(0));

  ctr->ShowRecommend(StateMark, false);
  EXPECT_EQ(ctr->curMarkId, kMark);
  ctr->RecommendButtonClick(kMark);
  // The 0 passed here is not the marker's id; the controller has to take 18 from curMarkId to find
  // the entry and untick slot 2.
  ctr->Revocation(StateMark, 0);  // the marker reports no id
  EXPECT_FALSE(tick(2));
  EXPECT_TRUE(ctr->recommendDic.contains(kMark));
}

// The first two calls pass false and add up. The third passes true, which hides their slots and
// empties both dictionaries before its own item is recorded, leaving one entry in each.
TEST_F(RecommendControllerTest, ClearForgetsEarlierRecommendations) {
  ctr->ShowRecommend(StateSpray, false);
  ctr->ShowRecommend(StateMark, false);
  ctr->ShowRecommend(StateSticker3D, true);
  EXPECT_EQ(look(), "-v-");
  EXPECT_EQ(ctr->recommendDic.size(), 1u);
  EXPECT_EQ(ctr->recommendRepealIdDic.size(), 1u);
}

TEST_F(RecommendControllerTest, GameOverIgnoresEverything) {
  ctr->ShowRecommend(StateSpray, false);
  gc->CurState = StateGameOver;
  // Even the clearing form must do nothing once the game is over, so slot 0 stays visible.
  ctr->ShowRecommend(StateMark, true);
  ctr->RecommendButtonClick(kSpray);
  EXPECT_EQ(look(), "v--");
  EXPECT_FALSE(tick(0));
  EXPECT_EQ(rewards(), 0);

  // Leaves game over for one click so that a tick exists; the undo that follows must then fail to
  // remove it.
  gc->CurState = StateSpray;
  ctr->RecommendButtonClick(kSpray);
  gc->CurState = StateGameOver;
  ctr->Revocation(StateSpray, kSpray);
  EXPECT_TRUE(tick(0));
}

TEST_F(RecommendControllerTest, IsShowHidesAndShowsAllSlots) {
  ctr->IsShow(true);
  EXPECT_EQ(look(), "vvv");
  ctr->IsShow(false);
  EXPECT_EQ(look(), "---");
}

TEST_F(RecommendControllerTest, NoTablesGiveNoRecommendation) {
  // Leaves the source itself empty instead of returning null tables, so the controller has to cope
  // with having nothing to call.
  recommendTablesSource() = nullptr;
  ctr->ShowRecommend(StateSpray, false);
  EXPECT_EQ(look(), "---");
  EXPECT_FALSE(gc->IsShowRecommend);
}

TEST_F(RecommendControllerTest, StepBarShowsTheStickerPanelsThreeSlots) {
  struct Case {
    const char* name;
    GameEnum mode;
    int modelKind;
    const char* look;
  };
  const Case cases[] = {
      {"phone case", SprayColorDesign, 0, "vvv"},
      {"handle: no 3D sticker", SprayColorDesign, 2, "v-v"},
      {"acrylic creation: no marker", Acryliccreation, 0, "vv-"},
  };
  // NextState moves the bar from the model step to the sticker step, which asks for sticker, 3D
  // sticker and marker through the link the panel filled. On a handle the 3D sticker stays hidden,
  // and in acrylic creation the marker is not asked for.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gc->CurGameEnum = c.mode;
    gc->ModeIndex = c.modelKind;
    // The fixture counts plays for the spray design mode only, so the acrylic case needs its own
    // key.
    QXLocalStorage::setIntItem(SaveKeys::FirstPlayKey(c.mode, c.modelKind), 1);
    // The bar's requests do not clear the panel, so slots left visible by the previous case would
    // spoil this look.
    ctr->IsShow(false);
    engine::GameObject* bar = world.CreateGameObject("StateBar");
    for (StateEnum s : {StateModel, StateSticker}) {
      engine::GameObject* icon = world.CreateGameObject("icon");
      icon->transform().SetParent(&bar->transform());
      // These icons get no highlight or tick objects, so stepping has to work without them.
      icon->AddComponent<StateItem>()->state = s;
    }
    bar->AddComponent<StateCtr>()->NextState();
    EXPECT_EQ(look(), c.look);
  }
}

// Runs without the fixture and empties the links first, so the filled link can only come from this
// panel. Its removal is checked after a world step.
TEST(RecommendControllerLink, CreationFillsTheStepLinkAndDestructionClearsIt) {
  gameLinks() = {};
  engine::World world;
  engine::GameObject* panel = world.CreateGameObject("RecommendPanel");
  panel->AddComponent<RecommeController>();
  EXPECT_TRUE(static_cast<bool>(gameLinks().showRecommend));
  world.Destroy(panel);
  world.step(0.02f);
  EXPECT_FALSE(static_cast<bool>(gameLinks().showRecommend));
}

}  // namespace
}  // namespace game
