/*
 * Moves tweens forward in fixed time steps and checks which value shows after a step and in which
 * step the callbacks run. With the fixture's step of 0.25 s a one-second tween takes four steps,
 * so the expected numbers can be worked out by hand. A tween shows its end value in one step and
 * delivers its completion in the next, and several cases act in that gap by killing the tween or
 * ending its owner. Callbacks log their name with the manager's frame number, which shows both
 * their order and their step.
 */
#include <glm/gtc/quaternion.hpp>

#include "engine/platform/Log.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST_F(TweenTest, DefaultEaseIsQuadraticOut) {
  // Calls to() directly because moveX would set a linear ease. Half way through, quadratic out
  // gives 1 - (1 - 0.5)^2 = 0.75, where linear would give 0.5.
  m.to<float>([this] { return x; }, [this](const float& v) { x = v; }, 1.0f, 1.0f);
  steps(2);
  EXPECT_FLOAT_EQ(x, 0.75f);
}

struct FrameCase {
  const char* name;
  float duration;
  float delay;
  float dt;
  int endStep;  // the step that shows the end value
};

TEST_F(TweenTest, CompletionArrivesOneStepAfterTheEnd) {
  // With the delay, 0.5 s of waiting and 0.5 s of motion fill four quarter-second steps. Sixty
  // additions of a float 1/60 need not sum to exactly 1, yet the end is still expected in step 60
  // and not in 61.
  const FrameCase cases[] = {
      {"zero seconds", 0, 0, 0.25f, 1},
      {"one second", 1, 0, 0.25f, 4},
      {"sixty frames", 1, 0, 1 / 60.0f, 60},
      {"with delay", 0.5f, 0.5f, 0.25f, 4},
  };
  for (const auto& c : cases) {
    TweenManager mgr;
    float v = 0;
    int endStep = -1, completeStep = -1;
    std::vector<std::string> order;
    mgr.to<float>([&] { return v; }, [&](const float& nv) { v = nv; }, 1.0f, c.duration)
        ->setDelay(c.delay)
        .onComplete([&] {
          completeStep = static_cast<int>(mgr.frame());
          order.push_back("complete");
        })
        .onKill([&] { order.push_back("kill"); });
    // One step past the end delivers the completion; the second would reveal a callback that runs
    // twice.
    for (int i = 1; i <= c.endStep + 2; ++i) {
      mgr.step(c.dt, c.dt);
      if (v == 1.0f && endStep < 0) endStep = i;
    }
    EXPECT_EQ(endStep, c.endStep) << c.name;
    EXPECT_EQ(completeStep, c.endStep + 1) << c.name;
    EXPECT_EQ(order, (std::vector<std::string>{"complete", "kill"})) << c.name;
  }
}

TEST_F(TweenTest, TweenStartedByACompletionAdvancesInThatStep) {
  moveX(1, 0.5f)->onComplete([this] { moveY(1, 0.5f); });
  steps(2);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(y, 0);
  steps(1);  // completion, then the new tween's first quarter second
  EXPECT_FLOAT_EQ(y, 0.5f);
}

struct LoopCase {
  LoopType type;
  std::vector<float> values;
};

TEST_F(TweenTest, LoopTypes) {
  // Four steps make one loop. At the boundary Restart already shows the next loop's start, 0, and
  // reaches 1 only at the end of the last loop, while the other two pass through 1. Incremental
  // starts its second loop where the first ended, so it finishes at 2. The ninth value shows that
  // the end is held.
  const LoopCase cases[] = {
      {LoopType::Restart, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1, 1}},
      {LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0}},
      {LoopType::Incremental, {0.25f, 0.5f, 0.75f, 1, 1.25f, 1.5f, 1.75f, 2, 2}},
  };
  for (const auto& c : cases) {
    m.clear();
    x = 0;
    int loopsDone = 0;
    moveX(1, 1)->setLoops(2, c.type).onStepComplete([&] { ++loopsDone; });
    std::vector<float> seen;
    for (size_t i = 0; i < c.values.size(); ++i) {
      steps(1);
      seen.push_back(x);
    }
    EXPECT_THAT(seen, ElementsAreArray(c.values)) << static_cast<int>(c.type);
    EXPECT_EQ(loopsDone, 2);
  }
}

TEST_F(TweenTest, EndlessLoopRunsUntilKilledAndCompletesAtTheLoopEnd) {
  auto t = moveX(1, 1);
  t->setLoops(-1).onComplete(note("complete"));
  // 41 steps are 10.25 s: ten loops are over and the eleventh, which has index 10, is a quarter
  // done.
  steps(41);
  EXPECT_TRUE(t->isActive());
  EXPECT_EQ(t->currentLoop(), 10);
  EXPECT_FLOAT_EQ(x, 0.25f);
  t->kill(true);
  EXPECT_FLOAT_EQ(x, 1);
  steps(1);  // killed before step 42, so it ended in step 42
  EXPECT_TRUE(events.empty());
  steps(1);
  EXPECT_THAT(events, ElementsAre("complete@43"));
}

TEST_F(TweenTest, KillWithoutCompleting) {
  auto t = moveX(1, 1);
  t->onComplete(note("complete")).onKill(note("kill"));
  steps(2);
  // onKill runs inside kill(), so the log shows frame 2, the last step taken. The four further
  // steps would finish the tween if it were still running.
  t->kill();
  t->kill();  // a second kill does nothing
  steps(4);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FALSE(t->isActive());
  EXPECT_THAT(events, ElementsAre("kill@2"));
}

TEST_F(TweenTest, KillCancelsACompletionNotYetDelivered) {
  auto t = moveX(1, 0.25f);
  t->onComplete(note("complete")).onKill(note("kill"));
  steps(1);
  t->kill();
  steps(2);
  EXPECT_THAT(events, ElementsAre("kill@1"));
}

TEST_F(TweenTest, KillCompletingBeforeTheFirstStep) {
  auto t = moveX(3, 1);
  t->onStart(note("start")).onComplete(note("complete")).onKill(note("kill"));
  // The end value is written at once and onStart runs here, because the tween had not begun.
  // Unlike a plain kill, this one leaves onKill until after onComplete.
  t->kill(true);
  EXPECT_FLOAT_EQ(x, 3);
  steps(1);  // ends "in the coming step", so completes one later
  EXPECT_THAT(events, ElementsAre("start@0"));
  steps(1);
  EXPECT_THAT(events, ElementsAre("start@0", "complete@2", "kill@2"));
}

TEST_F(TweenTest, KillAllByTargetAndId) {
  int a = 0, b = 0;
  moveX(1, 1)->setTarget(&a, {}).setId("spin");
  moveY(1, 1)->setTarget(&a, {});
  moveX(1, 1)->setTarget(&b, {}).setId("spin");
  steps(1);
  EXPECT_EQ(m.activeCount(), 3);
  EXPECT_EQ(m.killByTarget(&a), 2);
  EXPECT_EQ(m.killByTarget(&a), 0);
  // Two tweens were given this id, but one of them has already gone with target a, so the count is
  // 1.
  EXPECT_EQ(m.killById("spin"), 1);
  EXPECT_EQ(m.activeCount(), 0);
}

TEST_F(TweenTest, DiesWithItsTargetWithoutCallbacks) {
  Lifetime owner;
  auto t = moveX(1, 1);
  t->setTarget(&owner, owner.ref()).onComplete(note("complete")).onKill(note("kill"));
  steps(1);
  owner.end();
  steps(8);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FALSE(t->isActive());
  EXPECT_EQ(m.activeCount(), 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, TargetGoneBetweenEndAndCompletionDropsTheCompletion) {
  Lifetime owner;
  moveX(1, 0)->setTarget(&owner, owner.ref()).onComplete(note("complete"));
  steps(1);
  owner.end();
  steps(1);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, PauseAndTimeScaleIndependence) {
  auto scaled = moveX(1, 1);
  auto independent = moveY(1, 1);
  independent->setTimeScaleIndependent();
  m.step(0, 0.25f);  // game clock stopped
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FLOAT_EQ(y, 0.25f);
  independent->pause();
  m.step(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FLOAT_EQ(y, 0.25f);
  independent->play();
  m.step(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST_F(TweenTest, FromAndRelative) {
  x = 2;
  // from(5) makes 5 the start and the value x had, 2, the end, so the 7 is not used. Half way is
  // (5 + 2) / 2 = 3.5.
  moveX(7, 1)->from(5);
  EXPECT_FLOAT_EQ(x, 5);  // jumps at once
  steps(2);
  EXPECT_FLOAT_EQ(x, 3.5f);
  steps(2);
  EXPECT_FLOAT_EQ(x, 2);

  y = 1;
  moveY(3, 1)->setRelative().setDelay(0.5f);
  y = 10;  // the start is read when the delay is over
  steps(6);
  EXPECT_FLOAT_EQ(y, 13);
}

TEST_F(TweenTest, FullTurnEulerRotationDoesNotWrap) {
  glm::vec3 euler(0, 0.1f, 0);
  auto get = [&] { return euler; };
  auto set = [&](const glm::vec3& v) { euler = v; };
  // The angle is interpolated as a plain number. Half way it is (0.1 - 360) / 2 = -179.95, whereas
  // a shortest path would have turned by just 0.1 degrees.
  m.rotateEuler(get, set, {0, -360, 0}, 2)->setEase(Ease::Linear);
  steps(4);
  EXPECT_NEAR(euler.y, -179.95f, 1e-3f);
  steps(4);
  EXPECT_EQ(euler.y, -360.0f);

  euler = {0, 0, 0};
  m.rotateEuler(get, set, {0, 360, 0}, 2)->setEase(Ease::Linear);
  steps(8);
  EXPECT_EQ(euler.y, 360.0f);
}

TEST_F(TweenTest, ShortestRotations) {
  glm::vec3 euler(0, 350, 0);
  // The short way from 350 to 10 is +20 degrees, so the tween ends at 370 and the angle is not
  // brought back below 360.
  m.rotateEuler([&] { return euler; }, [&](const glm::vec3& v) { euler = v; }, {0, 10, 0}, 1)
      ->setShortestAngles()
      .setEase(Ease::Linear);
  steps(2);
  EXPECT_FLOAT_EQ(euler.y, 360);  // through 360, not back through 180
  steps(2);
  EXPECT_FLOAT_EQ(euler.y, 370);

  glm::quat q(1, 0, 0, 0);
  glm::quat end = glm::angleAxis(glm::radians(270.0f), glm::vec3(0, 1, 0));
  m.rotate([&] { return q; }, [&](const glm::quat& v) { q = v; }, end, 1)->setEase(Ease::Linear);
  steps(2);
  // 270 one way is 90 the other: halfway is a 45 degree turn about -y.
  glm::quat expected = glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 1, 0));
  // q and -q are the same rotation, so a dot product of -1 is as good as 1.
  EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-5f);
}

TEST_F(TweenTest, VectorAndColourValues) {
  glm::vec2 p(0);
  glm::vec4 colour(1, 0, 0, 1);
  m.to<glm::vec2>([&] { return p; }, [&](const glm::vec2& v) { p = v; }, {4, -2}, 1)
      ->setEase(Ease::Linear);
  m.to<glm::vec4>([&] { return colour; }, [&](const glm::vec4& v) { colour = v; }, {0, 0, 1, 0}, 1)
      ->setEase(Ease::Linear);
  steps(2);
  EXPECT_EQ(p, glm::vec2(2, -1));
  EXPECT_EQ(colour, glm::vec4(0.5f, 0, 0.5f, 0.5f));
}

TEST_F(TweenTest, SpeedBasedDurationComesFromTheDistance) {
  x = 1;
  moveX(5, 2)->setSpeedBased().onComplete(note("complete"));  // 4 units at 2 per second
  steps(4);
  EXPECT_FLOAT_EQ(x, 3);
  steps(4);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_TRUE(events.empty());
  steps(1);
  EXPECT_THAT(events, ElementsAre("complete@9"));

  glm::quat q(1, 0, 0, 0);
  m.rotate([&] { return q; }, [&](const glm::quat& v) { q = v; },
           glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)), 180)
      ->setSpeedBased()
      .setEase(Ease::Linear);
  steps(1);  // a quarter second at 180 degrees per second: 45 degrees
  EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.0f, 1e-3f);
}

TEST_F(TweenTest, VirtualFloatAndDelayedCall) {
  std::vector<float> got;
  // The start value 10 is not reported, and the fifth step adds no value. The delayed call runs in
  // step 2, where its wait ends, not one step later as onComplete would.
  m.virtualFloat(10, 20, 1, [&](float v) { got.push_back(v); })->setEase(Ease::Linear);
  m.delayedCall(0.5f, note("call"));
  steps(5);
  EXPECT_THAT(got, ElementsAre(12.5f, 15, 17.5f, 20));
  EXPECT_THAT(events, ElementsAre("call@2"));
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
  LogCapture log;
  moveX(1, 1)->onUpdate([] { throw std::runtime_error("boom"); }).setId("bad");
  steps(4);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_TRUE(log.contains("boom"));
}

TEST_F(TweenTest, PunchReturnsToStart) {
  struct PunchCase {
    float elasticity;
    bool swingsBack;
  };
  for (const PunchCase c : {PunchCase{1, true}, PunchCase{0, false}}) {
    glm::vec3 v(1, 2, 3);
    m.punch([&] { return v; }, [&](const glm::vec3& nv) { v = nv; }, {0, 20, 0}, 1, 4, c.elasticity)
        ->setEase(Ease::Linear);
    float lo = 2, hi = 2;
    for (int i = 0; i < 100; ++i) {
      m.step(0.01f, 0.01f);
      lo = std::min(lo, v.y);
      hi = std::max(hi, v.y);
      EXPECT_EQ(v.x, 1);
    }
    // A hundred float steps of 0.01 may add up to slightly less than 1, so one more makes sure the
    // punch is over.
    m.step(0.01f, 0.01f);
    EXPECT_FLOAT_EQ(v.y, 2);
    EXPECT_GT(hi, 10);
    // The start is 2. With elasticity 1 the value also swings below it, with 0 it does not; the
    // margin of 0.1 keeps rounding from counting as a swing.
    EXPECT_EQ(lo < 1.9f, c.swingsBack) << c.elasticity;
  }
}

TEST_F(TweenTest, ShakeIsDeterministicForASeed) {
  // The runs share one manager but have their own generator and start from zero, so equal traces
  // also show that steps taken earlier do not matter.
  auto run = [this](uint64_t seed) {
    Random rng(seed);
    glm::vec3 v(0);
    m.shake([&] { return v; }, [&](const glm::vec3& nv) { v = nv; }, 1, {1, 1, 0}, 10, 90, rng);
    std::vector<float> trace;
    for (int i = 0; i < 20; ++i) {
      m.step(0.05f, 0.05f);
      trace.push_back(v.x);
      trace.push_back(v.y);
      EXPECT_EQ(v.z, 0);
      EXPECT_LE(std::abs(v.x), 1.0f);
    }
    EXPECT_EQ(v, glm::vec3(0));
    return trace;
  };
  auto a = run(7);
  EXPECT_EQ(a, run(7));
  EXPECT_NE(a, run(8));
  EXPECT_NE(a, std::vector<float>(a.size(), 0.0f));
}

}  // namespace
}  // namespace engine
