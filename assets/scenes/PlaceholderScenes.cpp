#include "assets/scenes/PlaceholderScenes.h"

#include <string>

#include "assets/pages/ModeStandIn.h"
#include "assets/pages/PageParts.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/core/SceneNameForIndex.h"

namespace assets {
namespace {

constexpr int kFirstScene = 1;
constexpr int kLastScene = 10;
constexpr int kSecondCleaningScene = 8;  // has no name in the game's scene list
constexpr const char* kSecondCleaningName = "qingxi2";

std::string sceneName(int index) {
  // Answered before the lookup, whose result is dereferenced and so has to exist for the index
  // asked.
  if (index == kSecondCleaningScene) return kSecondCleaningName;
  return std::string(*game::SceneNameForIndexName(index));
}

void buildPlaceholder(engine::World& world, const std::string& name) {
  engine::GameObject* camera = world.CreateGameObject("Main Camera");
  camera->setTag("MainCamera");
  camera->AddComponent<engine::CameraComponent>()->background = {0.96f, 0.92f, 0.86f, 1.0f};
  world.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
  engine::GameObject& canvas = makeCanvasRoot(world, "Canvas", 0)->gameObject();
  makeText(world, "SceneName", canvas, {{0.5f, 0.5f}, {1400.0f, 160.0f}, {0.0f, 0.0f}}, name,
           110.0f, {0.45f, 0.30f, 0.40f, 1.0f});
}

}  // namespace

void registerPlaceholderScenes(engine::World& world) {
  for (int index = kFirstScene; index <= kLastScene; ++index) {
    const std::string name = sceneName(index);
    // Name and index are captured by value, because the stored builder outlives the loop turn that
    // made them.
    world.scenes().add(index, name, [name, index](engine::World& w) {
      buildPlaceholder(w, name);
      addModeStandIn(w, index);
    });
  }
}

}  // namespace assets
