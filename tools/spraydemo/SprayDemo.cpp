// Sprays a phone case from the content pack the way a player does: the mouse drags the spray can
// over the case in a scene, the can's trigger samples the case once per physics step, and the
// painter stamps through ray casts that return texture coordinates. Writes
//   OUTPUT_FOLDER/surface.png  the paint surface,
//   OUTPUT_FOLDER/relief.png   the relief layer,
//   OUTPUT_FOLDER/view.png     the case rendered from the camera (needs a display; skipped
//   without).
// Usage: spraydemo OUTPUT_FOLDER
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/image/ImageCodec.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRendering.h"
#include "engine/render/Window.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "game/paint/SprayPaint.h"

namespace {

constexpr int kSurface = 512;  // as the content's case, relief and pattern pictures
constexpr int kViewWidth = 720, kViewHeight = 960;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPaintLayer = 9;  // the paintable model's physics layer

std::string contentFolder() {
  if (const char* env = std::getenv("CASECRAFT_CONTENT_DIR")) return env;
  return CASECRAFT_CONTENT_DIR;
}

// A content picture, or a flat stand-in (logged) when the pack lacks it.
std::shared_ptr<const engine::Image> picture(const std::string& path, engine::Color32 fallback) {
  if (auto img = engine::resources().texture(path)) return img;
  engine::logWarn("spraydemo: no picture {} in the content pack, using a flat one", path);
  return std::make_shared<engine::Image>(kSurface, kSurface, fallback);
}

game::PaintColorRef colour(int id, game::Rgba from, game::Rgba to) {
  auto c = std::make_shared<game::PaintColor>();
  c->ColorId = id;
  c->OriginColor = from;
  c->TargetColor = to;
  c->specialId = id >= 13 ? 13 : (id >= 10 ? id - 10 : -1);
  return c;
}

// Plain colours 0-9 round the hue circle, specials 10-12, patterns 13-14.
game::PaintColorMap catalogue() {
  game::PaintColorMap map;
  const game::Rgba hues[] = {{0.93f, 0.22f, 0.25f, 1}, {0.98f, 0.62f, 0.15f, 1},
                             {0.97f, 0.88f, 0.25f, 1}, {0.35f, 0.78f, 0.35f, 1},
                             {0.2f, 0.7f, 0.85f, 1},   {0.25f, 0.35f, 0.9f, 1},
                             {0.6f, 0.3f, 0.85f, 1},   {0.95f, 0.45f, 0.7f, 1}};
  for (int id = 0; id < 15; ++id) {
    map.set(id, colour(id, hues[id % 8], hues[(id + 3) % 8]));
  }
  return map;
}

// One stroke: the colour and brush size picked first, then the can dragged along a wave.
struct Stroke {
  int colourId;
  float sizeSlider;
  glm::vec2 from, to;  // screen points, bottom-left origin
};

void feed(engine::World& world, engine::RawInputEvent::Type type, glm::vec2 at) {
  engine::RawInputEvent e;
  e.type = type;
  e.position = at;
  world.input().feed(e);
}

struct Scene {
  engine::World world;
  engine::Image rt{kSurface, kSurface}, rt2{kSurface, kSurface}, relief{kSurface, kSurface};
  engine::Image look{kSurface, kSurface, {236, 234, 240, 255}};
  engine::Image blank{4, 4, {0, 0, 0, 0}};
  std::shared_ptr<const engine::Image> brush, dry, plain, poison, mud, asphalt, pattern1, pattern2;
  game::PaintColorMap colours = catalogue();
  engine::PreferenceStore prefs{":memory:"};
  engine::Random random{7};
  std::unique_ptr<game::NormalTest> normal;
  std::unique_ptr<game::SprayPaint> spray;
  std::unique_ptr<game::Penqi> can;
  engine::CameraComponent* camera = nullptr;

  Scene() {
    brush = picture("Texture/Brush/Spray", {255, 255, 255, 255});
    dry = picture("Texture/Brush/Dry", {255, 255, 255, 255});
    plain = picture("Texture/Relief/Plain", {128, 128, 255, 255});
    poison = picture("Texture/Relief/Poison", {128, 128, 255, 255});
    mud = picture("Texture/Relief/Mud", {128, 128, 255, 255});
    asphalt = picture("Texture/Relief/Asphalt", {128, 128, 255, 255});
    pattern1 = picture("Texture/Pattern/Pattern1", {250, 80, 80, 255});
    pattern2 = picture("Texture/Pattern/Pattern2", {80, 80, 250, 255});
    normal = std::make_unique<game::NormalTest>(
        &relief,
        game::ReliefPictures{
            plain.get(), poison.get(), mud.get(), asphalt.get(), {pattern1.get(), pattern2.get()}},
        &colours, &prefs, game::NormalTest::Hooks{});
    spray = std::make_unique<game::SprayPaint>(
        game::PaintTextures{&rt, &rt2, &look, &blank, brush.get(), dry.get()}, *normal, &colours,
        &prefs, random, game::SprayPaint::Hooks{});
    buildCamera();
    buildCase();
    buildCan();
  }

  void buildCamera() {
    engine::GameObject* cam = world.CreateGameObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0.24f, 0});
    cam->transform().LookAt({0, 0, 0}, {0, 0, -1});
    camera = cam->AddComponent<engine::CameraComponent>();
    // The spray is aimed from a straight top view, as the craft modes set it up.
    camera->projection = engine::Projection::Orthographic;
    camera->orthographicSize = 0.11f;
    camera->nearPlane = 0.01f;
    camera->background = {0.96f, 0.90f, 0.84f, 1};
    world.CreateGameObject("Light")->AddComponent<engine::LightComponent>();
  }

  // The case lies on its front, back up, on layer 9 with a collider of its own mesh.
  void buildCase() {
    engine::GameObject* model = world.CreateGameObject("PhoneCase");
    model->setLayer(kPaintLayer);
    model->transform().setRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    auto mesh = engine::resources().mesh("Mesh/Model/Phone/Phone1");
    if (!mesh) {
      engine::logWarn("spraydemo: no case mesh in the content pack, spraying a flat quad");
      mesh = std::make_shared<engine::Mesh>(engine::makeQuad(0.08f, 0.16f));
    }
    auto* r = model->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->material = engine::Material("case");
    r->material.properties.setTexture(engine::kPaintSurface, &rt);
    r->material.properties.setTexture(engine::kReliefLayer, &relief);
    model->AddComponent<engine::MeshCollider>()->setMesh(*mesh);
  }

  // The can: a trigger ball that follows the mouse below the camera, with the spray painter on it.
  void buildCan() {
    engine::GameObject* object = world.CreateGameObject("Penqi");
    object->transform().setPosition({0, 0.12f, 0});
    auto* volume = object->AddComponent<engine::SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 0.2f;
    can = std::make_unique<game::Penqi>(nullptr, &colours, game::Penqi::Effects{}, false);
    object->AddComponent<game::PenqiComponent>()->Bind(*can, object->transform());
    spray->Init();
    spray->CreatePenqiPre(*can);
    spray->curPaintMode = game::SprayPaint::PaintMode::paint;
    object->AddComponent<game::SprayPaintComponent>()->Bind(*spray);
  }

  glm::vec2 screenOf(glm::vec3 p) const {
    const glm::vec3 s = camera->WorldToScreenPoint(p);
    return {s.x, s.y};
  }

  void drag(const Stroke& s) {
    spray->SetCurBrushColor(s.colourId);
    spray->OnBrushSizeSlider(s.sizeSlider);
    feed(world, engine::RawInputEvent::Type::MouseDown, s.from);
    constexpr int kFrames = 50;
    for (int f = 0; f <= kFrames; ++f) {
      const float t = static_cast<float>(f) / kFrames;
      const glm::vec2 at = glm::mix(s.from, s.to, t) + glm::vec2(0, 18.0f * std::sin(t * 9.0f));
      feed(world, engine::RawInputEvent::Type::MouseMove, at);
      world.step(kFrame);
    }
    feed(world, engine::RawInputEvent::Type::MouseUp, s.to);
    world.step(kFrame);
  }
};

// The rendered view needs a GL context; without a display the demo still writes the pictures.
bool writeView(Scene& scene, const std::filesystem::path& out) {
  auto window = engine::Window::create({kViewWidth, kViewHeight, "spraydemo", false, true, false});
  if (!window) return false;
  auto renderer = engine::Renderer::create(*window);
  if (!renderer) return false;
  engine::SceneRenderer view(*renderer);
  auto shot = view.capture(scene.world, *scene.camera, kViewWidth, kViewHeight);
  return shot && engine::savePng(*shot, (out / "view.png").string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    engine::logError("spraydemo: cannot make the folder {}: {}", out.string(), ec.message());
    return 1;
  }
  if (!engine::resources().open(contentFolder()))
    engine::logWarn("spraydemo: no content pack in {}, using stand-ins", contentFolder());
  engine::Screen::width = kViewWidth;
  engine::Screen::height = kViewHeight;

  Scene scene;
  scene.world.step(kFrame);  // starts the components
  // Across the case's back from left to right, one band per stroke, lower each time.
  const int ids[] = {2, 10, 6, 13, 11, 4, 14};
  const float top = 0.06f, bottom = -0.06f, left = -0.045f, right = 0.045f;
  for (int k = 0; k < 7; ++k) {
    const float z = top + (bottom - top) * static_cast<float>(k) / 6.0f;
    scene.drag({ids[k], 0.1f * static_cast<float>(k % 3), scene.screenOf({left, 0, z}),
                scene.screenOf({right, 0, z})});
  }
  scene.spray->UndoDraw();  // the last stroke goes again
  engine::logInfo("spraydemo: {} strokes sprayed, the last one undone",
                  scene.spray->GetStepsCount());

  const bool pictures = engine::savePng(scene.rt, (out / "surface.png").string()) &&
                        engine::savePng(scene.relief, (out / "relief.png").string());
  if (!pictures) return 1;
  if (!writeView(scene, out))
    engine::logWarn("spraydemo: no GL display, view.png not written (run under xvfb-run)");
  engine::logInfo("spraydemo: pictures in {}", out.string());
  return 0;
}
