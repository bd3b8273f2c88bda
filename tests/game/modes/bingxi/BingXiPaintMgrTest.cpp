/*
 * Plays the acrylic mode from the colour pick to the hand-over, with a recording scene around a
 * real deformable film. A test starts the manager with a play count and model kind, broadcasts a
 * colour, then places a chosen share of the film's vertices and steps a frame, in which the
 * manager reads that share and moves the bar. Tweens and waits stay queued until settle runs them,
 * while the pen's arrival is kept apart for the test to trigger. The controller and the
 * preferences are shared, so start writes the level and play count before it creates the manager.
 * The last test drives a separate controller on the same film.
 */
#include "game/modes/bingxi/BingXiPaintMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "engine/platform/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/GameEnum.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"
#include "game/modes/bingxi/BingXiMgr.h"
#include "game/paint/Deformation_Custom.h"
#include "tests/game/modes/ModeRecorder.h"

namespace game {
namespace {

// The first two are in the recorder's colour map and the third is not, which is how the manager
// can tell it is no acrylic colour.
constexpr int kAcrylic = 40, kAcrylicGrey = 41, kSprayColour = 3;

// The recording scene with the acrylic parts: a real blob whose vertices sit at radii 0.01 ..
// 1.00, so that the placed distance decides how many of the 100 count as placed.
class AcrylicRecorder : public ModeRecorder, public AcrylicTools {
 public:
  PaintColorMap colors;
  Deformation_Custom* film = nullptr;
  // Kept out of pending, so settle never runs it and the test decides when, or whether, a pen
  // arrives.
  std::function<void()> penArrival;
  // Starts at -1 because 0 is a possible width; -1 still there means that no width was ever set.
  float bar = -1.0f;
  // pens counts each creation, pensOut only what is on the stage now.
  int pens = 0, pensOut = 0;
  glm::vec4 noise{0.0f};

  const PaintColorMap* acrylicColors() const override { return &colors; }
  void fillAcrylicList() override { log("acrylic list"); }
  void showModelPlane() override {}
  void showCore(bool show) override { log(show ? "core shown" : "core hidden"); }
  // Only the noise colour is kept, as the other two are not checked.
  void setFilmColors(const glm::vec4&, const glm::vec4&, const glm::vec4& n) override {
    noise = n;
    log("film colours");
  }
  Deformation_Custom* blob() const override { return film; }
  void showFilm(bool show) override { log(show ? "film shown" : "film hidden"); }
  void turnOffFilm() override { log("film off"); }
  void createPen(int id, const glm::vec4&, const glm::vec3&, bool handle,
                 std::function<void()> arrived) override {
    ++pens;
    pensOut = 1;  // the scene removes any pot and pen already out
    penArrival = std::move(arrived);
    log(std::string("pen ") + std::to_string(id) + (handle ? " raised" : ""));
  }
  void penFollowsFinger(bool on) override { log(on ? "pen free" : "pen held"); }
  void destroyPen() override { pensOut = 0; }
  void showSpreadPanel(bool show) override { log(show ? "+Spread" : "-Spread"); }
  void showSpreadConfirm(bool) override { log("ok Spread"); }
  void setSpreadBar(float width) override { bar = width; }
  void tutorialCircle() override {}
  void vibrate(int ms) override { log("vibrate " + std::to_string(ms)); }
  void recommendUsed(int) override {}
  void decorateOnShell() override { log("shell"); }
};

class BingXiPaintMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    // Cleared here and again in TearDown, so that no link made by one test reaches the next.
    gameLinks() = {};
    gc = GameController::Instance();
    // The colours differ only in id and target; the first colour is the same red for both.
    auto colour = [](int id, glm::vec4 target) {
      return std::make_shared<PaintColor>(id, 2, glm::vec4(1, 0, 0, 1), target, engine::Sprite{},
                                          nullptr, "", 1);
    };
    rec.colors.set(kAcrylic, colour(kAcrylic, {0.2f, 0.4f, 0.9f, 1.0f}));
    rec.colors.set(kAcrylicGrey,
                   colour(kAcrylicGrey, {0x87 / 255.0f, 0x89 / 255.0f, 0x89 / 255.0f, 1.0f}));
    auto mesh = std::make_shared<engine::Mesh>();
    // One vertex per 0.01 of radius, so each placed vertex is exactly one percent of the film.
    for (int i = 1; i <= 100; ++i) mesh->positions.push_back({i / 100.0f, 0.0f, 0.0f});
    rec.film = world.CreateGameObject("propylene")->AddComponent<Deformation_Custom>();
    rec.film->Init(mesh, 0);
    // Zero keeps the vertices at rest, and lets a test see the spring being set when the spreading
    // ends.
    rec.film->springForce = 0.0f;
    rec.film->beForceDistance = 0.0f;  // the test places vertices by the placed distance alone
  }
  void TearDown() override {
    gameLinks() = {};
    engine::installPrefs(std::move(previous_));
  }

  // Brings the manager to the point where a colour can be picked. The play count is stored per
  // mode and kind, and decides which steps follow the spreading.
  BingXiPaintMgr& start(int plays, int kind = 0) {
    gc->ModeIndex = kind;
    gc->CurDayLevelInfos.CurLevelInfos.HaveModelIndex = 1;
    gc->CurDayLevelInfos.CurLevelInfos.CleanIndex = 0;
    QXLocalStorage::setIntItem("GameFirst", 1);
    QXLocalStorage::setIntItem(SaveKeys::FirstPlayKey(Acryliccreation, kind), plays);
    auto* mgr = world.CreateGameObject("BingXiPaintMgr")->AddComponent<BingXiPaintMgr>();
    // One object serves as both scene and tools, so their calls land in a single ordered list.
    // Both are set before the first frame starts the manager.
    mgr->scene = &rec;
    mgr->tools = &rec;
    frame();
    rec.settle();  // the intro ends: the fixed model is confirmed
    return *mgr;
  }
  // One touch far from every vertex: only the placed distance decides what counts.
  void placeWithin(float distance) {
    // Vertices within this radius count as placed. Tests use values such as 0.3905, just past
    // vertex 39 and well short of vertex 40, so float rounding cannot change the count.
    rec.film->tagOri_distance = distance;
    rec.film->Touch(glm::vec3(100.0f), 1.0f / 60);
    // The manager reads the share in its frame update, so the bar moves only here.
    frame();
  }
  void frame() { world.step(1.0f / 60.0f); }

  engine::World world;
  GameController* gc = nullptr;
  AcrylicRecorder rec;
  std::unique_ptr<engine::PreferenceStore> previous_;
};

TEST_F(BingXiPaintMgrTest, SpreadingCompletesAtThreeQuartersWithTheBarFull) {
  start(2);
  EXPECT_TRUE(rec.called("acrylic list"));
  EventCenter::Broadcast(EventType::SelectColor, int32_t{kAcrylic});
  EXPECT_TRUE(rec.called("+Spread"));
  placeWithin(0.3905f);  // 39 of 100 placed
  // The bar shows progress towards the three-quarter goal, not the bare share: 0.39 / 0.75 is 0.52
  // of 710, about 369.
  EXPECT_FLOAT_EQ(rec.bar, 0.39f / 0.75f * 710.0f);
  placeWithin(0.7405f);  // 74: not yet
  EXPECT_NEAR(rec.bar, 0.74f / 0.75f * 710.0f, 1e-3f);
  EXPECT_FALSE(rec.called("ok Spread"));
  EXPECT_TRUE(rec.film->CanDraw);
  placeWithin(0.7505f);  // 75: done, bar exactly full
  EXPECT_FLOAT_EQ(rec.bar, 710.0f);
  EXPECT_TRUE(rec.called("ok Spread"));  // the confirm shows at once
  EXPECT_FALSE(rec.film->CanDraw);
  EXPECT_EQ(rec.film->springForce, BingXiPaintMgr::kSpreadSpring);
  EXPECT_FALSE(rec.called("vibrate 500"));  // a second later
  rec.settle();
  EXPECT_TRUE(rec.called("vibrate 500"));
}

TEST_F(BingXiPaintMgrTest, BarNeverGrowsPastFullWidth) {
  start(2);
  EventCenter::Broadcast(EventType::SelectColor, int32_t{kAcrylic});
  // A share of 1 is 1.33 times the goal and would make the bar about 947 wide without a limit.
  placeWithin(2.0f);  // everything placed at once
  EXPECT_FLOAT_EQ(rec.bar, 710.0f);
}

TEST_F(BingXiPaintMgrTest, ANonAcrylicColourChangesNothing) {
  start(2);
  // Taken after start, since the intro has already logged calls of its own.
  const int choices = gc->GameSelectCount;
  const size_t calls = rec.calls.size();
  EventCenter::Broadcast(EventType::SelectColor, int32_t{kSprayColour});
  EXPECT_EQ(gc->GameSelectCount, choices);
  EXPECT_EQ(rec.calls.size(), calls);
  EXPECT_EQ(rec.pens, 0);
  placeWithin(2.0f);
  EXPECT_EQ(rec.bar, -1.0f);  // no spreading began
}

TEST_F(BingXiPaintMgrTest, NoiseColourFollowsTheGreyTarget) {
  start(2);
  EventCenter::Broadcast(EventType::SelectColor, int32_t{kAcrylic});
  // Noise colours run from 0 to 255 with alpha 0, not from 0 to 1 like the catalog colours.
  EXPECT_EQ(rec.noise, glm::vec4(191, 53, 0, 0));
  EventCenter::Broadcast(EventType::SelectColor, int32_t{kAcrylicGrey});
  EXPECT_EQ(rec.noise, glm::vec4(191, 191, 191, 0));
}

TEST_F(BingXiPaintMgrTest, ASecondColourPickLeavesOnePenAndOnlyTheLatestArrives) {
  start(2);
  EventCenter::Broadcast(EventType::SelectColor, int32_t{kAcrylic});
  // Copied before the second pick, which overwrites penArrival.
  auto first = rec.penArrival;
  EventCenter::Broadcast(EventType::SelectColor, int32_t{kAcrylicGrey});
  EXPECT_EQ(rec.pens, 2);
  EXPECT_EQ(rec.pensOut, 1);
  first();  // the first pen's move ends late
  // An arrival belonging to a replaced pen must do nothing; only the latest one shows the film and
  // frees the pen.
  EXPECT_FALSE(rec.called("film shown"));
  rec.penArrival();
  EXPECT_TRUE(rec.called("film shown"));
  EXPECT_TRUE(rec.called("pen free"));
}

TEST_F(BingXiPaintMgrTest, HandlesRaiseThePen) {
  // Kind 2 is a handle; the recorder adds "raised" to the text when the manager passes that flag.
  start(2, 2);
  EventCenter::Broadcast(EventType::SelectColor, int32_t{kAcrylic});
  EXPECT_TRUE(rec.called("pen 40 raised"));
}

// From the spreading confirm to the hand-over, by play count: the decoration comes with the
// film as a shell, and the step bar goes as soon as the decoration is confirmed.
TEST_F(BingXiPaintMgrTest, EveryPlayCountReachesTheHandOverWithTheFilmOff) {
  struct Case {
    int plays;
    bool decoration, pendant;
    // Null means that no recommendation is checked for this play count, not that none is made.
    const char* recommend;
  };
  const Case cases[] = {{0, false, false, "recommend 13"},
                        {1, true, false, "recommend 10"},
                        {2, true, true, nullptr}};
  BingXiPaintMgr* mgr = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plays);
    if (mgr) {
      // The earlier manager goes, with a frame to finish it off, before the next one starts, so
      // that a single manager hears the broadcasts below.
      world.Destroy(&mgr->gameObject());
      frame();
    }
    rec.calls.clear();
    rec.handedOver = false;
    mgr = &start(c.plays);
    EventCenter::Broadcast(EventType::SelectColor, int32_t{kAcrylic});
    // The pen's arrival is never run in this test, so the spreading has to complete without it.
    placeWithin(2.0f);
    mgr->OK_bingxiPanel();
    EXPECT_EQ(rec.pensOut, 0);
    EXPECT_EQ(rec.called("shell"), c.decoration);
    if (c.decoration) {
      ModeManagerBase::CountChoice();
      mgr->OK_StickerModelPanle();
      // Checked before settle, so the bar must go in the confirm itself and not in a queued
      // callback.
      EXPECT_TRUE(rec.called("hideBar"));
    }
    // Without a pendant step this runs on to the hand-over. With one it ends at the pendant panel,
    // and the settle after that confirm does the rest.
    rec.settle();
    EXPECT_EQ(rec.called("+Pendant"), c.pendant);
    if (c.pendant) {
      // 1 is among the pendant ids the recorder accepts.
      EventCenter::Broadcast(EventType::SelectPendant, int32_t{1});
      mgr->OK_guashiPanel();
      rec.settle();
    }
    if (c.recommend) {
      EXPECT_TRUE(rec.called(c.recommend));
    }
    EXPECT_TRUE(rec.called("ad"));  // always, first order or not
    EXPECT_TRUE(rec.called("film off"));
    // ASSERT, because result holds nothing to check unless the hand-over took place.
    ASSERT_TRUE(rec.handedOver);
    EXPECT_EQ(rec.result.gameEnum, Acryliccreation);
  }
}

// The stand-alone controller: its slider shows the share x 1.25 and the spreading stops at 0.8.
TEST_F(BingXiPaintMgrTest, StandAloneControllerStopsAtFourFifths) {
  auto* ctl = world.CreateGameObject("BingXiMgr")->AddComponent<BingXiMgr>();
  // Shares the film that placeWithin touches, so the same helper drives this controller.
  ctl->bingxiCtr = rec.film;
  // 40 placed vertices give 0.4 x 1.25 = 0.5 with drawing still on; 80 give exactly 1, and drawing
  // stops.
  for (const auto& [placed, slider, drawing] :
       {std::tuple{0.4005f, 0.5f, true}, std::tuple{0.8005f, 1.0f, false}}) {
    placeWithin(placed);
    EXPECT_NEAR(ctl->percent_slider, slider, 1e-4f);
    EXPECT_EQ(rec.film->CanDraw, drawing);
  }
  // The set-up left this at 0, so the controller itself set the 10 when the spreading stopped.
  EXPECT_EQ(rec.film->springForce, 10.0f);
  ctl->ChooseBingXiColor(3);  // no colours, no case: ignored
  ctl->ChooseBingXiCase(0);
}

}  // namespace
}  // namespace game
