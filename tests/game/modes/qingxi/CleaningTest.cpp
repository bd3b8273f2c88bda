/*
 * Tests the cleaning modes in three parts: how draw_qingxi measures a wiped mask and decides that
 * it is done, how Dirty_ctr picks a model and handles its dirt pieces, and how CleanGameManager
 * ends the wipe step. Where possible the tests paint the mask directly instead of moving a sponge,
 * so the expected share is known exactly. A wiped texel is one whose red byte is not 0, which is
 * why the masks start out black. The share is not measured on every frame, so tests that wait for
 * completion run several.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/content/TemplateIndex.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/GameEnum.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/modes/qingxi/CleanGameManager.h"
#include "game/modes/qingxi/Dirty_ctr.h"
#include "game/modes/qingxi/dirty_item.h"
#include "game/modes/qingxi/draw_qingxi.h"
#include "tests/game/modes/ModeRecorder.h"

namespace game {
namespace {

constexpr engine::Color32 kRed{255, 0, 0, 255};

std::shared_ptr<engine::Image> blackMask(int w, int h) {
  return std::make_shared<engine::Image>(w, h, engine::Color32{0, 0, 0, 255});
}

// Paints rows [top, bottom) of a picture (rows counted from the top) with a colour.
void paintRows(engine::Image& img, int top, int bottom, engine::Color32 c) {
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < img.width(); ++x) img.set(x, y, c);
}

// Ties a wipe to a done mask of the same size and counts its callbacks. The callbacks hold `this`,
// so a Wipe has to stay where it was built.
struct Wipe {
  explicit Wipe(std::shared_ptr<engine::Image> mask, const engine::Image* brush = nullptr)
      : done(std::make_shared<engine::Image>(mask->width(), mask->height())),
        wipe(mask, done, brush,
             {.playWipe = [this] { ++plays; },
              .pauseWipe = [this] { ++pauses; },
              .completed = [this] { ++completions; },
              .wiped = {}}) {}
  std::shared_ptr<engine::Image> done;
  int plays = 0, pauses = 0, completions = 0;
  // Must stay the last member: its initializer uses `done`, which has to exist by then, and its
  // callbacks write to the counters above.
  draw_qingxi wipe;
};

// The measured share against masks painted by hand: every 100th texel, read bottom row first,
// counted by its red byte alone.
TEST(WipeCoverage, MeasuresTheSampledTexelsOfAHandMadeMask) {
  struct Case {
    const char* what;
    int w, h;
    int top, bottom;  // painted rows, from the top
    engine::Color32 colour;
    int expected;
  };
  // A 200 x 50 mask has 10000 texels and so 100 samples. The dim red case paints 25 rows with two
  // samples each, which is 50 of 100, although red is just 1. The 100 x 100 mask has one sample in
  // each row, so 50 rows give 50.
  const Case cases[] = {
      {"clean mask", 200, 50, 0, 0, kRed, 0},
      // 200 wide: two samples a row; the bottom 10 of 50 rows hold 20 of the 100 samples.
      {"bottom fifth", 200, 50, 40, 50, kRed, 20},
      {"top fifth", 200, 50, 0, 10, kRed, 20},
      {"half", 100, 100, 0, 50, kRed, 50},
      {"all", 64, 64, 0, 64, kRed, 100},
      {"green and blue do not count", 200, 50, 0, 50, {0, 255, 255, 255}, 0},
      {"a dim red counts", 200, 50, 0, 25, {1, 0, 0, 255}, 50},
      // Fewer than 100 texels: no sample to divide by.
      {"tiny mask", 8, 8, 0, 8, kRed, 0},
      {"no mask", 0, 0, 0, 0, kRed, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto mask = blackMask(c.w, c.h);
    paintRows(*mask, c.top, c.bottom, c.colour);
    Wipe w(mask);
    EXPECT_EQ(w.wipe.CalWuZiPercent(), c.expected);
  }
}

TEST(WipeCoverage, CompletesOnAMeasuringFrameOnceThePhonesThresholdIsReached) {
  auto mask = blackMask(100, 100);
  Wipe w(mask);
  w.wipe.Start();
  // At 100 x 100 each row holds one sample, so each painted row adds exactly one percent.
  paintRows(*mask, 0, 57, kRed);  // 57 %: below phone 3's 58
  // No pointer is held and nothing is hit, yet the mask is still measured: the share does not
  // depend on a stroke in progress.
  for (int f = 0; f < 30; ++f) w.wipe.Update(false, false, std::nullopt, 1.0f / 60, 3);
  EXPECT_EQ(w.completions, 0);
  EXPECT_EQ(w.wipe.percent, 57.0f);
  paintRows(*mask, 57, 58, kRed);
  int frames = 0;
  // The share is measured only on some frames, so the loop waits for the next measurement. The cap
  // of 50 ends the loop if completion does not come.
  while (!w.wipe.cleanComplete && frames < 50) {
    w.wipe.Update(false, false, std::nullopt, 1.0f / 60, 3);
    ++frames;
  }
  EXPECT_LE(frames, 11);
  EXPECT_EQ(w.completions, 1);
  EXPECT_EQ(w.done->get(5, 5), (engine::Color32{255, 255, 255, 255}));  // done mask filled
  // The mask stays above the threshold, so a repeated completion would show up in these frames.
  for (int f = 0; f < 30; ++f) w.wipe.Update(false, false, std::nullopt, 1.0f / 60, 3);
  EXPECT_EQ(w.completions, 1);  // once
}

TEST(WipeCoverage, ThresholdsByPhoneWithAnIndexPastTheListTakingTheFirst) {
  Wipe w(blackMask(10, 10));
  EXPECT_EQ(w.wipe.threshold(3), 58);
  EXPECT_EQ(w.wipe.threshold(5), 26);
  EXPECT_EQ(w.wipe.threshold(11), 30);
  // A negative number cannot be an index, and it gives the same 30 instead of failing.
  EXPECT_EQ(w.wipe.threshold(-1), 30);
}

TEST(WipeCoverage, SpongeStampsWhereTheRayHitsAndATintWithoutRedNeverCompletes) {
  const engine::Image brush(32, 32, {255, 255, 255, 255});
  // Both sponges stamp the same places. Cyan has no red, so its stamps add nothing to the measured
  // share and the wipe stays unfinished.
  for (const bool red : {true, false}) {
    SCOPED_TRACE(red ? "white sponge" : "cyan sponge");
    auto mask = blackMask(64, 64);
    Wipe w(mask, &brush);
    w.wipe.Start();
    w.wipe.SetBrushColor(red ? Rgba(1.0f) : Rgba(0.0f, 1.0f, 1.0f, 1.0f));
    w.wipe.canDraw = true;
    // Puts one stamp at the centre of each quarter of the mask. Phone 5 needs just 26 percent, and
    // 22 frames are enough to include a measurement.
    for (int f = 0; f < 22; ++f)
      for (glm::vec2 uv : {glm::vec2(0.25f, 0.25f), glm::vec2(0.75f, 0.25f),
                           glm::vec2(0.25f, 0.75f), glm::vec2(0.75f, 0.75f)})
        w.wipe.Update(true, false, uv, 1.0f / 60, 5);
    EXPECT_EQ(w.wipe.cleanComplete, red);
    // The v axis is flipped: uv (0.25, 0.75) on a 64 x 64 mask is x = 16 and y = 64 - 48 = 16,
    // counted from the top.
    EXPECT_EQ(mask->get(16, 16).r != 0, red);  // texel (u x W, H - v x H) of uv (0.25, 0.75)
  }
}

TEST(WipeCoverage, NoStampWhileWipingIsNotAllowed) {
  const engine::Image brush(32, 32, {255, 255, 255, 255});
  auto mask = blackMask(64, 64);
  Wipe w(mask, &brush);
  w.wipe.Start();
  w.wipe.canDraw = false;
  w.wipe.Update(true, false, glm::vec2(0.5f), 1.0f / 60, 0);
  EXPECT_EQ(mask->get(32, 32).r, 0);
  EXPECT_EQ(w.plays, 1);  // the sponge still sounds on the case
}

TEST(WipeCoverage, SoundStopsHalfASecondOffTheCaseAndRestartsOnIt) {
  Wipe w(blackMask(64, 64));
  w.wipe.Update(true, false, glm::vec2(0.5f), 0.1f, 0);
  EXPECT_TRUE(w.wipe.isPlaySound);
  // The time off the case adds up over frames: four give 0.4 s and the sound goes on, and the
  // fifth reaches 0.5 s and pauses it.
  for (int f = 0; f < 4; ++f) w.wipe.Update(true, false, std::nullopt, 0.1f, 0);
  EXPECT_TRUE(w.wipe.isPlaySound);  // 0.4 s off
  w.wipe.Update(true, false, std::nullopt, 0.1f, 0);
  EXPECT_FALSE(w.wipe.isPlaySound);
  EXPECT_EQ(w.pauses, 1);
  w.wipe.Update(true, false, glm::vec2(0.5f), 0.1f, 0);
  EXPECT_EQ(w.plays, 2);
  // With the pointer up and the second flag set, the sound stops at once, without the half-second
  // wait.
  w.wipe.Update(false, true, std::nullopt, 0.1f, 0);
  EXPECT_FALSE(w.wipe.isPlaySound);
}

TEST(SecondCleaning, ModelForADirtyPhone) {
  struct Case {
    int phone, models, expected;
  };
  // Phone 0 takes model 1 and the others take the model one below their own number, so 4 gives 3.
  // A result outside the list becomes 0: phone 9 would need model 8 of 5, and phone 0 would need
  // model 1 where there is just one.
  const Case cases[] = {{0, 5, 1}, {1, 5, 0}, {4, 5, 3}, {9, 5, 0}, {0, 1, 0}, {-3, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phone);
    EXPECT_EQ(Dirty_ctr::modelFor(c.phone, c.models), c.expected);
  }
}

// The second cleaning scene on a case with `pieces` dirt pieces: the finish button shows once the
// last piece is off, or as soon as the case has arrived when it has none.
class SecondCleaningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    // The template index is shared between tests, so it is emptied before and after each one;
    // otherwise a phone registered with another piece count could be found.
    clearTemplateIndex();
  }
  void TearDown() override {
    clearTemplateIndex();
    engine::installPrefs(std::move(previous_));
  }
  // Registers a phone template under the folder the controller is told to look in, then adds the
  // controller without running a frame. The piece count is captured by value, so the builder does
  // not depend on this function still running.
  Dirty_ctr& scene(int pieces) {
    addTemplate(world, "test/Dirty/Phone1", [pieces](engine::World& w) {
      engine::GameObject* root = w.CreateGameObject("Phone1");
      auto* stage = root->AddComponent<CaseAni_ctr>();
      engine::GameObject* clean2 = w.CreateGameObject("clean2");
      // The name matters as well as the pointer below, because a test looks this child up by name
      // on the staged phone.
      clean2->transform().SetParent(&root->transform(), false);
      for (int k = 0; k < pieces; ++k) {
        engine::GameObject* piece = w.CreateGameObject("dirty");
        piece->transform().SetParent(&clean2->transform(), false);
        piece->AddComponent<dirty_item>();
      }
      clean2->SetActive(false);
      stage->clean2 = clean2;
      return root;
    });
    button = world.CreateGameObject("gameButton");
    auto* d = world.CreateGameObject("Dirty_ctr")->AddComponent<Dirty_ctr>();
    d->modelFolder = "test/Dirty";
    d->gameButton = button;
    return *d;
  }
  // Adds up rounded fractions of a second, so the number of frames is not exact and the tests
  // leave a margin.
  void run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) world.step(1.0f / 60);
  }
  engine::World world;
  engine::GameObject* button = nullptr;
  std::unique_ptr<engine::PreferenceStore> previous_;
};

TEST_F(SecondCleaningTest, ACaseWithoutDirtPiecesEndsWhenItArrives) {
  Dirty_ctr& d = scene(0);
  world.step(1.0f / 60);
  EXPECT_EQ(GameController::Instance()->CurGameEnum, Clean2);
  EXPECT_FALSE(button->activeSelf());  // still on its way
  // Long enough for the case to arrive; with no pieces to clear, its arrival alone brings up the
  // button.
  run(3.0f);
  EXPECT_EQ(d.dirty_num, 0);
  EXPECT_TRUE(button->activeSelf());
}

TEST_F(SecondCleaningTest, AFlyingPieceIsNotClearedAgainAndGoesWhenItLands) {
  Dirty_ctr& d = scene(2);
  run(0.1f);
  ASSERT_EQ(d.dirty_num, 2);
  engine::Transform* clean2 = d.phone->transform().Find("clean2");
  ASSERT_NE(clean2, nullptr);
  // Taken from the phone the controller staged, because the template builds its own pieces and the
  // test holds no pointers to them.
  auto* first = clean2->GetChild(0)->gameObject().GetComponent<dirty_item>();
  auto* second = clean2->GetChild(1)->gameObject().GetComponent<dirty_item>();
  // True means that this call started the flight. The second call returns false, so a caller can
  // tell that the piece was already taken.
  EXPECT_TRUE(first->BeClear());
  EXPECT_FALSE(first->BeClear());  // already flying
  // Longer than the fall, so the first piece has landed and been hidden; the second was not
  // touched and stays.
  run(1.2f);
  EXPECT_FALSE(first->gameObject().activeSelf());  // gone when its fall ends
  EXPECT_TRUE(second->gameObject().activeSelf());
}

// The wipe step in a craft scene, from the dirty model to the end of the step.
class CleanStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    // The controller is shared, so the order's values are written afresh. The select count starts
    // at 0 so that a finished wipe can be seen to add one.
    gc = GameController::Instance();
    gc->CleanPhoneIndex = 5;
    gc->GameSelectCount = 0;
    engine::GameObject* model = world.CreateGameObject("Phone1");
    stage = model->AddComponent<CaseAni_ctr>();
    engine::GameObject* step = world.CreateGameObject("Clean1");
    ui = world.CreateGameObject("clean1Ui");
    button = world.CreateGameObject("gameOverButton");
    step->SetActive(false);
    clean = step->AddComponent<CleanGameManager>();
    clean->scene = &rec;
    clean->clean1Ui = ui;
    clean->gameOverButton = button;
    // `mask` and rt1 are the same image, so painting it from a test counts as wiping the case.
    clean->rt1 = mask = blackMask(100, 100);
    clean->rt2 = blackMask(100, 100);
    phone = model;
  }
  void TearDown() override { engine::installPrefs(std::move(previous_)); }
  void frame() { world.step(1.0f / 60); }
  // Plays the step up to a finished wipe. GameStart and a frame come before BeginWipe, and the
  // mask is painted only after that. The twelve frames are enough to include a measurement, which
  // finds the mask fully red.
  void wipeClean() {
    clean->GameStart(*stage, *phone, 2);
    frame();
    clean->BeginWipe();
    paintRows(*mask, 0, 100, kRed);
    for (int f = 0; f < 12; ++f) frame();
  }

  engine::World world;
  GameController* gc = nullptr;
  ModeRecorder rec;
  CaseAni_ctr* stage = nullptr;
  CleanGameManager* clean = nullptr;
  engine::GameObject *ui = nullptr, *button = nullptr, *phone = nullptr;
  std::shared_ptr<engine::Image> mask;
  std::unique_ptr<engine::PreferenceStore> previous_;
};

TEST_F(CleanStepTest, CleanOnlyOrderEndsInTheSettlementWithFullMarks) {
  // Must be set before wipeClean(), because the value decides what follows the wipe: with 0 the
  // wipe is the whole order.
  gc->Clean1ModelIndex = 0;
  wipeClean();
  EXPECT_EQ(gc->CurGameEnum, Clean1);
  EXPECT_TRUE(ui->activeSelf());
  EXPECT_EQ(gc->GameSelectCount, 1);
  EXPECT_FALSE(button->activeSelf());  // after the presentation
  // Runs the presentation and the ad to their end; the button appears only then.
  rec.settle();
  EXPECT_TRUE(rec.called("presentation"));
  EXPECT_TRUE(rec.called("ad"));
  EXPECT_TRUE(button->activeSelf());
  clean->GameOver();
  EXPECT_TRUE(rec.called("end 5"));
  EXPECT_FALSE(ui->activeSelf());
  ASSERT_TRUE(rec.handedOver);
  EXPECT_EQ(rec.result.gameEnum, Clean1);
  // The 2 is the case number that wipeClean() passes to GameStart.
  EXPECT_EQ(rec.result.caseId, 2);
  EXPECT_EQ(rec.result.gameSelectCount, 1);
  EXPECT_EQ(rec.result.allSelectCount, 1);
}

TEST_F(CleanStepTest, CleanThenCraftOrderOnlyEndsTheWipe) {
  // With 1 a craft follows, so the button shows without a presentation, and GameOver closes the
  // wipe's screen without handing over a result.
  gc->Clean1ModelIndex = 1;
  wipeClean();
  EXPECT_TRUE(button->activeSelf());  // at once
  rec.settle();
  EXPECT_FALSE(rec.called("presentation"));
  clean->GameOver();
  EXPECT_FALSE(ui->activeSelf());
  EXPECT_FALSE(rec.handedOver);
}

}  // namespace
}  // namespace game
