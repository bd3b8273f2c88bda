/*
 * Checks sequences, which place tweens, pauses and callbacks on one timeline and play them as a
 * whole. The tests build a sequence, advance it in steps of 0.25 s and compare x, y and a list of
 * events such as "callback@6", a name and the step it fired in. In normal play completion is
 * reported one step after the end is reached, so a sequence of 2 s ends on step 8 and is done on
 * step 9.
 */
#include "engine/platform/Log.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class SequenceTest : public TweenTest {
 protected:
  std::vector<float> traceX(int n) {
    std::vector<float> seen;
    for (int i = 0; i < n; ++i) {
      steps(1);
      seen.push_back(x);
    }
    return seen;
  }
};

TEST_F(SequenceTest, AppendJoinIntervalCallbackTimeline) {
  auto seq = m.sequence();
  seq->append(moveX(1, 1));
  seq->join(moveY(2, 1));
  // The interval runs from 1.0 to 1.5 s and the callback sits at 1.5, which is step 6; the move
  // back then fills 1.5 to 2.0.
  seq->appendInterval(0.5f).appendCallback(note("callback")).append(moveX(0, 0.5f));
  seq->onComplete(note("done"));
  EXPECT_FLOAT_EQ(seq->duration(), 2);
  EXPECT_THAT(traceX(1), ElementsAre(0.25f));
  EXPECT_FLOAT_EQ(y, 0.5f);
  EXPECT_THAT(traceX(9), ElementsAre(0.5f, 0.75f, 1, 1, 1, 0.5f, 0, 0, 0));
  EXPECT_FLOAT_EQ(y, 2);
  EXPECT_THAT(events, ElementsAre("callback@6", "done@9"));
}

TEST_F(SequenceTest, PrependInsertAndInsertCallback) {
  auto seq = m.sequence();
  // prepend pushes the x move back to 0.5 to 1.5 s. The callback is inserted afterwards, so its
  // 0.25 is not shifted and it fires on step 1.
  seq->append(moveX(1, 1)).prepend(moveY(1, 0.5f)).insertCallback(0.25f, note("callback"));
  seq->insert(1.0f, moveY(3, 0.5f));
  EXPECT_FLOAT_EQ(seq->duration(), 1.5f);
  steps(2);
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FLOAT_EQ(y, 1);
  steps(2);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FLOAT_EQ(y, 1);
  steps(2);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(y, 3);
  EXPECT_THAT(events, ElementsAre("callback@1"));
}

TEST_F(SequenceTest, NestedTweensCompleteOnALaterStepAndChainFromWhereTheyStand) {
  auto inner = m.sequence();
  // The relative tween takes its start when its turn comes, at x = 1, and so ends at 2.
  inner->append(moveX(1, 0.5f)).append(moveX(1, 0.5f)->setRelative());
  inner->onComplete(note("inner"));
  auto outer = m.sequence();
  outer->append(inner).append(moveY(1, 0.5f)).onComplete(note("outer"));
  steps(4);
  EXPECT_FLOAT_EQ(x, 2);
  EXPECT_FLOAT_EQ(y, 0);
  steps(2);
  EXPECT_FLOAT_EQ(y, 1);
  steps(1);
  EXPECT_THAT(events, ElementsAre("inner@5", "outer@7"));
  EXPECT_EQ(m.activeCount(), 0);
}

struct SequenceLoopCase {
  int loops;
  LoopType type;
  std::vector<float> values;
  int callbacks;  // the end-of-timeline callback, fired when played forwards
};

TEST_F(SequenceTest, Loops) {
  // Where one pass meets the next, Restart already shows the new start, so step 4 reads 0, while
  // Yoyo reads 1. The endless row meets the callback playing forwards on steps 4 and 12, which
  // gives 2 calls.
  const SequenceLoopCase cases[] = {
      {2, LoopType::Restart, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1, 1}, 2},
      {2, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0}, 1},
      {-1,
       LoopType::Yoyo,
       {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1},
       2},
  };
  for (const auto& c : cases) {
    // The rows share the manager and x, so both are reset.
    m.clear();
    x = 0;
    int calls = 0;
    auto seq = m.sequence();
    seq->append(moveX(1, 1)).appendCallback([&] { ++calls; });
    seq->setLoops(c.loops, c.type);
    EXPECT_THAT(traceX(static_cast<int>(c.values.size())), ElementsAreArray(c.values));
    EXPECT_EQ(calls, c.callbacks);
    EXPECT_EQ(seq->isActive(), c.loops < 0);
  }
}

TEST_F(SequenceTest, KillCompletingJumpsToTheEnd) {
  auto seq = m.sequence();
  seq->append(moveX(1, 1)).appendCallback(note("callback")).append(moveY(5, 1));
  seq->onComplete(note("done"));
  steps(1);
  // Jumping to the end still fires the callback at once, while the completion waits for a later
  // step.
  seq->kill(true);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(y, 5);
  steps(2);
  EXPECT_THAT(events, ElementsAre("callback@1", "done@3"));
}

TEST_F(SequenceTest, KilledSequenceDropsChildCompletions) {
  auto seq = m.sequence();
  auto child = moveX(1, 0.25f);
  child->onComplete(note("child"));
  seq->append(child).append(moveY(1, 1));
  steps(1);
  // The child reached its end in step 1, but its completion is due a step later, and the kill
  // comes first.
  seq->kill();
  steps(2);
  EXPECT_TRUE(events.empty());
  EXPECT_FLOAT_EQ(y, 0);
}

TEST_F(SequenceTest, TargetsEndingMidway) {
  Lifetime whole, part;
  auto seq = m.sequence();
  seq->append(moveX(1, 1)->setTarget(&part, part.ref())).join(moveY(1, 1));
  seq->onComplete(note("done"));
  steps(1);
  part.end();  // a child's target goes: the child stops, the rest plays on
  steps(4);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FLOAT_EQ(y, 1);
  EXPECT_THAT(events, ElementsAre("done@5"));

  auto other = m.sequence();
  other->append(moveY(0, 1)).setTarget(&whole, whole.ref()).onComplete(note("other"));
  steps(1);
  // Here the target of the sequence itself ends: y stays at the 0.75 reached in one step, and no
  // completion follows.
  whole.end();
  steps(4);
  EXPECT_FLOAT_EQ(y, 0.75f);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(SequenceTest, CallbackOnlySequenceCompletesNextStep) {
  auto seq = m.sequence();
  // A timeline of zero length still takes two steps: one for the callback, one for the completion.
  seq->appendCallback(note("callback")).onComplete(note("done"));
  steps(2);
  EXPECT_THAT(events, ElementsAre("callback@1", "done@2"));
}

TEST_F(SequenceTest, RefusesWhatItCannotPlay) {
  LogCapture log;
  auto seq = m.sequence();
  auto endless = moveX(1, 1);
  endless->setLoops(-1);
  seq->append(endless);
  seq->append(moveY(1, 1)->setSpeedBased());
  auto played = moveY(1, 1);
  steps(1);
  seq->append(played);  // the sequence has started too
  auto fresh = m.sequence();
  // append returns the sequence even after a refusal, so the chain goes on.
  fresh->append(nullptr).append(fresh);
  auto holder = m.sequence();
  holder->append(fresh);
  // holder already contains fresh, so this would nest the two in each other without end.
  fresh->append(holder);
  EXPECT_EQ(seq->size(), 0u);
  EXPECT_EQ(fresh->size(), 0u);
  EXPECT_EQ(holder->size(), 1u);
  EXPECT_TRUE(log.contains("endless"));
  EXPECT_TRUE(log.contains("speed-based"));
  EXPECT_TRUE(log.contains("already started"));
  EXPECT_TRUE(log.contains("no tween"));
  EXPECT_TRUE(log.contains("cannot hold itself"));
  // The refused endless tween still plays on its own.
  EXPECT_TRUE(endless->isActive());
}

}  // namespace
}  // namespace engine
