#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Random.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameController.h"
#include "game/core/GameLinks.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/UIController.h"
#include "game/shop/RewardedVideo.h"

namespace game::testing {

// A rewarded-video agent that answers as told and counts the requests.
class ScriptedVideo : public RewardedVideo {
 public:
  explicit ScriptedVideo(bool watched, int* requests) : watched_(watched), requests_(requests) {}
  void ADVideoPlay(RewardVideoCallBack callBack) override {
    ++*requests_;
    if (watched_)
      callBack.onSuccess();
    else
      callBack.onFail("not watched");
  }

 private:
  bool watched_;
  int* requests_;
};

// A fresh in-memory store, a seeded random source, empty links, the game state, craft scenes 1 to
// 10 that record which one loaded, and a canvas to put interface elements on. `restart()` stands
// for a new process on the same store.
class ShopWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.01f;

  void SetUp() override {
    previous_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    engine::random().seed(5);
    gameLinks() = {};
    pageLinks() = {};
    engine::tweens().clear();
    restart();
  }
  void TearDown() override {
    world.reset();
    installRewardedVideo(nullptr);
    engine::tweens().clear();
    gameLinks() = {};
    engine::installPrefs(std::move(previous_));
  }

  void restart() {
    world.reset();
    engine::tweens().clear();
    world = std::make_unique<engine::World>();
    for (int index = 1; index <= 10; ++index)
      world->scenes().add(index, "scene" + std::to_string(index),
                          [this, index](engine::World&) { loaded.push_back(index); });
    game = GameController::Instance();
    game->InitGame();
    newCanvas();
  }
  // A canvas for the scene loaded last (a scene change takes the previous one away).
  void newCanvas() {
    canvas = &world->CreateGameObject("Canvas")->AddComponent<engine::Canvas>()->gameObject();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world->step(kFrame);
  }
  void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

  // Videos are watched (or not) from now on; the count of requests is in videoRequests.
  void videos(bool watched) {
    installRewardedVideo(std::make_unique<ScriptedVideo>(watched, &videoRequests));
  }

  // An interface element under `parent`.
  engine::GameObject* element(const std::string& name, engine::GameObject& parent,
                              glm::vec2 size = {100.0f, 100.0f}) {
    engine::GameObject* o = world->CreateGameObject(name);
    o->transform().SetParent(&parent.transform(), false);
    o->AddComponent<engine::RectTransform>()->sizeDelta = size;
    return o;
  }

  int32_t savedCoins() const { return QXLocalStorage::getIntItem("GoldCoinCount", -1); }

  engine::LogCapture log;
  std::unique_ptr<engine::World> world;
  GameController* game = nullptr;
  engine::GameObject* canvas = nullptr;
  std::vector<int> loaded;
  int videoRequests = 0;

 private:
  std::unique_ptr<engine::PreferenceStore> previous_;
};

}  // namespace game::testing
