/*
 * Checks the marker pen end to end: the controller picks a tint and makes the pen, and the tip
 * turns contact steps into brush stamps on a layer the two share. MarkerScene replaces the pen's
 * surroundings with hooks that count or record calls. Tests that draw hand the controller's ink to
 * the tip through InitCollider and then send a contact enter followed by a stay. Results are read
 * from the texels of the shared layer, from the recorded calls and from the tip's own flags.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/World.h"
#include "game/core/EventCenter.h"
#include "game/paint/Draw_Alpha.h"
#include "game/paint/JiaoShui.h"
#include "game/paint/MarkDraw.h"
#include "tests/game/paint/PaintTestPictures.h"

namespace game {
namespace {

using engine::Color32;
using engine::Image;

constexpr Color32 kTransparent{0, 0, 0, 0};

// Looks at alpha alone, so colour bytes left under a zero alpha still count as empty.
bool fullyTransparent(const Image& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.get(x, y).a != 0) return false;
  return true;
}

// Each call makes its own 2 × 2 picture, so a test can tell by pointer whether the pen was given
// this colour's picture.
PaintColorRef markerColour(int id, Rgba colour) {
  auto c = std::make_shared<PaintColor>();
  c->ColorId = id;
  c->OriginColor = colour;
  c->MaterialTexture = std::make_shared<Image>(2, 2, Color32{1, 2, 3, 255});
  return c;
}

// The tip's rays answered one by one.
template <class Ray>
MarkDraw::DownRays each(Ray ray) {
  // The answer list keeps the order and length of the origins, and a miss stays in it as an empty
  // entry. The ray is held by copy, but a lambda that captured a counter by reference still
  // updates the test's variable.
  return [ray](const std::vector<glm::vec3>& origins) {
    std::vector<std::optional<glm::vec2>> uvs;
    for (const glm::vec3& o : origins) uvs.push_back(ray(o));
    return uvs;
  };
}

// A marker in miniature: a 64² layer, an 8² round brush, a pen whose tool and tip are fakes.
struct MarkerScene {
  // Starts opaque on purpose: the layer can only read as transparent later if the controller's
  // setup has cleared it.
  Image rt1{64, 64, {9, 9, 9, 255}};
  Image black{4, 4, kTransparent};
  Image brush = painttest::roundBrush(8);
  int revocations = 0, created = 0, loops = 0, pauses = 0;
  std::vector<bool> shown;
  std::vector<float> raises;
  std::vector<std::shared_ptr<const Image>> penLooks;
  int mode = 0;
  // Only the hook that receives the pen's picture is filled in. It captures the scene's address,
  // as the other hooks do, so a MarkerScene must stay where it was built and not be copied or
  // moved.
  JiaoShui penTool{nullptr, JiaoShui::Hooks{nullptr, nullptr, nullptr,
                                            [this](std::shared_ptr<const Image> t) {
                                              penLooks.push_back(std::move(t));
                                            },
                                            nullptr}};
  // Draws into the same rt1 that the controller clears, which is why a stroke by the tip can be
  // undone by ClearMark.
  MarkDraw tip{&rt1, MarkDraw::Hooks{[this] { ++loops; }, [this] { ++pauses; }, nullptr, nullptr}};
  std::unique_ptr<Draw_Alpha> marker;

  // The pen handed out by createPen points at members of the scene, which keeps ownership. As
  // marker is the last member it is destroyed first, while the tool and tip it was given still
  // exist.
  MarkerScene() {
    Draw_Alpha::Hooks hooks;
    hooks.reportClearRevocation = [this] { ++revocations; };
    hooks.createPen = [this](float raise) {
      ++created;
      raises.push_back(raise);
      return Draw_Alpha::Pen{&penTool, &tip};
    };
    hooks.showPen = [this](bool show) { shown.push_back(show); };
    // Read through the scene at call time, so a test may change mode after construction and before
    // CreateMark.
    hooks.modeIndex = [this] { return mode; };
    marker = std::make_unique<Draw_Alpha>(Draw_Alpha::Textures{&rt1, &black, &brush}, hooks);
    marker->MarkColorDic.set(3, markerColour(3, {1, 0, 0, 1}));
    marker->Start();
  }

  // The tip touches the model and moves by `dx` in one physics step; every sample hits.
  void stroke(float dx) {
    // The enter sets where the path begins, and the stay draws from there to dx. With u = 0.25 +
    // 10x, a dx of 0.05 runs from u 0.25 to 0.75, which is texel 16 to 48 on row 32 of the 64²
    // layer.
    tip.OnContactEnter({0, 0, 0});
    tip.OnContactStay({dx, 0, 0}, each([](const glm::vec3& o) -> std::optional<glm::vec2> {
                        return glm::vec2(0.25f + o.x * 10, 0.5f);
                      }));
  }
};

TEST(Draw_AlphaTest, TheLayerStartsTransparentAndClearMarkEmptiesItAgain) {
  MarkerScene s;
  EXPECT_TRUE(fullyTransparent(s.rt1));
  s.marker->SetBrushColor(3);
  s.tip.InitCollider(s.marker->ink(), 3);
  s.stroke(0.05f);
  EXPECT_FALSE(fullyTransparent(s.rt1));
  s.marker->ClearMark();
  EXPECT_TRUE(fullyTransparent(s.rt1));
  // One report in total: the clear done at start must not be counted as a revocation, only the one
  // asked for by ClearMark.
  EXPECT_EQ(s.revocations, 1);
}

// In a scene the sticker panel's undo broadcasts ClearMark; disabling the controller clears too.
TEST(Draw_AlphaTest, TheClearMarkEventAndDisablingClearTheLayer) {
  MarkerScene s;
  engine::World world;
  auto* binding = world.CreateGameObject("Marker")->AddComponent<Draw_AlphaComponent>();
  binding->Bind(*s.marker);
  world.step(0.02f);
  s.rt1.fill({200, 0, 0, 255});
  EXPECT_TRUE(EventCenter::Broadcast(EventType::ClearMark));
  EXPECT_TRUE(fullyTransparent(s.rt1));
  EXPECT_EQ(s.revocations, 1);
  // Coloured again so that the second clear has to come from disabling the component, not from the
  // event before it.
  s.rt1.fill({200, 0, 0, 255});
  binding->setEnabled(false);
  EXPECT_TRUE(fullyTransparent(s.rt1));
}

// The pen is created first, so the empty penLooks after id 42 comes from the failed lookup and not
// from a pen that does not exist yet. The unknown id is still stored in curMarkId.
TEST(Draw_AlphaTest, AMissingColourIdChangesNeitherTintNorPen) {
  MarkerScene s;
  s.marker->CreateMark();
  s.marker->SetBrushColor(Rgba(0, 0, 1, 1));
  s.marker->SetBrushColor(42);
  EXPECT_EQ(s.marker->curMarkId, 42);
  EXPECT_EQ(s.marker->tint(), Rgba(0, 0, 1, 1));
  EXPECT_TRUE(s.penLooks.empty());
  s.marker->SetBrushColor(3);
  EXPECT_EQ(s.marker->tint(), Rgba(1, 0, 0, 1));
  EXPECT_EQ(s.marker->brush_color, Rgba(0, 0, 1, 1)) << "a pick keeps brush_color";
  ASSERT_EQ(s.penLooks.size(), 1u);
  EXPECT_EQ(s.penLooks[0].get(), s.marker->MarkColorDic.find(3)->get()->MaterialTexture.get());
}

// The second CreateMark neither builds another pen nor shows it again, so one creation, one raise
// of 0.15 for mode 2 and a single show are recorded.
TEST(Draw_AlphaTest, ThePenIsMadeOnceAndRaisedOnAHandle) {
  MarkerScene s;
  s.mode = 2;
  s.marker->CreateMark();
  s.marker->CreateMark();
  EXPECT_EQ(s.created, 1);
  EXPECT_EQ(s.raises, std::vector<float>{0.15f});
  EXPECT_EQ(s.shown, std::vector<bool>{true});
  s.marker->ShowMark(false);
  EXPECT_EQ(s.shown, (std::vector<bool>{true, false}));
}

TEST(Draw_AlphaTest, TheTipOpensWhileTheFingerIsDownAwayFromControls) {
  MarkerScene s;
  s.marker->CreateMark();
  s.marker->SetBrushColor(3);
  // Closed beforehand, so the later open state can only come from Update.
  s.tip.SwitchCollider(false);
  s.marker->Update(true, true, false);
  EXPECT_FALSE(s.tip.colliderSpray) << "over a control";
  s.marker->Update(true, false, false);
  EXPECT_TRUE(s.tip.colliderSpray);
  EXPECT_EQ(s.tip.curMarkId, 3);
  // Being over a control blocks opening but not closing: with the finger up the tip shuts although
  // the second flag is set.
  s.marker->Update(false, true, false);
  EXPECT_FALSE(s.tip.colliderSpray);
  s.marker->canDraw = false;
  s.marker->Update(true, false, false);
  EXPECT_FALSE(s.tip.colliderSpray) << "nothing while the controller may not draw";
}

// Before each call colliderSpray is set to the opposite of the request, so any write to it is
// visible. In the third step canDraw is already false and the request is false, so colliderSpray
// must keep the true planted there; in the second step canDraw goes from true to false and
// colliderSpray must follow.
TEST(MarkDrawTest, SwitchingActsOnlyOnAChange) {
  MarkerScene s;
  struct Step {
    bool open, canDraw;
  } steps[] = {{true, true}, {false, false}, {false, false}, {true, true}, {true, true}};
  for (const Step& step : steps) {
    s.tip.colliderSpray = !step.open;  // a change would be seen
    bool before = s.tip.colliderSpray;
    bool changes = s.tip.canDraw != step.open;
    s.tip.SwitchCollider(step.open);
    EXPECT_EQ(s.tip.canDraw, step.canDraw);
    EXPECT_EQ(s.tip.colliderSpray, changes ? step.open : before);
  }
}

TEST(MarkDrawTest, AMoveOfOneHundredthStampsOneHundredAndOneSamples) {
  MarkerScene s;
  s.marker->SetBrushColor(3);
  s.tip.InitCollider(s.marker->ink(), 3);
  int samples = 0;
  s.tip.OnContactEnter({0, 0, 0});
  s.tip.OnContactStay({0.01f, 0, 0}, each([&](const glm::vec3&) -> std::optional<glm::vec2> {
                        ++samples;
                        return glm::vec2(0.5f);
                      }));
  // Both ends of the path are sampled: 100 gaps over 0.01 make 101 samples. All of them land on
  // texel 32, 32, and stacking opaque red leaves it exactly red.
  EXPECT_EQ(samples, 101);
  EXPECT_EQ(s.rt1.get(32, 32), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(s.loops, 1);
}

// Stamped as one batch per step, a stroke leaves what stamping sample by sample leaves.
TEST(MarkDrawTest, AStepOfStampsMatchesStampingOneByOne) {
  MarkerScene s;
  s.marker->SetBrushColor(Rgba(0.2f, 0.6f, 0.9f, 0.7f));
  s.tip.InitCollider(s.marker->ink(), 0);
  s.stroke(0.02f);
  Image expected(64, 64, kTransparent);
  Brush single(&s.brush);
  for (const glm::vec3& p : toolPathSamples({0, 0, 0}, {0.02f, 0, 0}, MarkDraw::kStep)) {
    std::optional<TexelPoint> t = mapTexel({0.25f + p.x * 10, 0.5f}, 64, 64);
    single.stamp(expected, t->x, t->y, 1, Rgba(0.2f, 0.6f, 0.9f, 0.7f));
  }
  EXPECT_TRUE(painttest::samePixels(s.rt1, expected));
}

TEST(MarkDrawTest, NothingIsDrawnOnceTheTipIsClosed) {
  MarkerScene s;
  s.tip.InitCollider(s.marker->ink(), 0);
  s.tip.SwitchCollider(false);
  // Every ray of the stroke hits, so only the closed tip can keep the layer empty.
  s.stroke(0.02f);
  EXPECT_TRUE(fullyTransparent(s.rt1));
}

// The sound stops at once only when three things hold together: the finger was lifted, it was not
// over a control, and the ray meets the model. The first two updates each break one condition, so
// the single pause belongs to the third.
TEST(MarkDrawTest, LiftingTheFingerOverTheModelStopsTheSoundAtOnce) {
  MarkerScene s;
  s.tip.InitCollider(s.marker->ink(), 0);
  s.stroke(0.001f);
  ASSERT_TRUE(s.tip.isSoundPlay);
  s.tip.Update(true, false, [] { return false; });
  EXPECT_TRUE(s.tip.isSoundPlay) << "lifted elsewhere: the exit stops it later";
  s.tip.Update(true, true, [] { return true; });
  EXPECT_TRUE(s.tip.isSoundPlay) << "lifted over a control";
  s.tip.Update(true, false, [] { return true; });
  EXPECT_FALSE(s.tip.isSoundPlay);
  EXPECT_EQ(s.pauses, 1);
}

}  // namespace
}  // namespace game
