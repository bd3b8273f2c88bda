/*
 * Checks how finger frames become pushes on the fluid. FluidDrag keeps the last point hit and
 * hands out a previous and current point, and fluidPush multiplies their difference by the force
 * scale. The drag carries state from frame to frame, so the order of the updates matters and each
 * case starts with a new one.
 */
#include "game/paint/FluidDrag.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

using game::FluidDrag;
using game::FluidFinger;
using game::fluidPush;

namespace {

FluidFinger press(float u, float v) {
  return {true, true, glm::vec2(u, v)};
}
FluidFinger hold(float u, float v) {
  return {false, true, glm::vec2(u, v)};
}
// Finger still down, but its ray hits nothing, which is not the same as up.
FluidFinger miss() {
  return {false, true, std::nullopt};
}
FluidFinger up() {
  return {};
}

struct Frame {
  FluidFinger finger;
  glm::vec2 push;  // with forceScale 200
};

}  // namespace

TEST(FluidDrag, FingerFramesGiveThePushesOfTheStir) {
  struct Case {
    const char* name;
    std::vector<Frame> frames;
  };
  const std::vector<Case> cases = {
      {"a tenth of the basin in one frame pushes 20",
       {{press(0.4f, 0.5f), {0, 0}}, {hold(0.5f, 0.5f), {20, 0}}}},
      {"the press frame pushes nothing", {{press(0.3f, 0.7f), {0, 0}}}},
      {"a miss pushes nothing and the next hit starts a new drag",
       {{press(0.5f, 0.5f), {0, 0}},
        {miss(), {0, 0}},
        {hold(0.8f, 0.2f), {0, 0}},
        {hold(0.8f, 0.25f), {0, 10}}}},
      {"a new press starts from where it lands",
       {{press(0.1f, 0.1f), {0, 0}},
        {hold(0.2f, 0.1f), {20, 0}},
        {up(), {0, 0}},
        {press(0.9f, 0.9f), {0, 0}},
        {hold(0.9f, 0.85f), {0, -10}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FluidDrag drag;
    for (size_t f = 0; f < c.frames.size(); ++f) {
      const glm::vec2 push = fluidPush(drag.update(c.frames[f].finger, false), 200.0f);
      EXPECT_NEAR(push.x, c.frames[f].push.x, 1e-3f) << "frame " << f;
      EXPECT_NEAR(push.y, c.frames[f].push.y, 1e-3f) << "frame " << f;
    }
  }
}

TEST(FluidDrag, DragOfATenthHasLengthTwentyInAnyDirection) {
  FluidDrag drag;
  drag.update(press(0.5f, 0.5f), false);
  // The move (0.06, 0.08) has length 0.1, so the push is 0.1 * 200 = 20 long, as it is along an
  // axis.
  const glm::vec2 push = fluidPush(drag.update(hold(0.5f + 0.06f, 0.5f + 0.08f), false), 200.0f);
  EXPECT_NEAR(glm::length(push), 20.0f, 1e-3f);
}

TEST(FluidDrag, HasJiaoBanOnlyAfterAPressWhileStirringCounts) {
  FluidDrag drag;
  // This press comes while stirring does not count, so it must not be remembered when the flag
  // turns true with the finger still down.
  drag.update(press(0.5f, 0.5f), false);
  drag.update(hold(0.6f, 0.5f), true);
  EXPECT_FALSE(drag.hasJiaoBan()) << "holding is not pressing";
  drag.update(up(), true);
  EXPECT_FALSE(drag.hasJiaoBan());
  drag.update({true, true, std::nullopt}, true);
  EXPECT_TRUE(drag.hasJiaoBan()) << "a press counts even off the basin";
}

TEST(FluidPush, NotPressedOrNotFiniteGivesNone) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(fluidPush({{0, 0}, {0.5f, 0.5f}, false}, 200), glm::vec2(0));
  EXPECT_EQ(fluidPush({{0, 0}, {nan, 0.5f}, true}, 200), glm::vec2(0));
  // The points are fine here; the infinite scale alone must be enough to give no push.
  EXPECT_EQ(fluidPush({{0, 0}, {0.5f, 0.5f}, true}, std::numeric_limits<float>::infinity()),
            glm::vec2(0));
}
