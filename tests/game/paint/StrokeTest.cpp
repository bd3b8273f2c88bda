/*
 * Drives the paint tools without a running game: made-up finger input and ray hits go in, and
 * pixels, recorded steps and hook calls are checked. Pictures owns the images, and SprayRig adds a
 * spray painter whose hooks append to a list of strings. A stroke is painted by updates with a
 * held finger and a hit, and closed by an update with the finger lifted, which matters because
 * undo works in whole strokes. Undo results are compared pixel by pixel with an earlier copy of
 * the surface or with a replay built by the test itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <map>
#include <string>

#include "PaintTestPictures.h"
#include "engine/platform/Log.h"
#include "game/paint/DrawOn3D.h"
#include "game/paint/DrawOn3D_byPoint.h"
#include "game/paint/DrawOn3D_paopao.h"
#include "game/paint/DrawTest.h"
#include "game/paint/GradualColor.h"
#include "game/paint/ToolPath.h"

using engine::Color32;
using engine::Image;
using game::DrawOn3D_byPoint;
using game::FingerInput;
using game::Rgba;

namespace {

void expectColour(const Rgba& got, const Rgba& want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "component " << i;
}

// The pictures of one painter: a 64² surface, its unpainted look and the brushes.
struct Pictures {
  Image rt{64, 64}, rt2{64, 64};
  Image phoneCase = painttest::pattern(64, 64);
  Image blank{4, 4, {0, 0, 0, 255}};
  Image brush = painttest::roundBrush(8);
  Image dryBrush{2, 2, {255, 255, 255, 255}};
  // The painter gets pointers to these members and draws straight into them, which is how the
  // tests can read the result. The object must therefore stay in place and outlive its painter.
  game::PaintTextures textures() { return {&rt, &rt2, &phoneCase, &blank, &brush, &dryBrush}; }
};

// The time drives the cycling colours; at the default 0 a colour stays at the first of its pair,
// so plain strokes are predictable.
FingerInput held(float time = 0) {
  return {true, false, time};
}
FingerInput released() {
  return {false, true, 0};
}
// The coordinates are captured by copy because the ray is called after this function has returned.
game::PaintRay hitAt(float u, float v) {
  return [=] { return std::optional<glm::vec2>(glm::vec2(u, v)); };
}
game::PaintRay miss() {
  return [] { return std::optional<glm::vec2>(); };
}

// The spray painter with a recording of what it asked of the game.
struct SprayRig {
  // Declared before the painter because members are built in this order: the painter's constructor
  // takes pointers into pics, and its hooks write to calls.
  Pictures pics;
  std::vector<std::string> calls;
  DrawOn3D_byPoint painter;

  // Three colour ids are set up. Only 7 really cycles, from red to blue; 8 and 9 have equal ends,
  // so they stay green and yellow at any time.
  SprayRig()
      : painter(pics.textures(),
                {{7, {{1, 0, 0, 1}, {0, 0, 1, 1}}},
                 {8, {{0, 1, 0, 1}, {0, 1, 0, 1}}},
                 {9, {{1, 1, 0, 1}, {1, 1, 0, 1}}}},
                hooks()) {
    painter.Start();
    painter.CreatePenqiPre();
    painter.curPaintMode = DrawOn3D_byPoint::PaintMode::paint;
    // Drops whatever the setup reported, so a test sees just the calls it caused itself.
    calls.clear();
  }
  DrawOn3D_byPoint::Hooks hooks() {
    // The hooks hold this, so a rig must not be copied or moved: its hooks would go on writing to
    // the old object's list.
    auto note = [this](std::string s) { return [this, s] { calls.push_back(s); }; };
    auto noteId = [this](std::string s) {
      return [this, s](int id) { calls.push_back(s + " " + std::to_string(id)); };
    };
    return {note("click"),    note("spray"),       note("pause"),
            noteId("revoke"), noteId("recommend"), [] { return false; },
            noteId("can"),    note("create"),      note("destroy")};
  }
  // A stroke along a row of texture coordinates, finger lifted at the end.
  void stroke(int colourId, float v, std::initializer_list<float> us) {
    painter.SetCurBrushColor(colourId);
    for (float u : us) painter.Update(held(), hitAt(u, v));
    // The lift closes the stroke. Without it the next call would add its points to the same step,
    // and one undo would remove both.
    painter.Update(released(), miss());
  }
};

}  // namespace

TEST(StrokeColourCycling, GivesTheCatalogueColoursAtKnownTimes) {
  // The pair is run through and back in 2/3 of a time unit: first colour at 0, second at 1/3,
  // first again at 2/3. At 1/6 and 1/2 the mix is even, giving alpha (1 + 0.5) / 2 = 0.75.
  // Negative time continues the same cycle.
  game::CycleColors c{{1, 0, 0, 1}, {0, 0, 1, 0.5f}};
  struct Case {
    float t;
    Rgba want;
  } cases[] = {
      {0, {1, 0, 0, 1}},
      {1.0f / 3, {0, 0, 1, 0.5f}},
      {2.0f / 3, {1, 0, 0, 1}},
      {1.0f / 6, {0.5f, 0, 0.5f, 0.75f}},
      {0.5f, {0.5f, 0, 0.5f, 0.75f}},
      {-1.0f / 3, {0, 0, 1, 0.5f}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.t);
    expectColour(game::GradualColor(c, k.t), k.want);
  }
}

// Both ends of the path are sampled, so 0.05 at a step of 0.005 gives 10 steps and 11 samples. A
// fifth of a step still gives both ends, a still tool gives one sample, and a zero step gives none
// and a log entry.
TEST(StrokeToolPath, TakesOneSampleMorePerStepLength) {
  struct Case {
    const char* name;
    glm::vec3 from, to;
    float step;
    size_t samples;
  } cases[] = {
      {"glue bottle slides 0.05", {0, 0, 0}, {0.05f, 0, 0}, 0.005f, 11},
      {"marker moves 0.01", {0.2f, 1, 0}, {0.2f, 1, 0.01f}, 0.0001f, 101},
      {"still tool", {1, 2, 3}, {1, 2, 3}, 0.005f, 1},
      {"part of a step", {0, 0, 0}, {0, 0.001f, 0}, 0.005f, 2},
      {"no step length", {0, 0, 0}, {1, 0, 0}, 0, 0},
  };
  engine::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<glm::vec3> s = game::toolPathSamples(c.from, c.to, c.step);
    ASSERT_EQ(s.size(), c.samples);
    if (s.empty()) continue;
    EXPECT_EQ(s.front(), c.from);
    // The start is returned exactly, but the end only within rounding, hence the tolerance.
    if (s.size() > 1) {
      EXPECT_LT(glm::distance(s.back(), c.to), 1e-6f);
    }
  }
  EXPECT_TRUE(log.contains("tool path not sampled"));

  game::ToolPathSampler sampler;
  sampler.Begin({0, 0, 0});
  int visits = 0;
  // Step samples from the position given to Begin and then remembers its own target, so the next
  // Step would continue from there.
  sampler.Step({0.05f, 0, 0}, 0.005f, [&](const glm::vec3&) { ++visits; });
  EXPECT_EQ(visits, 11);
  EXPECT_EQ(sampler.previous(), glm::vec3(0.05f, 0, 0));
}

TEST(StrokeRecording, OpensOnTheFirstHitAndClosesWhenTheFingerIsUp) {
  SprayRig rig;
  auto& p = rig.painter;
  // A miss with no open stroke must not create an empty step.
  p.Update(held(), miss());
  EXPECT_EQ(p.GetStepsCount(), 0);
  p.Update(held(), hitAt(0.5f, 0.5f));
  p.Update(held(), miss());  // a miss keeps the stroke open
  p.Update(held(), hitAt(0.25f, 0.75f));
  ASSERT_EQ(p.GetStepsCount(), 1);
  const game::Step& s = p.strokes.steps[0];
  // Texture v runs upwards and pixel rows run downwards: (0.25, 0.75) becomes x = 0.25 * 64 = 16
  // and y = (1 - 0.75) * 64 = 16.
  EXPECT_EQ(s.points, (std::vector<game::m_Point>{{32, 32}, {16, 16}}));
  EXPECT_EQ(s.pointsColors.size(), 2u);
  p.Update(released(), miss());
  p.Update(held(), hitAt(0.5f, 0.5f));
  EXPECT_EQ(p.GetStepsCount(), 2);
  // The spray hook fires when a stroke opens, not for its second point, and the pause hook fires
  // on the lift.
  EXPECT_EQ(rig.calls, (std::vector<std::string>{"spray", "pause", "spray"}));
}

TEST(StrokeUndo, ReplaysTheRemainingStrokesExactly) {
  SprayRig rig;
  auto& p = rig.painter;
  Image clean = rig.pics.rt;
  rig.stroke(7, 0.5f, {0.2f, 0.3f, 0.4f});
  rig.stroke(8, 0.3f, {0.5f, 0.6f});
  // Taken between the strokes, this is what the surface must look like again once the third one is
  // undone.
  Image afterAB = rig.pics.rt;
  rig.stroke(9, 0.4f, {0.3f, 0.5f});
  EXPECT_FALSE(painttest::samePixels(rig.pics.rt, afterAB));
  EXPECT_EQ(p.colorIdList, (std::vector<int>{7, 8, 9}));

  rig.calls.clear();
  p.UndoDraw();
  EXPECT_TRUE(painttest::samePixels(rig.pics.rt, afterAB));
  // The revoke hook gets the colour id of the removed stroke, which is also the last entry of
  // colorIdList.
  EXPECT_EQ(rig.calls, (std::vector<std::string>{"click", "revoke 9"}));
  p.UndoDraw();
  p.UndoDraw();
  EXPECT_TRUE(painttest::samePixels(rig.pics.rt, clean));
  EXPECT_EQ(p.GetStepsCount(), 0);
  EXPECT_TRUE(p.colorIdList.empty());
  rig.calls.clear();
  // With nothing left to undo the click is still reported, but no revoke follows and the surface
  // stays as it was.
  p.UndoDraw();
  EXPECT_TRUE(painttest::samePixels(rig.pics.rt, clean));
  EXPECT_EQ(rig.calls, (std::vector<std::string>{"click"}));
}

TEST(StrokeUndo, ReplaysAtTheCurrentBrushSizeAndLeavesTheDryingLayer) {
  SprayRig rig;
  auto& p = rig.painter;
  rig.stroke(8, 0.5f, {0.5f});
  p.curPaintMode = DrawOn3D_byPoint::PaintMode::drying;
  p.Update(held(), hitAt(0.5f, 0.5f));
  p.Update(released(), miss());
  // The drying stroke went to rt2. Undo rebuilds rt alone, so this copy must still match
  // afterwards.
  Image dried = rig.pics.rt2;
  EXPECT_EQ(dried.get(32, 32), (Color32{255, 255, 255, 255}));
  p.curPaintMode = DrawOn3D_byPoint::PaintMode::paint;
  rig.stroke(9, 0.2f, {0.2f});

  // Undo replays at the size set now, not the one the stroke was painted with, so the change shows
  // on the remaining green point.
  p.brushSize = 3;
  p.UndoDraw();
  // The green point comes back three times as wide: 24 texels around column 32.
  EXPECT_NE(rig.pics.rt.get(22, 32), rig.pics.phoneCase.get(22, 32));
  // 8 * 3 = 24 texels around column 32 reach from 20 to 43, so column 19 lies just outside.
  EXPECT_EQ(rig.pics.rt.get(19, 32), rig.pics.phoneCase.get(19, 32));
  EXPECT_EQ(rig.pics.rt.get(32, 32), (Color32{0, 255, 0, 255}));
  EXPECT_TRUE(painttest::samePixels(rig.pics.rt2, dried));
  // The brush keeps the last replayed colour until the next painted sample.
  expectColour(p.brushColor, {0, 1, 0, 1});
}

TEST(StrokeUndo, RecordsEachPointsCyclingColour) {
  SprayRig rig;
  auto& p = rig.painter;
  p.SetCurBrushColor(7);
  p.Update(held(0), hitAt(0.25f, 0.5f));
  p.Update(held(1.0f / 3), hitAt(0.75f, 0.5f));
  const game::Step& s = p.strokes.steps.at(0);
  // The step's own colour is the one at its opening, while pointsColors holds one entry per point,
  // so a replay can repeat the change from red to blue within a stroke.
  expectColour(s.color, {1, 0, 0, 1});
  ASSERT_EQ(s.pointsColors.size(), 2u);
  expectColour(s.pointsColors[0], {1, 0, 0, 1});
  expectColour(s.pointsColors[1], {0, 0, 1, 1});
  EXPECT_EQ(rig.pics.rt.get(48, 32), (Color32{0, 0, 255, 255}));
}

TEST(StrokePainter, IgnoresMissingColoursAndStopsInStopMode) {
  SprayRig rig;
  auto& p = rig.painter;
  // An unknown id leaves the current colour at 7 and triggers no hook, which is why only "can 8"
  // is recorded below.
  p.SetCurBrushColor(42);
  EXPECT_EQ(p.curColorId, 7);
  p.SetCurBrushColor(8);
  EXPECT_EQ(p.curColorId, 8);
  EXPECT_EQ(rig.calls, (std::vector<std::string>{"can 8"}));
  Image before = rig.pics.rt;
  p.curPaintMode = DrawOn3D_byPoint::PaintMode::stop;
  p.Update(held(), hitAt(0.5f, 0.5f));
  p.curPaintMode = DrawOn3D_byPoint::PaintMode::paint;
  // Paint mode is back on here, so it is the destroyed spray can alone that must keep this update
  // from painting.
  p.DestroyPenqi();
  p.Update(held(), hitAt(0.5f, 0.5f));
  EXPECT_TRUE(painttest::samePixels(rig.pics.rt, before));
  EXPECT_EQ(p.GetStepsCount(), 0);
}

TEST(StrokeDrawTest, UndoesInStrokeColoursAndRestoresTheCurrentOne) {
  Pictures pics;
  std::vector<int> shown;
  // This painter picks colours by index into its list, and the last argument is told which index
  // was chosen.
  game::DrawTest p(pics.textures(), {{1, 0, 0, 1}, {0, 0, 1, 1}}, {1, 1, 1, 1},
                   [&](int i) { shown.push_back(i); });
  p.Start();
  p.curPaintMode = game::DrawTest::PaintMode::paint;
  p.SetCurBrushColor(0);
  p.Update(held(), hitAt(0.25f, 0.5f));
  p.Update(released(), miss());
  Image afterRed = pics.rt;
  p.SetCurBrushColor(1);
  p.Update(held(), hitAt(0.75f, 0.5f));
  p.Update(released(), miss());
  {
    engine::LogCapture log;
    // Two colours make 2 the first index out of range: it is logged, not reported to the callback,
    // and the current colour stays.
    p.SetCurBrushColor(2);
    EXPECT_TRUE(log.contains("colour 2 ignored"));
  }
  p.UndoDraw();
  EXPECT_TRUE(painttest::samePixels(pics.rt, afterRed));
  // The replay used red for the remaining stroke, then put the current blue back. The spray
  // painter differs here: it keeps the last replayed colour.
  expectColour(p.brushColor, {0, 0, 1, 1});
  EXPECT_EQ(shown, (std::vector<int>{0, 1}));
  // Strokes of this painter have a single colour, so replay relies on the step's own colour and
  // the list per point stays empty.
  EXPECT_TRUE(p.strokes.steps[0].pointsColors.empty());
}

TEST(StrokeOtherPainters, StampWhatTheirTableSays) {
  {
    Pictures pics;
    game::DrawOn3D p(pics.textures());
    p.Start();
    // DrawOn3D clears by drawing the opaque blank picture over the surface.
    EXPECT_EQ(pics.rt.get(5, 5), (Color32{0, 0, 0, 255}));
    p.Update(held(), hitAt(0.5f, 0.5f));
    EXPECT_EQ(pics.rt.get(32, 32), (Color32{255, 255, 255, 255}));
    p.BeginDrying();
    p.Update(held(), hitAt(0.25f, 0.25f));
    EXPECT_EQ(pics.rt2.get(16, 48), (Color32{255, 255, 255, 255}));
    // The drying brush is only 2 texels wide, so two columns right of the centre the layer still
    // shows the opaque blank picture.
    EXPECT_EQ(pics.rt2.get(18, 48), (Color32{0, 0, 0, 255}));
  }
  {
    Pictures pics;
    game::DrawOn3D_paopao p(pics.textures(), {{0, 1, 0, 1}}, {1, 0, 0, 1});
    p.Start();
    EXPECT_TRUE(painttest::samePixels(pics.rt, pics.phoneCase));
    p.FixedUpdate(held(), hitAt(0.5f, 0.5f));
    // Red is the colour passed to the constructor, used until a list entry is chosen.
    EXPECT_EQ(pics.rt.get(32, 32), (Color32{255, 0, 0, 255}));
    p.SetCurBrushColor(0);
    p.FixedUpdate(held(), hitAt(0.25f, 0.5f));
    EXPECT_EQ(pics.rt.get(16, 32), (Color32{0, 255, 0, 255}));
    p.BeginDrying();
    p.FixedUpdate(held(), hitAt(0.5f, 0.5f));
    // The 2 × 2 drying brush at its fixed scale 4 covers 8 × 8 texels.
    EXPECT_EQ(pics.rt2.get(28, 28), (Color32{255, 255, 255, 255}));
    // Centred on 32, eight texels run from 28 to 35; 36 is the first one left blank.
    EXPECT_EQ(pics.rt2.get(35, 35), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(pics.rt2.get(36, 36), (Color32{0, 0, 0, 255}));
  }
}

TEST(StrokeUndo, CheckpointedReplayEqualsAFullReplay) {
  SprayRig rig;
  auto& p = rig.painter;
  // A copy about every 16 of these strokes (three 8² stamps each), two at most: 40 strokes cross
  // several boundaries and drop copies on the way.
  p.SetCheckpointPolicy({16 * 3 * 64, 2});
  for (int s = 0; s < 40; ++s) {
    float v = 0.1f + 0.02f * s;
    rig.stroke(7 + s % 3, v, {0.2f + 0.01f * s, 0.5f, 0.7f - 0.01f * s});
  }
  // Builds the expected surface without checkpoints: it starts from the unpainted picture and
  // stamps the recorded points in order, since later stamps cover earlier ones. It uses the
  // current brush size, as undo does, so the comparison only holds right after an undo.
  auto fullReplay = [&] {
    Image expected = rig.pics.phoneCase;
    game::Brush brush(&rig.pics.brush);
    for (const game::Step& s : p.strokes.steps) {
      for (size_t i = 0; i < s.points.size(); ++i) {
        brush.stamp(expected, s.points[i].posx, s.points[i].posy, p.brushSize, s.pointsColors[i]);
      }
    }
    return expected;
  };
  // The actions build on each other: each one prepares a state, then the loop undoes once and
  // compares. The count goes from 40 to 39 and 38, then the third action undoes down to 33 and the
  // loop to 32.
  struct Action {
    const char* name;
    std::function<void()> before;
  } actions[] = {
      {"undo at the painting size", [] {}},
      {"undo again", [] {}},
      {"undo past a checkpoint",
       [&] {
         while (p.GetStepsCount() > 33) p.UndoDraw();
       }},
      {"undo at another size", [&] { p.brushSize = 2; }},
      {"undo after another writer drew",
       [&] {
         // Changes a texel behind the painter's back. The expected picture lacks it, so undo must
         // restore the surface rather than draw on top of it.
         rig.pics.rt.set(1, 1, {1, 2, 3, 255});
       }},
      {"undo back at size 1", [&] { p.brushSize = 1; }},
      {"undo after painting again",
       [&] {
         rig.stroke(8, 0.9f, {0.3f, 0.4f});
       }},
      {"undo of strokes painted after another writer drew",
       [&] {
         // The foreign texel is there before the new strokes, so a copy taken while painting them
         // would contain it and must not be restored.
         rig.pics.rt.set(1, 1, {1, 2, 3, 255});
         while (p.GetStepsCount() < 35) rig.stroke(9, 0.6f, {0.4f});
       }},
      {"undo of strokes painted at two sizes",
       [&] {
         // One stroke at size 1 is followed by others at size 2. The undo must show them all at
         // size 2, so a copy holding marks of the old size cannot serve.
         rig.stroke(7, 0.3f, {0.3f});
         p.brushSize = 2;
         while (p.GetStepsCount() < 50) rig.stroke(8, 0.4f, {0.6f});
       }},
      {"undo onto strokes painted anew after another writer drew",
       [&] {
         p.brushSize = 1;
         p.SetCheckpointPolicy({3 * 64, 64});  // a copy at every boundary
         p.UndoDraw();                         // everything at size 1 again
         for (int k = 0; k < 3; ++k) rig.stroke(7 + k, 0.2f + 0.05f * k, {0.3f, 0.4f, 0.5f});
         p.UndoDraw();
         p.UndoDraw();  // the copy holding the second stroke is stale now
         rig.pics.rt.set(1, 1, {1, 2, 3, 255});
         for (int k = 0; k < 2; ++k) rig.stroke(7 + k, 0.7f + 0.05f * k, {0.6f, 0.7f, 0.8f});
       }},
  };
  for (const Action& a : actions) {
    SCOPED_TRACE(a.name);
    a.before();
    p.UndoDraw();
    EXPECT_TRUE(painttest::samePixels(rig.pics.rt, fullReplay()));
  }
}

// Copies are placed by what a replay costs, so long strokes get them as often as many short ones.
TEST(StrokeUndo, ReplaysAboutABudgetWhateverTheStrokesLengths) {
  SprayRig rig;
  auto& p = rig.painter;
  // Costs are counted in texels: a size 1 stamp covers 8 * 8 = 64, so the budget equals 40 stamps.
  constexpr int64_t kStampTexels = 8 * 8, kBudget = 40 * kStampTexels;
  p.SetCheckpointPolicy({kBudget, 8});
  const int lengths[] = {30, 1, 1, 25, 2, 60, 1, 1, 1, 45, 3, 2, 35, 50, 1};
  for (int s = 0; s < 15; ++s) {
    for (int i = 0; i < lengths[s]; ++i) {
      // The product with 0.8f is formed first, so the division is done in floats and spreads the
      // points from 0.1 to just below 0.9.
      p.Update(held(), hitAt(0.1f + 0.8f * i / lengths[s], 0.1f + 0.05f * s));
    }
    p.Update(released(), miss());
  }
  // Each undo of the walk replays at most the budget and the one stroke that crossed it.
  while (p.GetStepsCount() > 0) {
    p.UndoDraw();
    SCOPED_TRACE(testing::Message() << "at " << p.GetStepsCount() << " strokes");
    // The longest stroke has 60 stamps, so the limit is 40 + 60 = 100 stamps. The strokes total
    // 258, so replaying everything on the first undo would need 257 and fail.
    EXPECT_LE(static_cast<int64_t>(p.lastUndo().replayedStamps) * kStampTexels,
              kBudget + 60 * kStampTexels);
  }
}
