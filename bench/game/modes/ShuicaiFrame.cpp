// The watercolour workshop's two costly moments, headless. A stirring frame: the whole engine
// frame with the basin's NS_Fluid on a 256 x 256 water surface (pointer ray, solver on two
// threads, the shown colour and the write-back into the water), against a plain single-threaded
// step of the same grid (PlainFluid.inc) with the same two picture writes and no engine around
// it. The dip's transfer: the dyed case material taking the water surface as its picture and
// going onto the model's two renderers, against copying the pattern into a case texture of its
// own first. Then the same two moments in the whole scene 5 of the game's content: stirring
// frames with the solver on two threads against one, and every frame of the lift, the dip and
// the dyed case coming out against frames of the same scene at rest. Medians and 95th
// percentiles of per-frame wall-clock times.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <utility>

#include "assets/Content.h"
#include "bench/game/paint/FrameTimes.h"
#include "engine/geometry/Mesh.h"
#include "engine/image/Image.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/ThreadPool.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "game/paint/FluidImage.h"
#include "game/paint/FluidSolver.h"
#include "game/paint/NS_Fluid.h"
#include "game/paint/PaintSurface.h"

namespace plain {
#include "bench/game/paint/PlainFluid.inc"
}  // namespace plain

namespace {

constexpr int kTexels = 256;
constexpr int kWarm = 20, kFrames = 400;
constexpr int kScreen = 400;

// Stripes of the drops' colours over dark water.
engine::Image water() {
  const engine::Color32 colours[] = {
      {255, 233, 138, 255}, {0, 0, 0, 255}, {127, 211, 240, 255}, {247, 161, 181, 255}};
  engine::Image img(kTexels, kTexels);
  for (int y = 0; y < kTexels; ++y)
    for (int x = 0; x < kTexels; ++x) img.set(x, y, colours[(x / 24 + y / 48) % 4]);
  return img;
}

// The pointer going round the water, in screen pixels, one point a frame.
glm::vec2 finger(int frame) {
  const float a = 0.08f * static_cast<float>(frame);
  return glm::vec2(kScreen / 2.0f) + 120.0f * glm::vec2(std::cos(a), std::sin(a));
}

// The basin as the scene has it, seen straight on by an orthographic camera.
struct Basin {
  engine::World world;
  engine::Image surface = water();
  engine::Material sim{"unlit"};
  game::NS_Fluid* fluid = nullptr;

  Basin() {
    engine::Screen::width = kScreen;
    engine::Screen::height = kScreen;
    engine::GameObject* cam = world.CreateGameObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -5});
    auto* view = cam->AddComponent<engine::CameraComponent>();
    view->projection = engine::Projection::Orthographic;
    view->orthographicSize = 0.5f;
    engine::GameObject* o = world.CreateGameObject("waterColor");
    o->AddComponent<engine::MeshRenderer>()->mesh =
        std::make_shared<engine::Mesh>(engine::makeQuad());
    engine::Mesh facing = engine::makeQuad();
    for (auto& n : facing.normals) n = {0, 0, -1};
    std::swap(facing.indices[1], facing.indices[2]);
    std::swap(facing.indices[4], facing.indices[5]);
    o->AddComponent<engine::MeshCollider>()->setMesh(facing);
    fluid = o->AddComponent<game::NS_Fluid>();
    fluid->m_rt = &surface;
    fluid->simMat = &sim;
    fluid->texRes = kTexels;
    fluid->beginUpdateRt = true;
    // The pointer held down going round, written as the recorded input the runner feeds.
    std::string script = "1 down " + point(finger(1)) + "\n";
    for (int f = 2; f < kWarm + kFrames + 2; ++f)
      script += std::to_string(f) + " move " + point(finger(f)) + "\n";
    world.input().loadScript(script);
  }
  static std::string point(glm::vec2 p) {
    return std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y));
  }
};

FrameTimes oursStirring() {
  Basin basin;
  FrameTimes times;
  for (int f = 0; f < kWarm; ++f) basin.world.step(1.0f / 60.0f);
  for (int f = 0; f < kFrames; ++f) times.time([&] { basin.world.step(1.0f / 60.0f); });
  // A frame that never reached the water would time nothing worth knowing.
  std::printf("the pointer stirred the water: %s\n", basin.fluid->hasJiaoBan() ? "yes" : "NO");
  return times;
}

FrameTimes referenceStirring() {
  plain::PlainFluid sim(game::FluidParams{kTexels});
  engine::Image surface = water(), shown(kTexels, kTexels);
  sim.ReInitTexture(surface);
  auto step = [&](int f) {
    const glm::vec2 a = finger(f - 1) / float(kScreen), b = finger(f) / float(kScreen);
    sim.step({{a.x, 1 - a.y}, {b.x, 1 - b.y}, true});
    game::fluid::rgbaToImage(sim.colour(), kTexels, shown, nullptr);
    game::fluid::rgbaToImage(sim.colour(), kTexels, surface, nullptr);
  };
  FrameTimes times;
  int f = 2;
  for (; f < kWarm + 2; ++f) step(f);
  for (int n = 0; n < kFrames; ++n, ++f) times.time([&] { step(f); });
  return times;
}

// The dyed look onto the model and its plane, as the stage's ToggleMaterial copies it.
struct CaseRenderers {
  engine::Material parts[2];
  void put(const engine::Material& m) {
    for (engine::Material& p : parts) p = m;
  }
};

// The dyed material made and put on the model, frame after frame; `prepare` gives the picture
// it shows.
template <class Prepare>
FrameTimes dipTimes(Prepare prepare) {
  CaseRenderers model;
  FrameTimes times;
  for (int n = 0; n < kFrames; ++n) {
    times.time([&] {
      engine::Material dyed("lit");
      dyed.properties.setColor(engine::kBaseColor, glm::vec4(1.0f));
      dyed.properties.setTexture(engine::kBaseMap, prepare());
      dyed.properties.setVector("_BaseMap_ST", {1.0f, 1.0f, 0.0f, 0.0f});
      model.put(dyed);
    });
  }
  return times;
}

// Ours shows the water surface itself; the reference first copies it into a case texture.
FrameTimes oursDip() {
  engine::Image surface = water();
  return dipTimes([&] { return &surface; });
}

FrameTimes referenceDip() {
  engine::Image surface = water(), caseTexture(kTexels, kTexels);
  return dipTimes([&] {
    game::copyOver(surface, caseTexture);
    return &caseTexture;
  });
}

// Scene 5 as the game builds it, driven by the mouse at 540 x 960 the way a player does (screen
// points from the bottom left): the model confirmed, one drop, the colours confirmed.
class Scene5 {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr glm::vec2 kConfirm{410, 178}, kWater{270, 475};

  Scene5() {
    engine::Screen::width = 540;
    engine::Screen::height = 960;
    assets::registerContent(world);
    world.LoadScene(0);
    world.step(kFrame);
    world.LoadScene("paint_shuicai");
    run(150);
    click(kConfirm);
    run(170);
    click(kWater);
    run(20);
    click(kConfirm);
    run(20);
    feed(engine::RawInputEvent::Type::MouseDown, kWater);
  }
  // Frame f of the stirring: round the water, held.
  void stir(int f) {
    const float a = 0.15f * static_cast<float>(f);
    feed(engine::RawInputEvent::Type::MouseMove,
         kWater + 40.0f * glm::vec2(std::cos(a), std::sin(a)));
    world.step(kFrame);
  }
  void endStirring() {
    feed(engine::RawInputEvent::Type::MouseUp, kWater);
    run(10);
    click(kConfirm);
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }

  engine::World world;

 private:
  void feed(engine::RawInputEvent::Type type, glm::vec2 at) {
    engine::RawInputEvent e;
    e.type = type;
    e.position = at;
    world.input().feed(e);
  }
  void click(glm::vec2 at) {
    feed(engine::RawInputEvent::Type::MouseDown, at);
    world.step(kFrame);
    feed(engine::RawInputEvent::Type::MouseUp, at);
    world.step(kFrame);
  }
};

void wholeScene() {
  const auto data = std::filesystem::temp_directory_path() /
                    ("casecraft-bench-shuicai-" + std::to_string(getpid()));
  engine::installPaths(engine::Paths::resolve(data.string()));
  engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
  if (!engine::resources().open(CASECRAFT_CONTENT_DIR)) {
    std::fprintf(stderr, "no content pack in %s\n", CASECRAFT_CONTENT_DIR);
    return;
  }
  Scene5 scene;
  FrameTimes two, one;
  int f = 0;
  for (int block = 0; block < 8; ++block) {
    const bool ours = block % 2 == 0;
    game::simulationPool().resize(ours ? 2 : 1);
    for (int i = 0; i < 60; ++i, ++f) (ours ? two : one).time([&] { scene.stir(f); });
  }
  game::simulationPool().resize(2);
  const engine::GameObject* ok = scene.world.Find("panel_jiaoban/Button_ok");
  std::printf("\nscene 5 was stirred: %s\n", ok && ok->activeInHierarchy() ? "yes" : "NO");
  printComparison("scene 5 stirring frame, solver on 2 threads (ours) vs 1 (reference)", two, one);

  // The lift (2 s), the dip with the case dyed at its bottom (1 s) and 2 s more; then at rest.
  scene.endStirring();
  FrameTimes dip, rest;
  for (int i = 0; i < 300; ++i) dip.time([&] { scene.world.step(Scene5::kFrame); });
  for (int i = 0; i < 300; ++i) rest.time([&] { scene.world.step(Scene5::kFrame); });
  const engine::GameObject* dyed = scene.world.Find("panel_ranse/Button_ok");
  std::printf("\nscene 5 dyed the case: %s\n", dyed && dyed->activeInHierarchy() ? "yes" : "NO");
  printComparison("scene 5 frames of the dip (ours) vs the scene at rest after it (reference)", dip,
                  rest);
  std::filesystem::remove_all(data);
}

}  // namespace

int main() {
  engine::setLogThreshold(engine::LogLevel::Warn);
  game::simulationPool().resize(2);
  printComparison("stirring frame, 256 x 256 water, solver on 2 threads", oursStirring(),
                  referenceStirring());
  printComparison("dip transfer onto the case", oursDip(), referenceDip());
  wholeScene();
}
