/*
 * Feeds scripted and raw input events through the input state and checks what a game would read in
 * each frame. Most tests share one script and move through it with beginFrame, directly or by
 * stepping a world, comparing buttons, axes, keys and touches frame by frame. The rest check how
 * malformed script lines, unknown axes and unusable script files are reported and refused.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/platform/Log.h"
#include "engine/scene/Input.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Each line starts with the frame in which its event happens. Frame 10 has no event, which leaves
// both fingers resting, and frame 12 follows the last release.
constexpr const char* kScript = R"(# a tap, a drag, a key and two fingers
1 down 400 300
1 up
3 down 100 100
4 move 120 100
5 move 150 110
6 up 150 110
7 key space
8 finger 1 down 10 10
9 finger 1 move 20 10
9 finger 2 down 50 50
11 finger 1 up
11 finger 2 up
)";

// One line per frame: everything a game could read from the input state.
std::string snapshot(const Input& in) {
  // Packing the state into one string lets a whole replay be compared as a vector of strings, so a
  // difference in any printed value fails the test.
  std::ostringstream s;
  s << in.GetMouseButtonDown(0) << in.GetMouseButton(0) << in.GetMouseButtonUp(0) << " "
    << in.mousePosition().x << "," << in.mousePosition().y << " " << in.GetAxis("Mouse X") << " "
    << in.GetKeyDown("space") << in.GetKey("space") << in.GetKeyUp("space") << " [";
  for (const Touch& t : in.touches())
    s << t.fingerId << ":" << static_cast<int>(t.phase) << "@" << t.position.x << ","
      << t.position.y << "d" << t.deltaPosition.x << " ";
  s << "]";
  return s.str();
}

std::vector<std::string> replay(World& world, int frames) {
  std::vector<std::string> out;
  for (int i = 0; i < frames; ++i) {
    world.step(0.02f);
    out.push_back(snapshot(world.input()));
  }
  return out;
}

}  // namespace

TEST(Input, ScriptReplayIsDeterministic) {
  World first, second;
  first.input().loadScript(kScript);
  second.input().loadScript(kScript);
  // Thirteen frames go past the last event in frame 11, so the quiet state afterwards is compared
  // too.
  const auto played = replay(first, 13);
  EXPECT_EQ(played, replay(second, 13));

  Input direct;
  direct.loadScript(kScript);
  // Without a world, frames counted from 1 must give what the stepped world gave. The second round
  // shows that reset rewinds the loaded script and clears leftover state, with no second load.
  for (int round = 0; round < 2; ++round) {
    direct.reset();
    std::vector<std::string> frames;
    for (int f = 1; f <= 13; ++f) {
      direct.beginFrame(f);
      frames.push_back(snapshot(direct));
    }
    EXPECT_EQ(frames, played) << "round " << round;
  }
}

TEST(Input, ClickSpansTwoFramesAndDragGivesPointerAxis) {
  Input in;
  in.loadScript(kScript);
  // The axis is a tenth of the pointer's horizontal travel: from 400 to 100 in frame 3 gives -30,
  // and from 100 to 120 in frame 4 gives 2. The first event gives 0 even though it places the
  // pointer at 400.
  struct Frame {
    int frame;
    bool down, held, up;
    float axisX;
  } expected[] = {
      {1, true, true, false, 0.0f},  {2, false, false, true, 0.0f}, {3, true, true, false, -30.0f},
      {4, false, true, false, 2.0f}, {5, false, true, false, 3.0f}, {6, false, false, true, 0.0f},
  };
  for (const Frame& f : expected) {
    in.beginFrame(f.frame);
    EXPECT_EQ(in.GetMouseButtonDown(0), f.down) << "frame " << f.frame;
    EXPECT_EQ(in.GetMouseButton(0), f.held) << "frame " << f.frame;
    EXPECT_EQ(in.GetMouseButtonUp(0), f.up) << "frame " << f.frame;
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), f.axisX) << "frame " << f.frame;
  }
  in.beginFrame(7);
  EXPECT_TRUE(in.GetKeyDown("space"));
  in.beginFrame(8);
  EXPECT_TRUE(in.GetKeyUp("space"));
  EXPECT_FALSE(in.GetKey("space"));
}

TEST(Input, TouchPhasesFollowFingers) {
  Input in;
  in.loadScript(kScript);
  // Plays the mouse and key frames in order, stopping just before the first finger event.
  for (int f = 1; f <= 7; ++f) in.beginFrame(f);
  // A finger without an event turns Stationary, as in frame 10. A lifted finger is still listed as
  // Ended for one frame and is gone in the next.
  struct Frame {
    int frame;
    std::vector<std::pair<int, TouchPhase>> touches;
  } expected[] = {
      {8, {{1, TouchPhase::Began}}},
      {9, {{1, TouchPhase::Moved}, {2, TouchPhase::Began}}},
      {10, {{1, TouchPhase::Stationary}, {2, TouchPhase::Stationary}}},
      {11, {{1, TouchPhase::Ended}, {2, TouchPhase::Ended}}},
      {12, {}},
  };
  for (const Frame& f : expected) {
    in.beginFrame(f.frame);
    std::vector<std::pair<int, TouchPhase>> got;
    for (const Touch& t : in.touches()) got.emplace_back(t.fingerId, t.phase);
    EXPECT_EQ(got, f.touches) << "frame " << f.frame;
  }
}

TEST(Input, BadScriptLinesAreLoggedAndSkipped) {
  LogCapture log;
  Input in;
  const size_t events = in.loadScript(
      "1 down 1 2\n"
      "x down 1 2\n"
      "2 jump\n"
      "3 move 5\n"
      "0 up\n"
      "4 finger one down 1 1\n"
      "\n"
      "   # only a comment\n"
      "5 up 7 8 1\n");
  EXPECT_EQ(events, 2u);
  for (const char* line : {"line 2", "line 3", "line 4", "line 5", "line 6"})
    EXPECT_TRUE(log.contains(line)) << line;
  EXPECT_FALSE(log.contains("line 7"));
  EXPECT_FALSE(log.contains("line 8"));
}

TEST(Input, RawEventsAndDesktopDefaults) {
  Input in;
  RawInputEvent press;
  press.type = RawInputEvent::Type::MouseDown;
  press.button = 1;
  press.position = {5, 6};
  // A fed event becomes visible through the next beginFrame.
  in.feed(press);
  in.beginFrame(1);
  EXPECT_TRUE(in.GetMouseButtonDown(1));
  EXPECT_FALSE(in.GetMouseButton(0));
  EXPECT_EQ(in.mousePosition(), glm::vec2(5, 6));
  EXPECT_EQ(in.acceleration(), glm::vec3(0.0f));
  EXPECT_FALSE(in.GetMouseButton(7));

  // Capturing starts here so that the line count below covers only the two axis reads.
  LogCapture log;
  EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(log.lines().size(), 1u) << "an unknown axis is reported once";
  EXPECT_FALSE(in.loadScriptFile("/nonexistent/input.txt"));
  EXPECT_TRUE(log.contains("cannot be opened"));
}

TEST(Input, ScriptFilesThatAreNotOrdinaryBoundedFilesAreRefused) {
  struct Case {
    const char* path;
    const char* logged;
  };
  // The endless device can be opened, so only a limit on the size read can stop it. The paths
  // assume a Unix-like system.
  const Case cases[] = {
      {"/tmp", "is a folder"},
      {"/dev/zero", "is larger than"},  // never ends
      {"/nonexistent/input.txt", "cannot be opened"},
  };
  for (const auto& c : cases) {
    // A fresh input and log for each case keep one message from satisfying the next check.
    Input in;
    LogCapture log;
    EXPECT_FALSE(in.loadScriptFile(c.path)) << c.path;
    EXPECT_TRUE(log.contains(c.logged)) << c.path;
  }
}
