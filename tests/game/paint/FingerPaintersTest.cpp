/*
 * Drives the finger painters through a real scene: scripted mouse input, a camera ray and a mesh
 * collider decide where a brush lands, and the tests read the texels of the painted surface. Each
 * painter is a plain object that a component on the model is bound to, and the component passes it
 * the input while the world is stepped. A test therefore binds first, sets a paint mode where the
 * painter has one, loads a script and steps past its last line. Screen size is static state, which
 * the scene changes and puts back.
 */
#include "game/paint/FingerPainters.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <sstream>
#include <string>

#include "engine/render/SceneRendering.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "tests/game/paint/PaintTestPictures.h"

namespace game {
namespace {

using engine::Color32;
using engine::Image;

constexpr int kSize = 64;
const Rgba kRed{1, 0, 0, 1};
const Color32 kBlack{0, 0, 0, 255};

// A 1 x 1 quad lying flat at the origin under a main camera looking straight down, on a 200 x 200
// screen showing 2 x 2 units: screen pixel (100 + 100 a, 100 + 100 b) is texture coordinate
// (0.5 + a, 0.5 - b). Surfaces of 64², a solid 4² brush.
struct FingerScene {
  // The surfaces come before textures, which keeps their addresses, and before the world, so they
  // outlive the components that paint on them.
  Image rt{kSize, kSize, kBlack}, rt2{kSize, kSize, kBlack};
  Image look{kSize, kSize, kBlack}, blank{kSize, kSize, {0, 0, 0, 0}};
  Image brush{4, 4, {255, 255, 255, 255}}, dryBrush{4, 4, {255, 255, 255, 255}};
  PaintTextures textures{&rt, &rt2, &look, &blank, &brush, &dryBrush};
  engine::World world;
  engine::GameObject* model = nullptr;
  // Initialised before the constructor body overwrites the static size, so the destructor can give
  // later tests the size they expect.
  const int screenWidth = engine::Screen::width, screenHeight = engine::Screen::height;

  explicit FingerScene(int layer = FingerPainterComponent::kPaintLayer) {
    engine::Screen::width = engine::Screen::height = 200;
    const glm::quat flat = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
    model = world.CreateGameObject("PhoneCase");
    model->setLayer(layer);
    model->transform().setRotation(flat);
    model->AddComponent<engine::MeshCollider>()->setMesh(engine::makeQuad(1, 1));
    engine::GameObject* eye = world.CreateGameObject("Camera");
    eye->setTag("MainCamera");
    eye->transform().setPosition({0, 5, 0});
    // The inverse turns +z into -y, so the camera, which looks along its own +z, faces down at the
    // quad.
    eye->transform().setRotation(glm::inverse(flat));
    auto* cam = eye->AddComponent<engine::CameraComponent>();
    cam->projection = engine::Projection::Orthographic;
    // Half the height of the view: 2 units over 200 pixels is 100 pixels a unit, so the quad
    // covers pixels 50 to 150 both ways.
    cam->orthographicSize = 1;
  }

  ~FingerScene() {
    engine::Screen::width = screenWidth;
    engine::Screen::height = screenHeight;
  }

  // Loads a script whose frame numbers count from the next frame (1), then runs frames frames.
  void play(const std::string& script, int frames) {
    load(script);
    for (int i = 0; i < frames; ++i) world.step(0.02f);
  }
  // Rewrites each line's frame number relative to the current frame: after 6 frames, "3 move 75
  // 75" becomes "9 move 75 75". This lets a test play several scripts in a row, each counting from
  // 1.
  void load(const std::string& script) {
    std::istringstream lines(script);
    std::string shifted, line;
    // The rest of the line keeps its leading space, so it can be appended straight after the new
    // number. The loop ends at the first line that does not begin with a number.
    for (int64_t frame; lines >> frame && std::getline(lines, line);) {
      shifted += std::to_string(frame + world.time().frameCount) + line + "\n";
    }
    world.input().loadScript(shifted);
  }
  // The texel that texture coordinate (u, v) maps to, counted from the top.
  Color32 at(float u, float v) const {
    // For (0.75, 0.25) this is column 48, row 64 - 16 = 48. A v of 0 would give row 64, one past
    // the last, so v must stay above 0 and u below 1.
    return rt.get(static_cast<int>(u * kSize), static_cast<int>(kSize - v * kSize));
  }
};

// A drag from (0.75, 0.75) to (0.25, 0.75) in texture coordinates, then a release.
const char* kDrag = "1 down 125 75\n3 move 75 75\n5 up\n";

struct DragCase {
  const char* name;
  int layer;
  bool drawTest;  // else DrawOn3D
  bool painted;
};

// DrawTest paints just on a model in layer 9, while DrawOn3D paints whichever of the two layers
// the model is in.
TEST(FingerPaintersTest, MouseDragPaintsUnderTheFingerOnTheRaysLayers) {
  const DragCase cases[] = {
      {"DrawOn3D, layer 9", 9, false, true},
      {"DrawOn3D, another layer", 3, false, true},
      {"DrawTest, layer 9", 9, true, true},
      {"DrawTest, another layer", 3, true, false},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    FingerScene s(c.layer);
    // Both painters are built for each case but one is bound, so the step count of listed must
    // stay 0 in the DrawOn3D cases.
    DrawOn3D plain(s.textures);
    DrawTest listed(s.textures, {kRed}, kRed);
    if (c.drawTest) {
      s.model->AddComponent<DrawTestComponent>()->Bind(listed);
      listed.curPaintMode = DrawTest::PaintMode::paint;
    } else {
      s.model->AddComponent<DrawOn3DComponent>()->Bind(plain);
    }
    // Six frames cover the release in frame 5, which closes the stroke, with one frame to spare.
    s.play(kDrag, 6);
    // DrawOn3D has no colour list here and leaves the white of the brush; DrawTest tints the same
    // brush red.
    const Color32 paint = c.drawTest ? Color32{255, 0, 0, 255} : Color32{255, 255, 255, 255};
    const Color32 expected = c.painted ? paint : kBlack;
    EXPECT_EQ(s.at(0.75f, 0.75f), expected);
    EXPECT_EQ(s.at(0.25f, 0.75f), expected);
    EXPECT_EQ(s.at(0.5f, 0.25f), kBlack);  // never under the finger
    EXPECT_EQ(listed.GetStepsCount(), c.drawTest && c.painted ? 1 : 0);
  }
}

// No paint mode is set for this painter: binding it is enough for a drag to leave paint.
TEST(FingerPaintersTest, PaopaoPaintsEveryPhysicsStep) {
  FingerScene s;
  DrawOn3D_paopao bubbles(s.textures, {kRed}, kRed);
  s.model->AddComponent<DrawOn3D_paopaoComponent>()->Bind(bubbles);
  s.play(kDrag, 6);
  EXPECT_EQ(s.at(0.75f, 0.75f), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(s.at(0.25f, 0.75f), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(DrawOn3D_paopaoComponent::Instance(), &bubbles);
}

TEST(FingerPaintersTest, UndoThroughTheInstanceRestoresTheSurface) {
  FingerScene s;
  DrawTest listed(s.textures, {kRed, {0, 0, 1, 1}}, kRed);
  s.model->AddComponent<DrawTestComponent>()->Bind(listed);
  listed.curPaintMode = DrawTest::PaintMode::paint;
  // Pixel (125, 125) is texture coordinate (0.75, 0.25); the second press at (75, 75) is (0.25,
  // 0.75), so the two dabs are at separate places.
  s.play("1 down 125 125\n2 up\n", 3);
  // A full copy, since rt itself goes on changing under the next dab.
  const Image afterOne = s.rt;
  listed.SetCurBrushColor(1);
  s.play("1 down 75 75\n2 up\n", 3);
  // Makes sure the second dab left a mark; otherwise the first undo could pass without restoring
  // anything.
  EXPECT_FALSE(painttest::samePixels(s.rt, afterOne));

  DrawTestComponent::Instance()->UndoDraw();
  EXPECT_TRUE(painttest::samePixels(s.rt, afterOne));
  DrawTestComponent::Instance()->UndoDraw();
  EXPECT_TRUE(painttest::samePixels(s.rt, s.look));
}

TEST(FingerPaintersTest, PressBegunOverTheInterfaceDoesNotPaintUntilLifted) {
  FingerScene s;
  DrawOn3D plain(s.textures);
  auto* component = s.model->AddComponent<DrawOn3DComponent>();
  component->Bind(plain);
  bool overUI = true;
  component->pointerOverUI = [&] { return overUI; };
  // Pressed on a control, dragged onto the model: still the control's touch.
  s.load("1 down 125 75\n2 move 75 75\n4 up\n");
  // Only the frame with the press sees the pointer over the interface. The flag is cleared before
  // the move, so what keeps the surface clean is the remembered start of the touch.
  s.world.step(0.02f);
  overUI = false;
  for (int i = 0; i < 4; ++i) s.world.step(0.02f);
  EXPECT_TRUE(painttest::samePixels(s.rt, s.look));

  // The earlier script included the release, so this is a new touch and it paints.
  s.play("1 down 125 75\n2 up\n", 3);
  EXPECT_EQ(s.at(0.75f, 0.75f), (Color32{255, 255, 255, 255}));
}

TEST(FingerPaintersTest, PressOnTheOwnColliderRetintsTheBrush) {
  const Rgba kBlue{0, 0, 1, 1};
  struct Case {
    const char* press;
    bool overUI;
    bool retinted;
  } cases[] = {{"1 down 125 75\n2 up\n", false, true},
               {"1 down 10 10\n2 up\n", false, false},
               {"1 down 125 75\n2 up\n", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press + std::string(c.overUI ? " over a control" : ""));
    FingerScene s;
    DrawTest listed(s.textures, {kRed}, kRed);
    DrawOn3D_byPoint spray(s.textures, {{0, {kRed, kRed}}}, {});
    auto* listedComponent = s.model->AddComponent<DrawTestComponent>();
    auto* sprayComponent = s.model->AddComponent<DrawOn3D_byPointComponent>();
    listedComponent->Bind(listed);
    sprayComponent->Bind(spray);
    listedComponent->pointerOverUI = sprayComponent->pointerOverUI = [&] { return c.overUI; };
    s.world.step(0.02f);  // started: both brushes take the start colour
    // Blue is in neither painter's palette, so red afterwards can come only from the press putting
    // the chosen colour back.
    listed.brushColor = spray.brushColor = kBlue;
    s.play(c.press, 3);
    EXPECT_EQ(listed.brushColor, c.retinted ? kRed : kBlue);
    EXPECT_EQ(spray.brushColor, c.retinted ? kRed : kBlue);
  }
}

TEST(FingerPaintersTest, ByPointSpraysUnderTheMovingSprayHeadAndUndoes) {
  FingerScene s;
  int clicks = 0, created = 0;
  DrawOn3D_byPoint::Hooks hooks;
  hooks.playClick = [&] { ++clicks; };
  hooks.createCan = [&] { ++created; };
  DrawOn3D_byPoint spray(s.textures, {{0, {kRed, kRed}}}, hooks);
  auto* component = s.model->AddComponent<DrawOn3D_byPointComponent>();
  component->Bind(spray);
  engine::GameObject* head = s.world.CreateGameObject("SprayHead");
  component->sprayHead = head;
  // Calls the createCan hook, as the count of 1 below shows, before any painting starts.
  spray.CreatePenqiPre();
  spray.curPaintMode = DrawOn3D_byPoint::PaintMode::paint;
  EXPECT_EQ(created, 1);

  // The finger is held somewhere off the model; only the head decides where paint lands.
  s.load("1 down 10 10\n6 up\n");
  // World z runs against v: the quad's v is 0.5 - z, so z = -0.25 is v = 0.75.
  head->transform().setPosition({0.25f, 1, -0.25f});  // above (0.75, 0.75)
  s.world.step(0.02f);
  s.world.step(0.02f);
  head->transform().setPosition({-0.25f, 1, 0.25f});  // above (0.25, 0.25)
  // With the two steps above this makes six, so the last one handles the release in frame 6.
  for (int i = 0; i < 4; ++i) s.world.step(0.02f);
  EXPECT_EQ(s.at(0.75f, 0.75f), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(s.at(0.25f, 0.25f), (Color32{255, 0, 0, 255}));
  // The head travelled along the diagonal from (0.75, 0.75) to (0.25, 0.25), which does not touch
  // this corner.
  EXPECT_EQ(s.at(0.75f, 0.25f), kBlack);
  // Moving the head during one press is still a single stroke, recorded with the one colour id 0,
  // so one undo clears both ends of it.
  EXPECT_EQ(spray.GetStepsCount(), 1);
  EXPECT_EQ(spray.colorIdList, std::vector<int>{0});

  DrawOn3D_byPointComponent::Instance()->UndoDraw();
  EXPECT_TRUE(painttest::samePixels(s.rt, s.look));
  EXPECT_EQ(clicks, 1);
}

TEST(FingerPaintersTest, ByPointMissesWhenTheHeadIsOutOfReachOrMissing) {
  FingerScene s;
  DrawOn3D_byPoint spray(s.textures, {{0, {kRed, kRed}}}, {});
  auto* component = s.model->AddComponent<DrawOn3D_byPointComponent>();
  component->Bind(spray);
  spray.CreatePenqiPre();
  spray.curPaintMode = DrawOn3D_byPoint::PaintMode::paint;
  // Has to exist before the frames run, as it is what collects the message about the absent head.
  engine::LogCapture log;
  s.play("1 down 125 125\n3 up\n", 4);  // no spray head yet
  EXPECT_TRUE(log.contains("no spray head"));
  engine::GameObject* head = s.world.CreateGameObject("SprayHead");
  head->transform().setPosition({0, 1001, 0});  // farther than the ray reaches
  component->sprayHead = head;
  s.play("1 down 125 125\n3 up\n", 4);
  // One comparison covers both presses: neither the absent head nor the distant one may leave a
  // mark.
  EXPECT_TRUE(painttest::samePixels(s.rt, s.look));
}

TEST(FingerPaintersTest, GameHooksWithoutTheirModulesOnlyLog) {
  engine::World world;
  DrawOn3D_byPoint::Hooks hooks = byPointGameHooks();
  engine::LogCapture log;
  // These calls must return normally with nothing set up to serve them; the recommend query
  // answers false in that state.
  hooks.playClick();
  hooks.reportRevocation(3);
  EXPECT_FALSE(hooks.isShowRecommend());
  EXPECT_TRUE(log.contains("no effect player"));
  EXPECT_TRUE(log.contains("Revocation not reported"));
}

}  // namespace
}  // namespace game
