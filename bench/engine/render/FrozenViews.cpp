// Memory of a frozen finished case and its views. The piece carries a 1024² paint surface, a
// 1024² relief layer and a 512² drying layer, as a phone case does; the shop, the settlement and
// the auction show it up to five times. Ours freezes the pictures once and every view shares
// them; the reference copies the pictures for each view, as a deep clone of the object would.
// Prints the bytes held for 1 to 5 views, and the time of one freeze and of one view.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/render/FrozenModel.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"

int main() {
  engine::World world;
  engine::Image surface(1024, 1024), relief(1024, 1024), drying(512, 512);
  engine::GameObject* piece = world.CreateGameObject("Case");
  auto* r = piece->AddComponent<engine::MeshRenderer>();
  r->mesh = std::make_shared<engine::Mesh>();
  r->material.properties.setTexture(engine::kPaintSurface, &surface);
  r->material.properties.setTexture(engine::kReliefLayer, &relief);
  r->material.properties.setTexture(engine::kDryingLayer, &drying);
  const size_t set = surface.byteSize() + relief.byteSize() + drying.byteSize();

  auto t0 = std::chrono::steady_clock::now();
  auto model = engine::FrozenModel::freeze(*piece);
  auto t1 = std::chrono::steady_clock::now();
  std::vector<engine::GameObject*> views{model->makeView(world)};
  auto t2 = std::chrono::steady_clock::now();
  std::printf("freeze %.3f ms, one view %.3f ms\n",
              std::chrono::duration<double, std::milli>(t1 - t0).count(),
              std::chrono::duration<double, std::milli>(t2 - t1).count());
  for (int n = 1; n <= 5; ++n) {
    while (static_cast<int>(views.size()) < n) views.push_back(model->makeView(world));
    std::printf("%d view(s): ours %.1f MB, reference %.1f MB, ratio %.2f\n", n,
                model->textureBytes() / 1048576.0, n * set / 1048576.0,
                static_cast<double>(n * set) / static_cast<double>(model->textureBytes()));
  }
  return 0;
}
