/*
 * Fills the coloured compartments of a glass insert by holding the pointer, and checks heights,
 * colours, sounds and the syringe's moves. The insert passes the held time to the compartment at
 * liquidIndex and goes on to the next when that one is full, until fillOver. The hooks write into
 * the Insert struct, so the tests read what a shader or sound player would have been given.
 */
#include "game/modes/yeti/fillLiquid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/modes/yeti/glass.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const Rgba kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

// Compartments that keep what they gave their shader, in an insert whose hooks are recorded.
struct Insert {
  // One entry per compartment, so an Insert can have three at most.
  std::map<std::string, float> floats[3];
  std::map<std::string, Rgba> colours[3];
  int vibrations = 0;
  std::vector<std::string> events;
  std::vector<fillLiquid> compartments;
  // These hooks and the compartments' hold `this`, so an Insert must stay where it was built and
  // not be copied or moved.
  glass insert{{[this](glm::vec3 p) { events.push_back("syringe " + std::to_string(p.x)); },
                [this] { events.push_back("drip"); },
                [this] { events.push_back("pause"); },
                [] { return false; },
                {},
                [this](int id) { events.push_back("revoke " + std::to_string(id)); }}};

  explicit Insert(int n) {
    for (int i = 0; i < n; ++i)
      compartments.emplace_back(
          fillLiquid::Hooks{[this, i](const char* name, float v) { floats[i][name] = v; },
                            [this, i](const char* name, Rgba c) { colours[i][name] = c; },
                            {},
                            [this] { ++vibrations; }});
    // A second loop, because adding compartments can move the earlier ones in memory; their
    // addresses hold only once the vector has stopped growing.
    for (int i = 0; i < n; ++i) {
      insert.liquids.push_back(&compartments[i]);
      // The x values 1, 2, 3 tell the compartments apart in the log: "syringe 2.000000" is the
      // move to the second.
      insert.liquidsPos.push_back({static_cast<float>(i + 1), 0, 0});
      compartments[i].Start(kRed);
    }
  }
  // Holds the pointer off the interface for `seconds`.
  void hold(float seconds) {
    for (int f = 0; f < static_cast<int>(seconds / kFrame + 0.5f); ++f)
      insert.Update(kFrame, true, false, false);
  }
};

TEST(FillLiquid, ACompartmentFillsInEightSecondsOfHoldingAndVibratesOnce) {
  Insert in(1);
  // The height runs downwards, from 1.1 when empty to below -1.1 when full.
  EXPECT_FLOAT_EQ(in.floats[0]["_height"], 1.1f);
  EXPECT_EQ(in.colours[0]["_frontColor"], kRed);
  in.hold(7.9f);
  EXPECT_FALSE(in.compartments[0].fillisDone);
  in.hold(0.2f);
  EXPECT_TRUE(in.compartments[0].fillisDone);
  EXPECT_LT(in.floats[0]["_height"], -1.1f);
  in.hold(1.0f);
  EXPECT_EQ(in.vibrations, 1);
}

TEST(FillLiquid, ReleasingPausesTheFillingAndTheSound) {
  Insert in(2);
  in.hold(2.0f);
  const float h = in.compartments[0].height;
  // The one frame of release is what logs "pause"; the 60 idle frames after it add no further
  // event.
  in.insert.Update(kFrame, false, true, false);
  for (int f = 0; f < 60; ++f) in.insert.Update(kFrame, false, false, false);
  EXPECT_FLOAT_EQ(in.compartments[0].height, h);
  EXPECT_EQ(in.events, (std::vector<std::string>{"drip", "pause"}));
  // Over the interface a hold fills nothing.
  for (int f = 0; f < 60; ++f) in.insert.Update(kFrame, true, false, true);
  EXPECT_FLOAT_EQ(in.compartments[0].height, h);
}

TEST(FillLiquid, FullCompartmentsMoveTheSyringeOnAndTheLastEndsTheInsert) {
  Insert in(2);
  in.insert.Start();
  in.hold(8.2f);
  EXPECT_EQ(in.insert.liquidIndex, 1);
  EXPECT_TRUE(in.insert.isFinishRecommend);  // no recommendations showing
  EXPECT_FALSE(in.insert.fillOver);
  in.hold(8.2f);
  EXPECT_TRUE(in.insert.fillOver);
  EXPECT_EQ(std::count(in.events.begin(), in.events.end(), "syringe 2.000000"), 1);
  EXPECT_EQ(in.vibrations, 2);
}

TEST(FillLiquid, ANewLiquidEmptiesTheHalfFullCompartmentAndRefillsItInItsColour) {
  Insert in(2);
  in.hold(4.0f);
  in.insert.ChangeColor(kBlue);
  EXPECT_FLOAT_EQ(in.compartments[0].height, 1.1f);
  EXPECT_FLOAT_EQ(in.floats[0]["_height"], 1.1f);
  EXPECT_EQ(in.colours[0]["_frontColor"], kBlue);
  EXPECT_EQ(in.colours[1]["_frontColor"], kRed);  // the others keep theirs
  in.hold(8.2f);
  EXPECT_EQ(in.insert.liquidIndex, 1);
}

TEST(FillLiquid, AnInsertWithoutCompartmentsIsFullAtOnce) {
  Insert in(0);
  in.insert.Start();
  EXPECT_TRUE(in.insert.fillOver);
  in.hold(1.0f);
  in.insert.ChangeColor(kBlue);  // nothing to colour, and no crash
}

TEST(FillLiquid, SwitchedOffCompartmentsFillNoMore) {
  Insert in(1);
  in.hold(1.0f);
  in.insert.OffLiquid();
  const float h = in.compartments[0].height;
  // Calls the compartment directly, past the insert, to show that it refuses liquid itself once
  // switched off.
  in.compartments[0].fill(1.0f);
  EXPECT_FLOAT_EQ(in.compartments[0].height, h);
  EXPECT_TRUE(in.insert.fillOver);
}

}  // namespace
}  // namespace game
