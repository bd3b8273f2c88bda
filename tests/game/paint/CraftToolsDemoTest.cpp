// Decorates a content-pack phone case with the tools of the glue, dryer and sticker steps, the way
// a player does, and writes what the camera sees after each to the folder named by
// CASECRAFT_DEMO_DIR: glued.png (glue painted, rings growing), dried.png (half of it dried),
// drying-layer.png (where it dried), sticker.png (a sticker dragged to the middle, then scaled and
// turned by its handle) and marker.png (a line drawn with the marker). Needs CASECRAFT_CONTENT_DIR
// (the content pack) and a display (run under xvfb-run); skipped without them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "engine/image/ImageCodec.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRendering.h"
#include "engine/render/Window.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "game/paint/AirDrying.h"
#include "game/paint/DecalCtr.h"
#include "game/paint/Draw_Alpha.h"
#include "game/paint/GluePaint.h"
#include "game/paint/MarkDraw.h"
#include "game/paint/Sticker_Model_Marker_Mgr.h"
#include "tests/support/MouseInput.h"

namespace game {
namespace {

using engine::Image;

constexpr int kSurface = 512, kViewW = 540, kViewH = 720;
constexpr float kFrame = 1.0f / 60.0f;

std::shared_ptr<const Image> pack(const std::string& path) {
  auto img = engine::resources().texture(path);
  EXPECT_TRUE(img) << path;
  return img ? img : std::make_shared<Image>(4, 4, engine::Color32{255, 0, 255, 255});
}

// A layer of the case drawn over it: the same mesh a hair above, showing one picture.
engine::GameObject* overlay(engine::World& w, const char* name, const engine::Mesh& mesh,
                            Image* picture, float lift) {
  engine::GameObject* o = w.CreateGameObject(name);
  o->transform().setPosition({0, lift, 0});
  o->transform().setRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = std::make_shared<engine::Mesh>(mesh);
  r->material = engine::Material("transparent");
  r->material.properties.setTexture(engine::kBaseMap, picture);
  o->AddComponent<engine::MeshCollider>()->setMesh(mesh);
  return o;
}

struct Demo {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Renderer> renderer;
  engine::CameraComponent* cam = nullptr;
  std::shared_ptr<const engine::Mesh> mesh = engine::resources().mesh("Mesh/Model/Phone/Phone1");
  Image paint{kSurface, kSurface}, drying{kSurface, kSurface, {0, 0, 0, 0}};
  Image glue{kSurface, kSurface}, sheen{kSurface, kSurface, {0, 0, 0, 0}};
  Image marks{kSurface, kSurface};
  Image blankGlue{4, 4, {0, 0, 0, 0}};
  std::shared_ptr<const Image> look = pack("Texture/Case/Blank"),
                               spray = pack("Texture/Brush/Spray");
  std::shared_ptr<const Image> glueBrush = pack("Texture/Brush/Glue");
  std::shared_ptr<const Image> dryBrush = pack("Texture/Brush/Dry");
  std::shared_ptr<const Image> markBrush = pack("Texture/Brush/Marker");
  std::shared_ptr<const Image> white = pack("Texture/Case/White");
  std::shared_ptr<const Image> clear = pack("Texture/Case/BlackAlpha");
  std::shared_ptr<const Image> stickerLook = pack("Texture/Sticker/Sticker1");
  engine::GameObject* model = nullptr;
  std::filesystem::path out;
  engine::World world;  // last: it ends first, while the pictures its components draw on live

  Demo(const char* dir) : out(dir) {
    engine::Screen::width = kViewW;
    engine::Screen::height = kViewH;
    window = engine::Window::create({kViewW, kViewH, "craft tools demo", false, true, false});
    if (window) renderer = engine::Renderer::create(*window);
    world.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
    engine::GameObject* c = world.CreateGameObject("Main Camera");
    c->setTag("MainCamera");
    c->transform().setPosition({0, 0.24f, 0});
    c->transform().LookAt({0, 0, 0}, {0, 0, -1});
    cam = c->AddComponent<engine::CameraComponent>();
    cam->projection = engine::Projection::Orthographic;
    cam->orthographicSize = 0.09f;
    cam->nearPlane = 0.01f;
    cam->background = {0.96f, 0.90f, 0.84f, 1};
    world.CreateGameObject("Light")->AddComponent<engine::LightComponent>();
    buildCase();
  }

  // The case, sprayed pink and lilac beforehand, wet all over.
  void buildCase() {
    copyOver(*look, paint);
    Brush brush(spray.get());
    for (int k = 0; k < 40; ++k)
      brush.stamp(paint, 40 + (k % 8) * 62, 40 + (k / 8) * 100, 2.5f,
                  k % 2 ? Rgba(0.95f, 0.55f, 0.7f, 1) : Rgba(0.7f, 0.6f, 0.95f, 1));
    model = world.CreateGameObject("PhoneCase");
    model->setLayer(9);
    model->transform().setRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    auto* r = model->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->material = engine::Material("case");
    r->material.properties.setTexture(engine::kPaintSurface, &paint);
    r->material.properties.setTexture(engine::kDryingLayer, &drying);
    model->AddComponent<engine::MeshCollider>()->setMesh(*mesh);
    // The glue film shows its sheen half see-through: the finished step fills it white.
    engine::GameObject* film = overlay(world, "glue", *mesh, &sheen, 0.0004f);
    film->setTag("Glue");
    film->GetComponent<engine::MeshRenderer>()->material.properties.setColor(engine::kBaseColor,
                                                                             {1, 1, 1, 0.55f});
    overlay(world, "mark", *mesh, &marks, 0.0008f)->setLayer(MarkDraw::kMarkLayer);
  }

  void mouse(engine::RawInputEvent::Type type, glm::vec2 at) {
    testsupport::feedMouse(world, type, at);
  }
  glm::vec2 screenOf(glm::vec3 p) const { return testsupport::screenOf(*cam, p); }
  // A tool carried over the case along a zig-zag for a number of frames with the finger down.
  void sweep(engine::GameObject* tool, float height, int frames, float width, float rows) {
    mouse(engine::RawInputEvent::Type::MouseDown, screenOf({0, 0, 0}));
    for (int f = 0; f <= frames; ++f) {
      float t = static_cast<float>(f) / frames;
      float x = -width + 2 * width * std::fabs(std::fmod(t * rows, 2.0f) - 1.0f);
      tool->transform().setPosition({x, height, -0.06f + 0.12f * t});
      world.step(kFrame);
    }
    mouse(engine::RawInputEvent::Type::MouseUp, screenOf({0, 0, 0}));
    world.step(kFrame);
  }
  void shot(const char* name) {
    ASSERT_TRUE(renderer);
    engine::SceneRenderer view(*renderer);
    auto picture = view.capture(world, *cam, kViewW, kViewH);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(engine::savePng(*picture, (out / name).string()));
  }
};

TEST(CraftToolsDemo, GluesDriesStickersAndMarksAPhoneCase) {
  const char* dir = std::getenv("CASECRAFT_DEMO_DIR");
  const char* content = std::getenv("CASECRAFT_CONTENT_DIR");
  if (!dir || !*dir || !content || !*content)
    GTEST_SKIP() << "set CASECRAFT_DEMO_DIR and CASECRAFT_CONTENT_DIR to write the demo pictures";
  ASSERT_TRUE(engine::resources().open(content));
  std::filesystem::create_directories(dir);
  Demo d(dir);
  if (!d.renderer) GTEST_SKIP() << "no display";
  ASSERT_TRUE(d.mesh);

  // Glue: the bottle's volume over the glue layer, rays down its backward axis.
  // The parts are owned by their components: the world ends before the test's locals would.
  auto gluePart = std::make_unique<GluePaint>(
      GlueTextures{&d.glue, &d.sheen, d.glueBrush.get(), &d.blankGlue, d.white.get()},
      GluePaint::Hooks{});
  GluePaint& glue = *gluePart;
  glue.glue.c1_size = 0.8f;
  glue.glue.c2_size = 0.5f;
  glue.canDraw = true;
  engine::GameObject* bottle = d.world.CreateGameObject("GlueBottle");
  bottle->transform().setRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
  auto* volume = bottle->AddComponent<engine::SphereCollider>();
  volume->isTrigger = true;
  volume->radius = 0.03f;
  bottle->AddComponent<GluePaintComponent>()->Own(std::move(gluePart));
  d.world.step(kFrame);
  d.sweep(bottle, 0.02f, 150, 0.026f, 6);
  d.shot("glued.png");
  EXPECT_GT(glue.percent(), 0);
  glue.canDraw = false;

  // Dryer: its ray straight down from where it is; the left half of the case dries.
  auto airDrying =
      std::make_unique<AirDrying>(&d.paint, &d.drying, d.dryBrush.get(), AirDrying::Hooks{});
  airDrying->dryBushSize = 0.5f;
  engine::GameObject* dryer = d.world.CreateGameObject("Dryer");
  auto* dryBinding = dryer->AddComponent<AirDryingComponent>();
  dryBinding->pointerOverUI = [] { return false; };
  dryBinding->Own(std::move(airDrying));
  d.sweep(dryer, 0.05f, 120, 0.013f, 8);
  dryer->SetActive(false);
  d.shot("dried.png");
  EXPECT_TRUE(engine::savePng(d.drying, (d.out / "drying-layer.png").string()));

  // Sticker: picked, dragged from where it lands to the middle, then scaled and turned.
  d.world.templates().add("demo/sticker", [&d](engine::World& w) {
    engine::GameObject* root = w.CreateGameObject("Sticker1");
    root->transform().setRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    root->AddComponent<engine::BoxCollider>()->size = {0.02f, 0.02f, 0.002f};
    engine::GameObject* handles = w.CreateGameObject("Canvas");
    handles->transform().SetParent(&root->transform(), false);
    for (const char* name : {"Frame", "Close", "Size"})
      w.CreateGameObject(name)->transform().SetParent(&handles->transform(), false);
    engine::GameObject* lookObject = w.CreateGameObject("Look");
    lookObject->transform().SetParent(&root->transform(), false);
    auto* r = lookObject->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::resources().mesh("Mesh/Sticker/Quad");
    r->material = engine::Material("transparent");
    r->material.properties.setTexture(engine::kBaseMap, const_cast<Image*>(d.stickerLook.get()));
    root->AddComponent<DecalCtr>()->sizeMax = 3;
    return root;
  });
  engine::GameObject* panel = d.world.CreateGameObject("StickerPanel");
  panel->SetActive(false);
  auto* stickers = panel->AddComponent<Sticker_Model_Marker_Mgr>();
  stickers->hooks = {};
  stickers->phoneCase = d.model;
  auto entry = std::make_shared<PaintColor>();
  entry->Sticker = "demo/sticker";
  panel->SetActive(true);
  stickers->StickerDic.set(0, entry);
  stickers->ChooseSticker(0);
  d.world.step(kFrame);
  DecalCtr* decal = stickers->cur_sticker.get();
  ASSERT_TRUE(decal);
  const glm::vec3 from = decal->transform().position();
  const glm::vec3 to{0.01f, from.y, 0.01f};
  d.mouse(engine::RawInputEvent::Type::MouseDown, d.screenOf(from));
  for (int i = 0; i <= 20; ++i) {
    d.mouse(engine::RawInputEvent::Type::MouseMove, d.screenOf(glm::mix(from, to, i / 20.0f)));
    d.world.step(kFrame);
  }
  d.mouse(engine::RawInputEvent::Type::MouseUp, d.screenOf(to));
  d.world.step(kFrame);
  EXPECT_LT(glm::distance(decal->transform().position(), to), 1e-3f);
  engine::PointerEventData e;
  e.position = d.screenOf(to + glm::vec3(0.01f, 0, 0));
  decal->OnBeginDragSizeBtn(e);
  e.position = d.screenOf(to + glm::vec3(0.016f, 0, -0.016f));  // farther, an eighth of a turn
  decal->OnDragSizeBtn(e);
  d.shot("sticker.png");

  // Marker: the tip's volume over the marker target while the finger is down.
  Draw_Alpha::Hooks markHooks;
  auto tipPart = std::make_unique<MarkDraw>(&d.marks, MarkDraw::Hooks{});
  MarkDraw* tip = tipPart.get();
  markHooks.createPen = [tip](float) { return Draw_Alpha::Pen{nullptr, tip}; };
  auto markerPart = std::make_unique<Draw_Alpha>(
      Draw_Alpha::Textures{&d.marks, d.clear.get(), d.markBrush.get()}, markHooks);
  Draw_Alpha& marker = *markerPart;
  marker.SetBrushColor(Rgba(0.15f, 0.2f, 0.75f, 1));
  marker.CreateMark();
  engine::GameObject* pen = d.world.CreateGameObject("MarkPen");
  auto* tipVolume = pen->AddComponent<engine::SphereCollider>();
  tipVolume->isTrigger = true;
  tipVolume->radius = 0.01f;
  pen->AddComponent<MarkDrawComponent>()->Own(std::move(tipPart));
  auto* markBinding = d.world.CreateGameObject("Marker")->AddComponent<Draw_AlphaComponent>();
  markBinding->pointerOverUI = [] { return false; };
  markBinding->Own(std::move(markerPart));
  stickers->markerCtr = &marker;
  stickers->ToMarkerMode(true);
  d.sweep(pen, 0.008f, 90, 0.02f, 3);
  d.shot("marker.png");
}

}  // namespace
}  // namespace game
