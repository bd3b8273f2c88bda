#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameController.h"
#include "game/core/InputTimeoutChecker.h"
#include "game/core/UIController.h"

namespace game::testing {

// A world with a fresh in-memory store, empty links, and scenes 1 and 10 registered.
class PagesWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.25f;  // exact in binary, so timers hit their marks

  void SetUp() override {
    previous_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    gameLinks() = {};
    pageLinks() = {};
    hintLinks() = {};
    engine::tweens().clear();
    for (int index : {1, 10})
      world.scenes().add(index, "scene" + std::to_string(index), [](engine::World&) {});
  }
  void TearDown() override {
    gameLinks() = {};
    pageLinks() = {};
    hintLinks() = {};
    engine::tweens().clear();
    engine::installPrefs(std::move(previous_));
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }

  // A page template: a canvas root tagged with the page name, named `rootName`.
  void addPage(const std::string& pageName, const std::string& rootName) {
    world.templates().add("prefabs/UI/Page/" + pageName, [pageName, rootName](engine::World& w) {
      engine::GameObject* root = w.CreateGameObject(rootName);
      root->setTag(pageName);
      root->AddComponent<engine::Canvas>();
      return root;
    });
  }

  engine::LogCapture log;
  engine::World world;

 private:
  std::unique_ptr<engine::PreferenceStore> previous_;
};

}  // namespace game::testing
