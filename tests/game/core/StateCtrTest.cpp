/*
 * Tests the step bar of a craft scene: which icons it shows, and how NextState walks along them,
 * ticks the finished step, updates CurState and calls out for ads and recommendations. The fixture
 * replaces those two hooks with recorders, so tests compare plain lists of calls. Trimming depends
 * on saved play counts and on fields of the GameController singleton, which must be set before
 * GameTypePlayNum and GameFirst run.
 */
#include "game/core/StateCtr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "engine/scene/World.h"
#include "game/core/GameController.h"
#include "game/core/GameEnum.h"
#include "game/core/QXLocalStorage.h"

namespace game {
namespace {

// A step bar of icons with their highlight, tick, connector and end marker.
class StateCtrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    gameLinks() = {};
    // Both hooks capture the fixture, so TearDown empties the links again.
    gameLinks().showInterstitial = [this](int location) { ads.push_back(location); };
    gameLinks().showRecommend = [this](int state, bool isClear) {
      recommended.push_back(state);
      EXPECT_FALSE(isClear);
    };
    gc = GameController::Instance();
    gc->CurGameEnum = SprayColorDesign;
    // Any order set up this way asks for a model, so leaving the model step shows no ad; the test
    // for orders in words uses -1 instead.
    gc->CurDayLevelInfos.CurLevelInfos.HaveModelIndex = 3;
  }
  void TearDown() override {
    gameLinks() = {};
    engine::installPrefs(std::move(previous_));
  }

  // Icons are built before StateCtr is added, because the controller collects them and enters the
  // first step on creation.
  StateCtr* bar(const std::vector<StateEnum>& steps) {
    engine::GameObject* root = world.CreateGameObject("StateBar");
    for (StateEnum s : steps) {
      engine::GameObject* icon = world.CreateGameObject("icon");
      icon->transform().SetParent(&root->transform());
      auto* item = icon->AddComponent<StateItem>();
      item->state = s;
      item->rawimg_bk_done = part(icon, "bk_done", false);
      item->rawimg_checkmark = part(icon, "checkmark", false);
      item->img_bk = part(icon, "img_bk", true);
      item->endpoint = part(icon, "endpoint", false);
    }
    return root->AddComponent<StateCtr>();
  }
  engine::GameObject* part(engine::GameObject* icon, const char* name, bool active) {
    engine::GameObject* o = world.CreateGameObject(name);
    o->transform().SetParent(&icon->transform());
    o->SetActive(active);
    return o;
  }
  // "v" visible, "e" visible endpoint, "-" hidden, per icon.
  static std::string look(const StateCtr& ctr) {
    std::string s;
    // Visibility is tested first, so a hidden icon reads as "-" whatever its endpoint says.
    for (const StateItem* item : ctr.arr_state)
      s += !item->gameObject().activeSelf() ? '-' : item->endpoint->activeSelf() ? 'e' : 'v';
    return s;
  }

  const std::vector<StateEnum> kSix = {StateModel, StateGlue,    StateSpray,
                                       StateDryer, StateSticker, StatePendant};
  engine::World world;
  GameController* gc = nullptr;
  std::vector<int> ads, recommended;
  std::unique_ptr<engine::PreferenceStore> previous_;
};

// Adding the component is enough to highlight icon 0 and set CurState; no NextState call is
// needed.
TEST_F(StateCtrTest, CreationEntersTheFirstStep) {
  StateCtr* ctr = bar(kSix);
  ASSERT_EQ(ctr->arr_state.size(), 6u);
  EXPECT_TRUE(ctr->arr_state[0]->rawimg_bk_done->activeSelf());
  EXPECT_EQ(gc->CurState, StateModel);
}

TEST_F(StateCtrTest, BarTrimming) {
  struct Case {
    const char* name;
    int plays, cleanIndex, cleanVariant, gameFirst;
    bool firstLevel;
    const char* look;
  };
  // A first play hides the last of the six icons and moves the end marker to the one before,
  // giving "vvvve-". The very first level starts from that result: GameFirst then hides icons 0, 1
  // and 4 and marks icon 3 as the end, giving "--ve--". Cleaning variant 0 keeps icon 0 alone,
  // already marked as the end.
  const Case cases[] = {
      {"played before", 1, 0, 0, 1, false, "vvvvvv"},
      {"first play of the mode", 0, 0, 0, 1, false, "vvvve-"},
      {"cleaning order, variant 0", 1, 1, 0, 1, false, "e-----"},
      {"cleaning order, variant 1", 1, 1, 1, 1, false, "vvvvvv"},
      {"very first level", 0, 0, 0, 0, true, "--ve--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The key is the mode's name followed by the ModeIndex set below.
    QXLocalStorage::setIntItem("SprayColorDesign0", c.plays);
    QXLocalStorage::setIntItem("GameFirst", c.gameFirst);
    gc->ModeIndex = 0;
    gc->CurDayLevelInfos.CurLevelInfos.CleanIndex = c.cleanIndex;
    gc->Clean1ModelIndex = c.cleanVariant;
    StateCtr* ctr = bar(kSix);
    ctr->GameTypePlayNum();
    if (c.firstLevel) ctr->GameFirst();
    EXPECT_EQ(look(*ctr), c.look);
  }
}

TEST_F(StateCtrTest, ShortBarsAreTrimmedWithoutReadingPastTheirEnd) {
  QXLocalStorage::setIntItem("GameFirst", 0);
  StateCtr* one = bar({StateSpray});
  one->GameTypePlayNum();  // first play: no second-to-last icon
  one->GameFirst();        // icons 1, 3 and 4 do not exist
  EXPECT_EQ(look(*one), "-");
  // With no icons there is no current step, so trimming and stepping must both return without
  // touching the list.
  StateCtr* none = bar({});
  none->GameTypePlayNum();
  none->NextState();
  EXPECT_TRUE(none->arr_state.empty());
}

TEST_F(StateCtrTest, StepsAdvanceWithInterstitialsAfterTheFirstLevel) {
  QXLocalStorage::setIntItem("GameFirst", 1);
  StateCtr* ctr = bar(kSix);
  // Raised here so the test can see that leaving the model step lowers it.
  gc->IsSelect = true;
  ctr->NextState();  // leaving the model step of an order that asked for a model: no ad
  EXPECT_FALSE(gc->IsSelect);
  EXPECT_TRUE(ads.empty());
  EXPECT_EQ(gc->CurState, StateGlue);
  EXPECT_TRUE(ctr->arr_state[0]->rawimg_checkmark->activeSelf());
  EXPECT_FALSE(ctr->arr_state[0]->rawimg_bk_done->activeSelf());
  ctr->NextState();
  EXPECT_EQ(ads, std::vector<int>{1});
  // Each request names the step being entered, and the first step, entered on creation, made none.
  EXPECT_EQ(recommended, (std::vector<int>{StateGlue, StateSpray}));
}

TEST_F(StateCtrTest, ModelStepOfAnOrderInWordsAlsoShowsAnInterstitial) {
  QXLocalStorage::setIntItem("GameFirst", 1);
  gc->CurDayLevelInfos.CurLevelInfos.HaveModelIndex = -1;
  bar(kSix)->NextState();
  EXPECT_EQ(ads, std::vector<int>{1});
}

TEST_F(StateCtrTest, NoInterstitialDuringTheFirstLevel) {
  QXLocalStorage::setIntItem("GameFirst", 0);
  StateCtr* ctr = bar(kSix);
  // Six calls leave every step of the bar, including the last, and GameFirst at 0 must silence the
  // ad each time.
  for (int i = 0; i < 6; ++i) ctr->NextState();
  EXPECT_TRUE(ads.empty());
}

TEST_F(StateCtrTest, StickerStepRecommendsStickersThreeDStickersAndTheMarker) {
  StateCtr* ctr = bar({StateModel, StateSticker});
  ctr->NextState();
  // One step makes three requests, in this order; the recommendation panel shows each in a slot of
  // its own.
  EXPECT_EQ(recommended, (std::vector<int>{StateSticker, StateSticker3D, StateMark}));
  recommended.clear();
  gc->CurGameEnum = Acryliccreation;
  bar({StateModel, StateSticker})->NextState();
  EXPECT_EQ(recommended, (std::vector<int>{StateSticker, StateSticker3D}));
}

TEST_F(StateCtrTest, PastTheLastIconNothingHappens) {
  QXLocalStorage::setIntItem("GameFirst", 1);
  StateCtr* ctr = bar({StateModel, StateSpray});
  ctr->NextState();
  ctr->NextState();  // ticks the last icon
  EXPECT_TRUE(ctr->arr_state[1]->rawimg_checkmark->activeSelf());
  // Counted after the last icon was ticked, so only the extra call is judged.
  const auto adsBefore = ads.size();
  ctr->NextState();
  // The index stops at 2, the number of icons, and CurState keeps the last real step.
  EXPECT_EQ(ctr->curIndex, 2);
  EXPECT_EQ(ads.size(), adsBefore);
  EXPECT_EQ(gc->CurState, StateSpray);
}

}  // namespace
}  // namespace game
