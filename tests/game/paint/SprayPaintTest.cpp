#include "game/paint/SprayPaint.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "tests/game/paint/PaintTestPictures.h"
#include "tests/support/MouseInput.h"

namespace game {
namespace {

using engine::Color32;
using engine::Image;

constexpr int kSize = 128;

PaintColorRef sprayColour(int id) {
  auto c = std::make_shared<PaintColor>();
  c->ColorId = id;
  c->OriginColor = {0.1f * (id % 10), 0.5f, 1.0f - 0.05f * id, 1.0f};
  c->TargetColor = c->OriginColor;
  c->specialId = id >= 13 ? 13 : (id >= 10 ? id - 10 : -1);
  return c;
}

// A spray scene in miniature: 128² surfaces, a 16² round brush, solid relief pictures and two
// pattern pictures, fifteen spray colours.
struct SprayScene {
  Image rt{kSize, kSize}, rt2{kSize, kSize}, relief{kSize, kSize};
  Image look = painttest::pattern(kSize, kSize);
  Image blank{kSize, kSize, {0, 0, 0, 0}};
  Image brush = painttest::roundBrush(16);
  Image dryBrush{16, 16, {255, 255, 255, 255}};
  Image original{kSize, kSize, {128, 128, 255, 255}};
  Image poison{kSize, kSize, {10, 200, 10, 255}};
  Image poo{kSize, kSize, {120, 70, 20, 255}};
  Image asphalt{kSize, kSize, {40, 40, 40, 255}};
  Image pattern0{kSize, kSize, {255, 0, 0, 255}};
  Image pattern1 = painttest::pattern(kSize, kSize);
  PaintColorMap catalogue;
  engine::PreferenceStore prefs{":memory:"};
  engine::Random random{7};
  std::vector<int> deleteNew;
  std::vector<Rgba> created;
  int destroyed = 0, clicks = 0;
  std::vector<std::string> kept;
  std::unique_ptr<NormalTest> normal;
  std::unique_ptr<SprayPaint> spray;
  std::unique_ptr<Penqi> can;
  bool overUI = false;
  float time = 0;

  explicit SprayScene(int modeIndex = 0) {
    for (int id = 0; id < 15; ++id) catalogue.set(id, sprayColour(id));
    normal = std::make_unique<NormalTest>(
        &relief, ReliefPictures{&original, &poison, &poo, &asphalt, {&pattern0, &pattern1}},
        &catalogue, &prefs,
        NormalTest::Hooks{[this](int id) { deleteNew.push_back(id); },
                          [this](Rgba c) { created.push_back(c); }, [this] { ++destroyed; }});
    SprayPaint::Hooks hooks;
    hooks.playClick = [this] { ++clicks; };
    hooks.keepPicture = [this](const std::string& name, const Image&) { kept.push_back(name); };
    hooks.modeIndex = [modeIndex] { return modeIndex; };
    spray = std::make_unique<SprayPaint>(PaintTextures{&rt, &rt2, &look, &blank, &brush, &dryBrush},
                                         *normal, &catalogue, &prefs, random, hooks);
    can = std::make_unique<Penqi>([this] { return overUI; }, &catalogue, Penqi::Effects{}, false);
    spray->OnEnable({0, 0, 0});
    spray->Init();
    spray->CreatePenqiPre(*can);
    spray->curPaintMode = SprayPaint::PaintMode::paint;
  }

  // One stroke: the finger goes down over the model and the volume touches it at each texture
  // coordinate in turn, then the finger is lifted.
  void stroke(int colour, std::vector<glm::vec2> uvs) {
    spray->SetCurBrushColor(colour);
    spray->OnContactEnter({0, 0, 0});
    for (glm::vec2 uv : uvs) {
      time += 0.02f;
      spray->Update({true, false, time}, overUI, [] { return true; });
      spray->OnContactStay({0, 0, 0}, time, [uv](const glm::vec3&) { return uv; });
    }
    spray->Update({false, true, time}, overUI, [] { return true; });
  }
};

TEST(SprayPaintTest, BrushSizeEventScalesTheStamp) {
  SprayScene s;
  for (auto [v, size] : {std::pair{0.0f, 1.0f}, {0.5f, 3.0f}, {1.0f, 5.0f}}) {
    s.spray->OnBrushSizeSlider(v);
    EXPECT_FLOAT_EQ(s.spray->brushSize, size) << v;
  }
}

TEST(SprayPaintTest, TrialColoursHeadTheListUntilSprayedOnce) {
  SprayScene s;
  std::vector<int> keys = s.spray->SprayPaintColorDic.keys();
  ASSERT_EQ(keys.size(), 15u);
  EXPECT_EQ((std::vector<int>(keys.begin(), keys.begin() + 4)), (std::vector<int>{10, 11, 12, 0}));
  EXPECT_EQ(s.spray->curColorId, 10);
  EXPECT_EQ((*s.catalogue.find(11))->IsUnLock, 1);
  EXPECT_EQ((*s.catalogue.find(11))->IsTempUnLock, 0);

  s.stroke(11, {{0.5f, 0.5f}, {0.52f, 0.5f}});
  EXPECT_EQ(s.prefs.getInt("IsOnePlayer11"), 1);
  EXPECT_EQ(s.deleteNew, std::vector<int>{11});

  s.spray->OnEnable({0, 0, 0});
  keys = s.spray->SprayPaintColorDic.keys();
  EXPECT_EQ((std::vector<int>(keys.begin(), keys.begin() + 3)), (std::vector<int>{10, 12, 0}));
  // A second enable keeps the real lock state it saved the first time.
  EXPECT_EQ((*s.catalogue.find(10))->IsTempUnLock, 0);
}

TEST(SprayPaintTest, UndoRestoresEverySnapshotAndNeverTheCleanOneAway) {
  SprayScene s;
  const Image clean = s.rt, cleanRelief = s.relief;
  s.stroke(3, {{0.2f, 0.2f}, {0.3f, 0.25f}});
  const Image afterOne = s.rt, reliefAfterOne = s.relief;
  s.stroke(10, {{0.6f, 0.6f}});
  s.stroke(14, {{0.25f, 0.22f}, {0.8f, 0.1f}});
  EXPECT_FALSE(painttest::samePixels(s.rt, afterOne));
  EXPECT_EQ(s.spray->GetStepsCount(), 3);

  // The screen uploads a picture by its version and dirty rectangle, so an undo must show there:
  // the last stroke (a pattern) changed the colour, the one before (special) the relief too.
  auto undoShows = [&](Image& picture) {
    picture.clearDirty();
    const uint64_t version = picture.version();
    s.spray->UndoDraw();
    EXPECT_NE(picture.version(), version);
    EXPECT_TRUE(picture.dirty().has_value());
  };
  undoShows(s.rt);
  undoShows(s.relief);
  EXPECT_TRUE(painttest::samePixels(s.rt, afterOne));
  EXPECT_TRUE(painttest::samePixels(s.relief, reliefAfterOne));
  s.spray->UndoDraw();
  s.spray->UndoDraw();
  EXPECT_TRUE(painttest::samePixels(s.rt, clean));
  EXPECT_TRUE(painttest::samePixels(s.relief, cleanRelief));
  EXPECT_EQ(s.clicks, 4);
  EXPECT_TRUE(s.spray->colorIdList.empty());
  EXPECT_EQ(s.spray->GetStepsCount(), 3);  // undo keeps the stroke records
  EXPECT_EQ(s.spray->renderTextureLayers().count(), 1u);
}

TEST(SprayPaintTest, CaseEffectStartsOnceAndEndsWithItsLastStroke) {
  SprayScene s;
  s.stroke(10, {{0.5f, 0.5f}});
  s.stroke(3, {{0.4f, 0.4f}});
  s.stroke(10, {{0.6f, 0.6f}});
  ASSERT_EQ(s.created.size(), 1u);
  EXPECT_EQ(s.created[0], (*s.catalogue.find(10))->OriginColor);
  EXPECT_EQ(s.spray->colorIdList, (std::vector<int>{10, 3, 10}));

  s.spray->UndoDraw();  // 10 is still in the list
  EXPECT_EQ(s.destroyed, 0);
  s.spray->UndoDraw();  // 3
  EXPECT_EQ(s.destroyed, 0);
  s.spray->UndoDraw();  // the last 10
  EXPECT_EQ(s.destroyed, 1);

  s.stroke(12, {{0.5f, 0.5f}});
  ASSERT_EQ(s.created.size(), 2u);
  EXPECT_EQ(s.created[1], Rgba(1.0f));  // asphalt's effect is white
}

TEST(SprayPaintTest, UndoOfAPlainColourAnnouncesNoEffectEnd) {
  SprayScene s;
  s.stroke(3, {{0.5f, 0.5f}});
  s.spray->UndoDraw();
  s.stroke(3, {{0.5f, 0.5f}});
  s.stroke(3, {{0.5f, 0.5f}});
  s.spray->UndoDraw();  // reports −1: colour 3 is still there
  EXPECT_EQ(s.destroyed, 0);
}

TEST(SprayPaintTest, PatternColourRevealsItsPictureAndMarksTheMask) {
  SprayScene s;
  s.stroke(14, {{0.5f, 0.5f}});
  // Brush 16 at (64, 64): rectangle 56..72, the copy its inner 0.8.
  for (auto [x, y] : {std::pair{60, 60}, {66, 66}}) {
    EXPECT_EQ(s.rt.get(x, y), s.pattern1.get(x, y)) << x << "," << y;
    EXPECT_TRUE(s.spray->isPainted.at(x, y));
  }
  EXPECT_FALSE(s.spray->isPainted.at(40, 40));
  EXPECT_EQ(s.relief.get(64, 64), s.original.get(64, 64));  // no relief stamp

  s.stroke(3, {{0.5f, 0.5f}});
  EXPECT_FALSE(s.spray->isPainted.at(60, 60));
  EXPECT_FALSE(s.spray->isPainted.at(66, 66));
}

// The mask follows the texels the colour stamp painted, whatever the drying brush's size.
TEST(SprayPaintTest, MaskMarksExactlyTheTexelsTheStampPainted) {
  SprayScene s;
  s.dryBrush = Image(8, 8, {255, 255, 255, 255});
  auto marked = [&](int x0, int x1) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const bool inside = x >= x0 && x < x1 && y >= x0 && y < x1;
        if (s.spray->isPainted.at(x, y) != inside) return false;
      }
    return true;
  };
  s.spray->OnBrushSizeSlider(0.5f);  // brush 16 at 3: rectangle 40..88, its copy 44..82
  s.stroke(14, {{0.5f, 0.5f}});
  EXPECT_TRUE(marked(44, 82));
  s.spray->OnBrushSizeSlider(0.0f);  // a plain stamp of 16 at (64, 64) clears 56..72
  s.stroke(3, {{0.5f, 0.5f}});
  EXPECT_FALSE(s.spray->isPainted.at(56, 56));
  EXPECT_FALSE(s.spray->isPainted.at(71, 71));
  EXPECT_TRUE(s.spray->isPainted.at(55, 55));
  EXPECT_TRUE(s.spray->isPainted.at(72, 72));
}

// The brush size is a saved value: whatever it holds, a stamp paints what it can and nothing
// breaks.
TEST(SprayPaintTest, BrushSizesThatAreNoSizeDoNotBreakTheStamp) {
  const float inf = std::numeric_limits<float>::infinity();
  const float sizes[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 1e30f, 3e9f, -5.0f, 0};
  for (float size : sizes) {
    SprayScene s;
    engine::LogCapture log;
    s.spray->brushSize = size;
    s.stroke(14, {{0.5f, 0.5f}, {0.0f, 0.0f}});
    s.stroke(3, {{0.5f, 0.5f}, {1.0f, 1.0f}});
    s.spray->BeginDrying();
    s.stroke(3, {{0.5f, 0.5f}});
    EXPECT_EQ(s.spray->GetStepsCount(), 2) << size;
  }
  SprayScene s;
  engine::LogCapture log;
  s.spray->OnBrushSizeSlider(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(s.spray->brushSize, 1.0f);
  EXPECT_TRUE(log.contains("is not a number"));
}

TEST(SprayPaintTest, HandlePlacementReachesTheCanInTheScene) {
  for (int model : {0, 2}) {
    SprayScene s(model);
    engine::World world;
    engine::GameObject* camera = world.CreateGameObject("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({0, 5, 0});
    camera->AddComponent<engine::CameraComponent>();
    engine::GameObject* object = world.CreateGameObject("Penqi");
    object->transform().setPosition({0.3f, 1, 0});
    engine::GameObject* body = world.CreateGameObject("body");
    body->transform().SetParent(&object->transform());
    object->AddComponent<PenqiComponent>()->Bind(*s.can, body->transform());
    s.spray->CreatePenqiPre(*s.can);
    world.step(0.02f);
    const glm::vec3 want = model == 2 ? glm::vec3(0.3f, 1.56f, 2.312f) : glm::vec3(0.3f, 1, 0);
    EXPECT_NEAR(glm::distance(object->transform().position(), want), 0, 1e-5f) << model;
  }
}

TEST(SprayPaintTest, StampsAtTheEdgesStayInsideEveryPicture) {
  SprayScene s;
  // A smaller drying layer and pattern picture than the surface: nothing is read or written past
  // them (the sanitizer build checks the reads).
  s.rt2 = Image(32, 32);
  s.pattern1 = painttest::pattern(20, 20);
  s.stroke(14, {{0.0f, 1.0f}, {1.0f, 0.0f}, {0.99f, 0.99f}, {0.1f, 0.9f}});
  EXPECT_TRUE(s.spray->isPainted.at(0, 0));
  EXPECT_FALSE(s.spray->isPainted.at(40, 0));  // beyond the drying layer
  s.stroke(12, {{0.0f, 0.0f}, {1.0f, 1.0f}});
  EXPECT_EQ(s.spray->GetStepsCount(), 2);
}

TEST(SprayPaintTest, PlainColourRestoresThePlainReliefUnderASpecialOne) {
  SprayScene s;
  s.stroke(11, {{0.5f, 0.5f}});
  EXPECT_EQ(s.relief.get(64, 64), s.poo.get(64, 64));
  s.stroke(3, {{0.5f, 0.5f}});
  EXPECT_EQ(s.relief.get(64, 64), s.original.get(64, 64));
  s.spray->UndoDraw();
  EXPECT_EQ(s.relief.get(64, 64), s.poo.get(64, 64));
}

TEST(TileSnapshotsTest, RestoresBitIdenticallyAtAnySize) {
  for (auto [w, h] : {std::pair{64, 64}, {100, 37}, {130, 130}, {1, 1}}) {
    Image surface = painttest::pattern(w, h, -1);  // no runs: tiles kept raw
    TileSnapshots history;
    history.Reset(surface);
    const Image first = surface;
    surface.fill({9, 9, 9, 255});  // one run per tile
    history.Push(surface);
    const Image second = surface;
    surface.set(w - 1, h - 1, {1, 2, 3, 4});
    history.Push(surface);
    ASSERT_TRUE(history.PopInto(surface));
    EXPECT_TRUE(painttest::samePixels(surface, second)) << w << "x" << h;
    ASSERT_TRUE(history.PopInto(surface));
    EXPECT_TRUE(painttest::samePixels(surface, first)) << w << "x" << h;
    EXPECT_FALSE(history.PopInto(surface));
    EXPECT_TRUE(painttest::samePixels(surface, first));
  }
}

TEST(TileSnapshotsTest, ASurfaceOfAnotherSizeComesBackAtItsOwnSize) {
  Image surface = painttest::pattern(70, 70);
  TileSnapshots history;
  history.Reset(surface);
  const Image first = surface;
  surface = Image(20, 20);
  history.Push(surface);
  ASSERT_TRUE(history.PopInto(surface));
  EXPECT_TRUE(painttest::samePixels(surface, first));
}

TEST(SprayPaintTest, PressOverTheInterfaceDoesNotOpenTheSprayVolume) {
  SprayScene s;
  s.overUI = true;
  s.spray->Update({true, false, 0}, true, [] { return true; });
  EXPECT_FALSE(s.spray->colliderSpray);
  s.spray->Update({true, false, 0}, false, [] { return false; });  // a ray that misses
  EXPECT_FALSE(s.spray->colliderSpray);
  s.spray->Update({true, false, 0}, false, [] { return true; });
  EXPECT_TRUE(s.spray->colliderSpray);
  s.spray->Update({false, true, 0}, false, [] { return true; });
  EXPECT_FALSE(s.spray->colliderSpray);
}

TEST(SprayPaintTest, SnapshotsHoldOnlyWhatWasPainted) {
  SprayScene s;
  size_t first = s.spray->renderTextureLayers().bytesHeld();
  for (int i = 0; i < 20; ++i) s.stroke(i % 10, {{0.1f, 0.9f}});  // one small corner, 20 times
  size_t held = s.spray->renderTextureLayers().bytesHeld();
  EXPECT_EQ(s.spray->renderTextureLayers().count(), 21u);
  // A full copy per stroke would be 20 × 64 KiB more; the corner is one tile of 16 KiB.
  EXPECT_LT(held - first, 20u * 16u * 1024u + 20u * 1024u);
  EXPECT_GT(held, first);
}

TEST(SprayPaintTest, MissingColourIsIgnoredAndSaveHandsOverTheSurface) {
  SprayScene s;
  s.spray->SetCurBrushColor(3);
  s.spray->SetCurBrushColor(99);
  EXPECT_EQ(s.spray->curColorId, 3);
  s.spray->Save();
  EXPECT_EQ(s.kept, std::vector<std::string>{"PaintRt"});
  EXPECT_EQ(SprayPaint::Instance(), s.spray.get());
}

TEST(SprayPaintTest, DryingModeStampsTheDryingLayerOnly) {
  SprayScene s;
  const Image before = s.rt;
  s.spray->BeginDrying();
  s.stroke(3, {{0.5f, 0.5f}});
  EXPECT_TRUE(painttest::samePixels(s.rt, before));
  EXPECT_EQ(s.rt2.get(64, 64), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(s.spray->GetStepsCount(), 0);
}

// The painter in a world: a press over the case opens the can's spray volume, the physics reports
// the contact once per fixed step and the paint lands under the can.
TEST(SprayPaintTest, SpraysThroughThePhysicsOfAScene) {
  SprayScene s;
  engine::World world;
  engine::GameObject* camera = world.CreateGameObject("Main Camera");
  camera->setTag("MainCamera");
  camera->transform().setPosition({0, 5, 0});
  camera->transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  auto* cam = camera->AddComponent<engine::CameraComponent>();
  engine::GameObject* model = world.CreateGameObject("PhoneCase");
  model->setLayer(9);
  model->transform().setRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
  model->AddComponent<engine::MeshCollider>()->setMesh(engine::makeQuad(0.8f, 1.6f));
  engine::GameObject* can = world.CreateGameObject("Penqi");
  can->transform().setPosition({0, 0.05f, 0});
  auto* volume = can->AddComponent<engine::SphereCollider>();
  volume->isTrigger = true;
  volume->radius = 0.1f;
  auto* binding = can->AddComponent<SprayPaintComponent>();
  binding->Bind(*s.spray);
  EXPECT_FALSE(volume->enabled());

  const glm::vec2 centre = testsupport::screenOf(*cam, {0, 0, 0});
  testsupport::feedMouse(world, engine::RawInputEvent::Type::MouseDown, centre);
  for (int i = 0; i < 10; ++i) world.step(0.02f);
  EXPECT_TRUE(volume->enabled());
  EXPECT_EQ(s.spray->GetStepsCount(), 1);
  EXPECT_NE(s.rt.get(kSize / 2, kSize / 2), s.look.get(kSize / 2, kSize / 2));

  testsupport::feedMouse(world, engine::RawInputEvent::Type::MouseUp, centre);
  world.step(0.02f);
  EXPECT_FALSE(volume->enabled());
  EXPECT_EQ(s.spray->renderTextureLayers().count(), 2u);
}

}  // namespace
// The can may cross half the case in one physics step: the samples along its path still lie
// closer than a texel apart here (at most 0.005 of 128 texels), so every column on the way gets a
// stamp, whatever step length each physics step draws.
TEST(SprayPaintTest, FastDragLeavesNoGapsBetweenSamples) {
  SprayScene s;
  s.spray->OnContactEnter({0, 0, 0});
  s.spray->Update({true, false, 0.02f}, false, [] { return true; });
  size_t seen = 0;
  for (int drag = 1; drag <= 8; ++drag) {
    SCOPED_TRACE(testing::Message() << "drag " << drag);
    s.spray->OnContactStay({drag % 2 * 0.5f, 0, 0}, 0.02f, [](const glm::vec3& origin) {
      return std::optional<glm::vec2>(glm::vec2(0.25f + origin.x, 0.5f));
    });
    ASSERT_EQ(s.spray->strokes.steps.size(), 1u);
    const std::vector<m_Point>& points = s.spray->strokes.steps[0].points;
    std::set<int> columns;
    for (size_t k = seen; k < points.size(); ++k) columns.insert(points[k].posx);
    seen = points.size();
    for (int x = 32; x <= 96; ++x) EXPECT_TRUE(columns.count(x)) << "no stamp at column " << x;
  }
}

}  // namespace game
