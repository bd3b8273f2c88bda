/*
 * Sets up a camera, a light and one phone case whose paint layer is a small picture dabbed with
 * colour, so the turning case shows the case shader's layers at work. `buildStartScene` paints the
 * image inside the `TurningCase` component and hands its address to the material. From then on the
 * component spins the case and moves it while the mouse button is held.
 */
#include "assets/scenes/StartScene.h"

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/TransformTweens.h"
#include "engine/scene/World.h"

namespace assets {
namespace {

// A few round dabs of colour, so that the paint layer of the case shader has something to show.
void dab(engine::Image& image, int cx, int cy, int radius, engine::Color32 c) {
  for (int y = std::max(0, cy - radius); y < std::min(image.height(), cy + radius); ++y)
    for (int x = std::max(0, cx - radius); x < std::min(image.width(), cx + radius); ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius) image.set(x, y, c);
  // The rectangle is not clamped as the loops are; the twelve dabs made below all fit inside the
  // 256-pixel image.
  image.markDirty({cx - radius, cy - radius, 2 * radius, 2 * radius});
}

}  // namespace

void TurningCase::start() {
  engine::logInfo("start scene: the case is on the counter");
  // A linear full turn per loop keeps the speed even where one loop meets the next.
  engine::transformTweens::rotate(transform(), {0, 360, 0}, 6.0f, true)
      ->setEase(engine::Ease::Linear)
      .setLoops(-1, engine::LoopType::Incremental);
}

void TurningCase::update() {
  engine::Input& input = world().input();
  if (input.GetMouseButton(0))
    transform().Translate(glm::vec3(input.GetAxis("Mouse X"), input.GetAxis("Mouse Y"), 0) *
                          dragUnitsPerAxis);
}

void buildStartScene(engine::World& world) {
  engine::GameObject* camera = world.CreateGameObject("Main Camera");
  camera->setTag("MainCamera");
  camera->transform().setPosition({0, 0.03f, -0.3f});  // the cases are true to size, in metres
  camera->transform().LookAt({0, 0, 0});
  auto* view = camera->AddComponent<engine::CameraComponent>();
  view->background = {0.95f, 0.86f, 0.78f, 1.0f};
  view->nearPlane = 0.01f;

  engine::GameObject* light = world.CreateGameObject("Directional Light");
  light->transform().setEulerAngles({40, 20, 0});
  light->AddComponent<engine::LightComponent>();

  engine::GameObject* blank = world.CreateGameObject("Phone1");
  auto* turning = blank->AddComponent<TurningCase>();
  auto* renderer = blank->AddComponent<engine::MeshRenderer>();
  auto mesh = engine::resources().mesh("Mesh/Model/Phone/Phone1");
  // Without the mesh, a box of 7.2 by 14.8 by 1.2 cm stands in.
  renderer->mesh =
      mesh ? mesh : std::make_shared<engine::Mesh>(engine::makeBox({0.072f, 0.148f, 0.012f}));
  turning->paint = engine::Image(256, 256, {255, 255, 255, 0});
  const engine::Color32 colours[] = {
      {240, 90, 120, 255}, {90, 170, 240, 255}, {250, 200, 60, 255}, {120, 210, 140, 255}};
  // Radii cycle through 18, 24, 30 and colours through four, so the twelve dabs show each pairing
  // once.
  for (int i = 0; i < 12; ++i)
    dab(turning->paint, 30 + (i * 53) % 200, 30 + (i * 97) % 200, 18 + i % 3 * 6, colours[i % 4]);
  renderer->material = engine::Material("case");
  renderer->material.properties.setTexture(engine::kPaintSurface, &turning->paint);
  renderer->material.properties.setColor(engine::kBaseColor, {0.93f, 0.93f, 0.96f, 1.0f});
}

}  // namespace assets
