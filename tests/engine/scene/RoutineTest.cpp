/*
 * Checks when the timers and coroutines of a world resume, end and are dropped. The tests step the
 * world with fixed frame times and mostly compare frame numbers or run counts, so a routine that
 * resumes a frame early or late shows up. Walker passes through four kinds of wait in turn,
 * Failing throws after its first wait, and pendingRoutines tells whether finished, orphaned or
 * failed routines are gone.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {

// Runs a script of waits and notes the frame at which each one ended.
class Walker : public Component {
 public:
  Routine walk() {
    frames.push_back(world().time().frameCount);
    co_await waitFrame();
    frames.push_back(world().time().frameCount);
    co_await waitSeconds(0.125f);
    frames.push_back(world().time().frameCount);
    co_await waitUntil([this] { return go; });
    frames.push_back(world().time().frameCount);
    co_await waitSecondsRealtime(0.0625f);
    frames.push_back(world().time().frameCount);
  }
  void start() override { StartCoroutine(walk()); }
  std::vector<int64_t> frames;
  // Holds walk at its third wait until a test sets it.
  bool go = false;
};

class Failing : public Component {
 public:
  Routine fail() {
    // Waiting first makes the throw happen in a later resume, not inside start.
    co_await waitFrame();
    throw std::runtime_error("routine broke");
  }
  void start() override { StartCoroutine(fail()); }
};

}  // namespace

TEST(Routines, AfterRunsOnceOnTheDueFrame) {
  World world;
  std::vector<int64_t> fired;
  // Game time goes 0.02, 0.04, 0.06, so 0.05 is first passed on frame 3. The zero delay fires on
  // frame 1 and is stored negated to tell the two timers apart.
  world.after({}, 0.05f, [&] { fired.push_back(world.time().frameCount); });
  world.after({}, 0.0f, [&] { fired.push_back(-world.time().frameCount); });
  for (int i = 0; i < 6; ++i) world.step(0.02f);
  EXPECT_EQ(fired, (std::vector<int64_t>{-1, 3}));
}

TEST(Routines, EveryRepeatsUntilCancelled) {
  World world;
  int count = 0;
  // Binary-exact times: every second frame of 1/64 s.
  const RoutineId id = world.every({}, 1.0f / 32, [&] { ++count; });
  for (int i = 0; i < 10; ++i) world.step(1.0f / 64);
  EXPECT_EQ(count, 5);
  world.cancel(id);
  for (int i = 0; i < 10; ++i) world.step(1.0f / 64);
  EXPECT_EQ(count, 5);
}

TEST(Routines, RealtimeTimerIgnoresTimeScale) {
  World world;
  // Game time stands still at scale 0, so the scaled timer does not come due, while real time
  // passes 0.05 on the third frame.
  world.setTimeScale(0.0f);
  bool scaled = false, real = false;
  world.after({}, 0.05f, [&] { scaled = true; });
  world.after(
      {}, 0.05f, [&] { real = true; }, TimeKind::Realtime);
  for (int i = 0; i < 5; ++i) world.step(0.02f);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
}

TEST(Routines, CoroutineWaitsEndOnExpectedFrames) {
  World world;
  auto* walker = world.CreateGameObject("w")->AddComponent<Walker>();
  const float dt = 1.0f / 64;  // binary-exact, so due times land on whole frames
  for (int i = 0; i < 12; ++i) world.step(dt);
  walker->go = true;
  for (int i = 0; i < 8; ++i) world.step(dt);
  // start on frame 1; next frame 2; 8 frames of game time later is frame 10; the predicate
  // holds from frame 13; 4 frames of real time later is frame 17.
  EXPECT_EQ(walker->frames, (std::vector<int64_t>{1, 2, 10, 13, 17}));
  EXPECT_EQ(world.pendingRoutines(), 0u);
}

TEST(Routines, DieWithTheirOwner) {
  World world;
  int timerRuns = 0;
  GameObject* go = world.CreateGameObject("owner");
  auto* walker = go->AddComponent<Walker>();
  world.every(go->life(), 0.0f, [&] { ++timerRuns; });
  world.step(0.02f);
  world.step(0.02f);
  EXPECT_EQ(walker->frames.size(), 2u);
  world.Destroy(go);
  world.step(0.02f);
  // Read one frame after Destroy, so the test leaves open whether the timer still fires in that
  // frame.
  const int runsAtDestroy = timerRuns;
  for (int i = 0; i < 20; ++i) world.step(0.02f);
  EXPECT_EQ(timerRuns, runsAtDestroy);
  EXPECT_EQ(world.pendingRoutines(), 0u);
}

TEST(Routines, CoroutinesStopWhenObjectIsDeactivated) {
  World world;
  GameObject* go = world.CreateGameObject("owner");
  auto* walker = go->AddComponent<Walker>();
  world.step(0.02f);
  go->SetActive(false);
  // With the predicate already true, a walk that was still running would get past it; the single
  // entry shows that it stopped at its first wait.
  walker->go = true;
  for (int i = 0; i < 20; ++i) world.step(0.02f);
  EXPECT_EQ(walker->frames, (std::vector<int64_t>{1}));
  EXPECT_EQ(world.pendingRoutines(), 0u);
}

TEST(Routines, ThrowingRoutineAndTimerAreLogged) {
  World world;
  LogCapture log;
  world.CreateGameObject("f")->AddComponent<Failing>();
  world.after({}, 0.0f, [] { throw std::runtime_error("timer broke"); });
  // The timer throws on frame 1 and the coroutine on frame 2, after its wait; both are logged and
  // dropped while stepping goes on.
  for (int i = 0; i < 3; ++i) world.step(0.02f);
  EXPECT_TRUE(log.contains("routine threw: routine broke"));
  EXPECT_TRUE(log.contains("timed routine threw: timer broke"));
  EXPECT_EQ(world.pendingRoutines(), 0u);
}
