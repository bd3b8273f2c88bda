/*
 * Checks TimerList alone by stepping it with chosen frame times, then QxTimer, which drives such
 * timers from a component on the node "TimerNode" in a World. A step adds the frame time to each
 * timer and runs a due callback at most once. Callbacks may add or clear timers during that walk,
 * so much of the code here is about the list changing under it.
 */
#include "game/kit/QxTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {
namespace {

// Steps `list` by `frames` and returns how often the callback ran after each frame.
std::vector<int> runsPerFrame(TimerList& list, int& runs, const std::vector<float>& frames) {
  // runs is the callback's own counter, taken by reference, so the entries are running totals: {1,
  // 1, 2} means that the second frame ran nothing.
  std::vector<int> out;
  for (float dt : frames) {
    list.step(dt);
    out.push_back(runs);
  }
  return out;
}

TEST(TimerList, RunsAtTheirPeriodsAtMostOncePerFrame) {
  // The long frame shows how the rest is kept: with a period of 10, a frame of 25 runs once and
  // leaves 15, the frame of 0 still finds 15 due and leaves 5, and the frame of 1 reaches only 6.
  // The totals are therefore 1, 2, 2. A timer that has used up its runs is unregistered, so
  // GetTimer gives null for its tag.
  struct Case {
    const char* what;
    float period;
    int times;
    std::vector<float> frames;
    std::vector<int> runs;
    bool leftRegistered;
  } cases[] = {
      {"a timeout runs once, in the frame that reaches its delay",
       3,
       1,
       {1, 1, 0.5f, 0.5f, 5},
       {0, 0, 0, 1, 1},
       false},
      {"an interval of -1 times runs every period for ever",
       10,
       -1,
       {10, 5, 5, 10, 10},
       {1, 1, 2, 3, 4},
       true},
      {"a long frame runs once and keeps the rest", 10, -1, {25, 0, 1}, {1, 2, 2}, true},
      {"a counted interval stops after its runs", 1, 2, {1, 1, 1, 1}, {1, 2, 2, 2}, false},
      {"zero times means without end", 1, 0, {1, 1, 1}, {1, 2, 3}, true},
  };
  for (const Case& c : cases) {
    TimerList list;
    int runs = 0;
    const int32_t tag = list.SetInterval(
        c.period, [&runs] { ++runs; }, c.times);
    EXPECT_EQ(runsPerFrame(list, runs, c.frames), c.runs) << c.what;
    EXPECT_EQ(list.GetTimer(tag) != nullptr, c.leftRegistered) << c.what;
  }
}

TEST(TimerList, TagsCountFromTheFirstAndClearingUnknownTagsIsHarmless) {
  TimerList list;
  EXPECT_EQ(list.SetTimeout(1, [] {}), TimerList::kFirstTag);
  EXPECT_EQ(list.SetInterval(
                1, [] {}, -1),
            TimerList::kFirstTag + 1);
  list.ClearTimer(99);
  EXPECT_EQ(list.size(), 2u);
  list.ClearTimer(TimerList::kFirstTag);
  EXPECT_EQ(list.GetTimer(TimerList::kFirstTag), nullptr);
  EXPECT_EQ(list.size(), 1u);
}

// Four timers due in the same frame, whose callbacks change the list as they run.
TEST(TimerList, TheWalkSurvivesCallbacksThatChangeTheList) {
  struct Case {
    const char* what;
    // What timer i does after logging itself (tags are 1001 + i).
    std::function<void(TimerList&, int i, std::vector<std::string>& log)> act;
    std::vector<std::string> firstFrame, secondFrame;
  } cases[] = {
      {"a timer clears itself",
       [](TimerList& l, int i, auto&) {
         if (i == 1) l.ClearTimer(TimerList::kFirstTag + 1);
       },
       {"0", "1", "2", "3"},
       {"0", "2", "3"}},
      {"a timer clears a later one, which does not run",
       [](TimerList& l, int i, auto&) {
         if (i == 0) l.ClearTimer(TimerList::kFirstTag + 2);
       },
       {"0", "1", "3"},
       {"0", "1", "3"}},
      {"a timer clears an earlier one, and none is run twice or skipped",
       [](TimerList& l, int i, auto&) {
         // Removing timer 0 while timer 2 runs shifts the later ones down by one place. A walk
         // that simply went on to the next index would then pass over timer 3.
         if (i == 2) l.ClearTimer(TimerList::kFirstTag);
       },
       {"0", "1", "2", "3"},
       {"1", "2", "3"}},
      {"a timer clears them all",
       [](TimerList& l, int i, auto&) {
         if (i == 1) l.ClearTimers();
       },
       {"0", "1"},
       {}},
      {"a timer adds one, stepped in the same walk",
       [](TimerList& l, int i, auto& log) {
         // The size check lets only the first frame add a timer. The new one gets that frame's
         // full step of 1, so it is due at once; it keeps 0.5 over, has 1.5 in the second frame
         // and still runs only once there.
         if (i == 3 && l.size() == 4)
           l.SetInterval(
               0.5f, [&log] { log.push_back("new"); }, -1);
       },
       {"0", "1", "2", "3", "new"},
       {"0", "1", "2", "3", "new"}},
  };
  for (const Case& c : cases) {
    TimerList list;
    std::vector<std::string> log;
    for (int i = 0; i < 4; ++i)
      list.SetInterval(
          1,
          [&, i] {
            log.push_back(std::to_string(i));
            c.act(list, i, log);
          },
          -1);
    list.step(1);
    EXPECT_EQ(log, c.firstFrame) << c.what;
    log.clear();
    list.step(1);
    EXPECT_EQ(log, c.secondFrame) << c.what;
  }
}

TEST(TimerList, CallerLateRunsOnceUntilItFiresOrIsCleared) {
  TimerList list;
  int runs = 0;
  auto bump = [&runs] { ++runs; };
  EXPECT_TRUE(list.CallerLate("refresh", 2, bump));
  // The name is the key: while a call under it is waiting, a further request is refused and its
  // callback dropped. Three requests therefore give two runs.
  EXPECT_FALSE(list.CallerLate("refresh", 2, bump));
  EXPECT_TRUE(list.CallerLate("other", 2, bump));
  list.step(2);
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(list.IsLate("refresh"));

  // A cleared late call may be asked for again.
  EXPECT_TRUE(list.CallerLate("refresh", 2, bump));
  // Clearing has to release the waiting names as well, or the next request for "refresh" would be
  // refused. The cleared call does not run, so the total goes from 2 to 3.
  list.ClearTimers();
  EXPECT_TRUE(list.CallerLate("refresh", 2, bump));
  list.step(2);
  EXPECT_EQ(runs, 3);
}

TEST(TimerList, AFailingCallbackIsLoggedAndTheWalkGoesOn) {
  TimerList list;
  int runs = 0;
  // The exception must not leave step(), and the timer still counts as finished, so the list ends
  // up empty.
  list.SetTimeout(1, [] { throw std::runtime_error("boom"); });
  list.SetTimeout(1, [&runs] { ++runs; });
  list.step(1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(list.size(), 0u);
}

TEST(QxTimer, StepsOnTheFrameClockAcrossScenesAndStopsWhilePaused) {
  // QxTimer's timers are static and may be left over from an earlier test in the same process.
  QxTimer::ClearTimers();
  engine::World world;
  world.scenes().add(1, "next", [](engine::World&) {});
  int runs = 0;
  const int32_t tag = QxTimer::SetInterval(
      1, [&runs] { ++runs; }, -1);
  engine::GameObject* node = world.Find("TimerNode");
  ASSERT_NE(node, nullptr);
  world.LoadScene(1);
  for (int i = 0; i < 4; ++i) world.step(0.5f);
  // Four frames of 0.5 make two periods of 1, with the scene change in between losing none of the
  // time.
  EXPECT_EQ(runs, 2);
  ASSERT_EQ(world.Find("TimerNode"), node) << "one node, kept across scenes";

  auto* timer = node->GetComponent<QxTimer>();
  timer->OnApplicationPause(true);
  for (int i = 0; i < 4; ++i) world.step(0.5f);
  EXPECT_EQ(runs, 2) << "paused time does not count";
  timer->isBackground = true;
  world.step(1);
  EXPECT_EQ(runs, 3) << "a background timer goes on while paused";
  timer->isBackground = false;
  timer->OnApplicationPause(false);
  world.step(1);
  EXPECT_EQ(runs, 4);
  // The callback refers to the local runs, so the timer must not outlive this test.
  QxTimer::ClearTimer(tag);
  EXPECT_EQ(QxTimer::GetTimer(tag), nullptr);
}

}  // namespace
}  // namespace game
