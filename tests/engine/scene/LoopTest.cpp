/*
 * Steps a world by hand with chosen frame times and checks what one frame does: how many fixed
 * steps it runs, how its clocks advance, and in which order hooks, components and timers get their
 * turn. Counter and Recorder components and hooks added for a frame phase serve as probes. Time
 * comes from the values passed to step, so the results do not depend on how fast the test runs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TestComponents.h"
#include "engine/platform/Log.h"

using namespace engine;
using scenetest::Counter;

TEST(FrameLoop, FixedStepCountsForFrameTimes) {
  struct Case {
    std::vector<float> frames;
    // With the 0.02 s step these rows imply, leftover time carries over: a 0.05 frame gives 2
    // steps and leaves 0.01, so the next one has 0.06 and gives 3.
    std::vector<int> stepsPerFrame;
  } cases[] = {
      {{0.02f, 0.02f, 0.02f}, {1, 1, 1}},
      {{0.016f, 0.016f, 0.016f, 0.016f, 0.016f}, {0, 1, 1, 1, 1}},
      {{0.05f, 0.05f}, {2, 3}},
      {{0.01f, 0.01f, 0.01f, 0.01f}, {0, 1, 0, 1}},
      {{0.04f}, {2}},
      {{0.0f}, {0}},
      {{1.0f, 0.02f}, {World::kMaxFixedSteps, 1}},  // capped, the excess is dropped
  };
  for (const Case& c : cases) {
    // A new world per row, since time left over from one row would shift the counts of the next.
    World world;
    auto* counter = world.CreateGameObject("c")->AddComponent<Counter>();
    int physics = 0;
    world.addHook(FramePhase::Physics, [&](World&) { ++physics; });
    std::vector<int> steps;
    for (float dt : c.frames) {
      const int before = counter->fixedUpdates;
      world.step(dt);
      steps.push_back(counter->fixedUpdates - before);
    }
    EXPECT_EQ(steps, c.stepsPerFrame) << "first frame " << c.frames.front();
    EXPECT_EQ(physics, counter->fixedUpdates) << "one physics hook per fixed step";
  }
}

TEST(FrameLoop, TimeScaleSlowsGameTimeOnly) {
  World world;
  world.setTimeScale(0.5f);
  world.step(0.1f);
  world.step(0.1f);
  EXPECT_NEAR(world.time().time, 0.1, 1e-6);
  EXPECT_NEAR(world.time().unscaledTime, 0.2, 1e-6);
  EXPECT_NEAR(world.time().realtimeSinceStartup, 0.2, 1e-6);
  EXPECT_FLOAT_EQ(world.time().deltaTime, 0.05f);
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.1f);
  EXPECT_EQ(world.time().frameCount, 2);
  // A negative scale is refused and the former 0.5 stays.
  world.setTimeScale(-1.0f);
  EXPECT_FLOAT_EQ(world.time().timeScale, 0.5f);
}

TEST(FrameLoop, PhasesRunInOrder) {
  std::vector<std::string> journal;  // outlives the world: its teardown still reports
  World world;
  world.CreateGameObject("a")->AddComponent<scenetest::Recorder>(&journal, "a");
  world.addHook(FramePhase::Input, [&](World&) { journal.push_back("input"); });
  world.addHook(FramePhase::Physics, [&](World&) { journal.push_back("physics"); });
  world.addHook(FramePhase::Tween, [&](World&) { journal.push_back("tween"); });
  world.addHook(FramePhase::Draw, [&](World&) { journal.push_back("draw"); });
  world.every({}, 0.0f, [&] { journal.push_back("routine"); });
  journal.clear();
  world.step(0.02f);
  world.step(0.02f);
  // The first frame also holds a.start, so the second is compared; searching from one past the
  // first entry skips the first frame's own input.
  const auto secondFrame = std::find(journal.begin() + 1, journal.end(), "input");
  const std::vector<std::string> second(secondFrame, journal.end());
  EXPECT_EQ(second, (std::vector<std::string>{"input", "a.fixedUpdate", "physics", "a.update",
                                              "routine", "tween", "a.lateUpdate", "draw"}));
}

TEST(FrameLoop, HooksDieWithOwnerAndThrowingHookIsLogged) {
  World world;
  LogCapture log;
  int calls = 0;
  {
    // The hook is tied to owner by its ref, so the frame after this block no longer calls it and
    // calls stays at 1.
    Lifetime owner;
    world.addHook(
        FramePhase::Draw, [&](World&) { ++calls; }, owner.ref());
    world.addHook(FramePhase::Draw, [](World&) { throw std::runtime_error("gl lost"); });
    world.step(0.02f);
  }
  world.step(0.02f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.contains("draw hook threw: gl lost"));
}
