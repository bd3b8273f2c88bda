#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Settings.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GameController.h"
#include "game/modes/CaseAni_ctr.h"
#include "tests/engine/ui/UiFixture.h"

namespace game::testing {

// Exact in binary, so timelines add up without drift.
inline constexpr float kFrame = 0.125f;

// The angle between two orientations, in degrees.
inline double angleBetween(const glm::quat& a, const glm::quat& b) {
  const double d = std::abs(glm::dot(glm::normalize(glm::dquat(a)), glm::normalize(glm::dquat(b))));
  return glm::degrees(2.0 * std::acos(std::min(d, 1.0)));
}
inline bool sameRotation(const glm::quat& a, const glm::quat& b, double degrees = 0.05) {
  return angleBetween(a, b) < degrees;
}
inline bool facing(const engine::Transform& t, glm::vec3 euler) {
  return sameRotation(t.rotation(), engine::quatFromEuler(euler));
}
inline bool near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  return glm::distance(a, b) < eps;
}

// A craft scene on a fake clock: an interface with an event system, the main camera standing
// where the scene puts it, and a model root made the way the templates make it.
class StageTest : public engine::testing::UiWorld {
 protected:
  static constexpr glm::vec3 kOrigin{1.663f, 1.47f, 2.45f};
  static constexpr glm::vec3 kCameraStart{1.663f, 1.56f, 2.62f};

  void SetUp() override {
    UiWorld::SetUp();
    previousPrefs_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    engine::settings().loadFlags({{"dev", "0"}});
    game = GameController::Instance();
    camera = world.CreateGameObject("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition(kCameraStart);
    camera->transform().setEulerAngles({25.0f, 180.0f, 0.0f});
    camera->AddComponent<engine::CameraComponent>();
  }
  void TearDown() override {
    engine::settings().loadFlags({{"dev", "0"}});
    UiWorld::TearDown();
    engine::installPrefs(std::move(previousPrefs_));
  }

  // A model of the given kind (0 phone, 1 flat, 2 handle) with its "model" part.
  CaseAni_ctr* stage(int kind, bool active = true) {
    game->ModeIndex = kind;
    root = world.CreateGameObject("Case");
    root->transform().setPosition(kOrigin);
    if (!active) root->SetActive(false);
    auto* s = root->AddComponent<CaseAni_ctr>();
    engine::GameObject* part = world.CreateGameObject("model");
    part->transform().SetParent(&root->transform(), false);
    s->model = part;
    return s;
  }

  // Runs whole frames for `seconds` of game time.
  void run(float seconds) {
    for (int n = static_cast<int>(std::lround(seconds / kFrame)); n > 0; --n) world.step(kFrame);
  }
  // Runs until `done` or `limit` seconds; returns the game time it took.
  float timeUntil(const std::function<bool()>& done, float limit = 10.0f) {
    const double start = world.time().time;
    while (!done() && world.time().time - start < limit) world.step(kFrame);
    return static_cast<float>(world.time().time - start);
  }

  GameController* game = nullptr;
  engine::GameObject* camera = nullptr;
  engine::GameObject* root = nullptr;

 private:
  std::unique_ptr<engine::PreferenceStore> previousPrefs_;
};

}  // namespace game::testing
