#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Settings.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/GameLinks.h"
#include "game/kit/AdManagerLinks.h"
#include "game/kit/PlatUtils.h"
#include "game/kit/QxGameAnalytics.h"
#include "game/kit/QxTimer.h"
#include "game/kit/QxUtils.h"
#include "tests/engine/platform/TempDir.h"

namespace game {

inline constexpr const char* kGoodConfig =
    R"({"other":{"vj_app_id":"app-7"},"test":{"first_show_ad_time":30,"ratio":"0.5"}})";

// A fresh kit process: in-memory saves, the kit's state reset, the desktop branch, a content pack
// holding only the kit's configuration, and a world to run it in.
class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousPrefs_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    resetKit();
    setSettings({});
    writeConfig(kGoodConfig);
  }
  void TearDown() override {
    world.reset();
    resetKit();
    engine::settings().loadFlags({});
    engine::installPrefs(std::move(previousPrefs_));
  }

  static void resetKit() {
    QxUtils::Reset();
    QxGameAnalytics::Reset();
    QxTimer::ClearTimers();
    adManagerLinks() = {};
    gameLinks().reportLevel = {};
    PlatUtils::isAndroid = false;
    PlatUtils::isDebug = false;
  }

  // Requests give up after 0.3 s unless the flags say otherwise.
  static void setSettings(engine::Settings::Pairs flags) {
    flags.emplace_back("kit.http_timeout", "0.3");
    engine::settings().loadFlags(flags);
  }

  void writeConfig(const std::string& text) {
    std::ofstream(pack_.file("configs.json")) << text;
    std::ofstream(pack_.file("index.json"))
        << R"({"entries":[{"path":"QxConfig/configs","kind":"text","file":"configs.json"}]})";
    engine::resources().open(pack_.path().string());
  }

  QxUtils* startKit() { return world->CreateGameObject("QxUtils")->AddComponent<QxUtils>(); }

  // Runs frames of `dt` game seconds, letting real time pass for the network, until `done`.
  bool pump(const std::function<bool()>& done, double seconds = 5.0, float dt = 0.5f) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      world->step(dt);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  void frames(int n, float dt = 0.5f) {
    for (int i = 0; i < n; ++i) world->step(dt);
  }

  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();

 private:
  engine::TempDir pack_;
  std::unique_ptr<engine::PreferenceStore> previousPrefs_;
};

}  // namespace game
