// Writes a sprayed phone case to the folder named by CASECRAFT_DEMO_DIR (skipped without it):
// surface.png (the paint surface), relief.png (the relief layer) and view.png (the surface lit
// through its relief, as the case shader shows it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/image/ImageCodec.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/World.h"
#include "game/paint/SprayPaint.h"
#include "tests/game/paint/PaintTestPictures.h"

namespace game {
namespace {

constexpr int kW = 512, kH = 1024;

// A case outline: rounded body, a camera window near the top left, transparent outside.
engine::Image caseLook() {
  engine::Image img(kW, kH, {0, 0, 0, 0});
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // dx and dy are how far the texel lies beyond an inner box inset by 60, so the hypot test
      // below rounds the corners with radius 56. At mid-height, x = 4 gives dx = 252 - 196 = 56
      // and the texel stays clear; x = 5 gives 55 and belongs to the body.
      float dx = std::max(0.0f, std::fabs(x - kW / 2.0f) - (kW / 2.0f - 60));
      float dy = std::max(0.0f, std::fabs(y - kH / 2.0f) - (kH / 2.0f - 60));
      bool body = std::hypot(dx, dy) < 56;
      bool camera = std::hypot(x - 130.0f, y - 150.0f) < 60;
      if (body && !camera) img.set(x, y, {235, 235, 240, 255});
    }
  }
  return img;
}

// Relief as a normal picture: bumps of a given period.
engine::Image bumps(int period) {
  engine::Image img(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // nx and ny swing by up to 0.5 either way, which the scaling by 120 turns into 68 to 188
      // about the middle value 128.
      float nx = std::sin(x * 6.2832f / period) * 0.5f, ny = std::cos(y * 6.2832f / period) * 0.5f;
      img.set(
          x, y,
          {static_cast<uint8_t>(128 + nx * 120), static_cast<uint8_t>(128 + ny * 120), 230, 255});
    }
  }
  return img;
}

// Lights the surface texel by texel: each relief texel is unpacked from 0..255 to -1..1 and
// normalised, and its angle to a fixed light scales the paint. Transparent texels keep the dark
// background. Surface and relief must both be kW x kH, as one pair of coordinates reads both.
engine::Image litView(const engine::Image& surface, const engine::Image& relief) {
  engine::Image out(kW, kH, {30, 30, 34, 255});
  const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.5f, 0.8f));
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      engine::Color32 s = surface.get(x, y), n = relief.get(x, y);
      if (s.a == 0) continue;
      glm::vec3 normal =
          glm::normalize(glm::vec3(n.r / 127.5f - 1, n.g / 127.5f - 1, n.b / 127.5f - 1));
      // Slopes turned away from the light keep 35 % of their brightness, so the paint there stays
      // visible.
      float shade = 0.35f + 0.65f * std::max(0.0f, glm::dot(normal, light));
      auto lit = [&](uint8_t c) { return static_cast<uint8_t>(std::min(255.0f, c * shade)); };
      out.set(x, y, {lit(s.r), lit(s.g), lit(s.b), 255});
    }
  }
  return out;
}

PaintColorRef colour(int id, Rgba a, Rgba b) {
  auto c = std::make_shared<PaintColor>();
  c->ColorId = id;
  c->OriginColor = a;
  c->TargetColor = b;
  // Ids below 10 get -1, 10 to 12 get 0 to 2, and everything from 13 up gets 13.
  c->specialId = id >= 13 ? 13 : (id >= 10 ? id - 10 : -1);
  return c;
}

TEST(SprayDemo, SpraysAPhoneCaseAndWritesPictures) {
  const char* dir = std::getenv("CASECRAFT_DEMO_DIR");
  if (!dir || !*dir) GTEST_SKIP() << "set CASECRAFT_DEMO_DIR to write the demo pictures";
  std::filesystem::create_directories(dir);

  // NormalTest and SprayPaint are given the addresses of these images, so they are declared first
  // and outlive both.
  engine::Image rt(kW, kH), rt2(kW, kH), relief(kW, kH), look = caseLook();
  engine::Image blank(4, 4, {0, 0, 0, 0}), brush = painttest::roundBrush(48);
  engine::Image dry(48, 48, {255, 255, 255, 255});
  engine::Image original(kW, kH, {128, 128, 255, 255}), poison = bumps(24), poo = bumps(40);
  engine::Image asphalt = bumps(10), stars = painttest::pattern(kW, kH);
  PaintColorMap catalogue;
  for (int id = 0; id < 15; ++id) {
    float h = id / 15.0f;
    catalogue.set(id, colour(id, {0.9f, h, 1 - h, 1}, {h, 0.3f, 0.9f, 1}));
  }
  engine::PreferenceStore prefs(":memory:");
  // A fixed seed keeps the random part of the spray the same from run to run.
  engine::Random random(3);
  NormalTest normal(&relief, {&original, &poison, &poo, &asphalt, {&stars, &stars}}, &catalogue,
                    &prefs, {});
  SprayPaint spray({&rt, &rt2, &look, &blank, &brush, &dry}, normal, &catalogue, &prefs, random,
                   {});
  Penqi can({}, &catalogue, {}, false);

  engine::World world;
  engine::GameObject* model = world.CreateGameObject("PhoneCase");
  model->setLayer(9);
  // Lays the quad flat and facing up, so that rays cast straight down can hit it. Its size of 0.5
  // by 1 has the same 1:2 proportions as the pictures.
  model->transform().setRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
  auto* collider = model->AddComponent<engine::MeshCollider>();
  collider->setMesh(engine::makeQuad(0.5f, 1.0f));
  auto down = [&](const glm::vec3& o) -> std::optional<glm::vec2> {
    auto hit = engine::PhysicsScene::of(world).Raycast(*collider, {o, {0, -1, 0}});
    if (!hit) return std::nullopt;
    return hit->textureCoord();
  };

  spray.OnEnable({0, 0.2f, 0});
  spray.Init();
  spray.CreatePenqiPre(can);
  spray.curPaintMode = SprayPaint::PaintMode::paint;
  float time = 0;
  // A mix of kinds: 2, 6 and 4 have specialId -1, while 10, 14 and 11 have 0, 13 and 1.
  const int colours[] = {2, 10, 6, 14, 11, 4};
  for (int k = 0; k < 6; ++k) {
    spray.SetCurBrushColor(colours[k]);
    spray.OnBrushSizeSlider(0.25f * (k % 3));
    glm::vec3 start(-0.2f, 0.2f, -0.4f + 0.15f * k);
    spray.OnContactEnter(start);
    // s / 60 runs from 0 to 1, taking x from -0.2 to 0.2 on a quad that ends at 0.25, so the
    // strokes stay on the case's width.
    for (int s = 0; s <= 60; ++s) {
      time += 0.02f;
      spray.Update({true, false, time}, false, [] { return true; });
      glm::vec3 p = start + glm::vec3(0.4f * s / 60, 0, 0.05f * std::sin(s * 0.3f));
      spray.OnContactStay(p, time, down);
    }
    // A frame with the release flag ends each stroke. The time runs on from stroke to stroke and
    // is not set back.
    spray.Update({false, true, time}, false, [] { return true; });
  }
  spray.UndoDraw();  // the last stroke goes again

  std::filesystem::path out(dir);
  EXPECT_TRUE(engine::savePng(rt, (out / "surface.png").string()));
  EXPECT_TRUE(engine::savePng(relief, (out / "relief.png").string()));
  EXPECT_TRUE(engine::savePng(litView(rt, relief), (out / "view.png").string()));
  EXPECT_EQ(spray.GetStepsCount(), 6);
}

}  // namespace
}  // namespace game
