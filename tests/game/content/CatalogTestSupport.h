#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/image/Image.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Random.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "game/content/CatalogRewardPools.h"
#include "game/content/CatalogSource.h"
#include "game/core/GameLinks.h"
#include "game/core/SaveListClass.h"

namespace game::testing {

namespace fs = std::filesystem;

// A content pack in a temporary folder. The picture numbered n is 2x2 with red n, so a test can
// tell which file an item got; names sort differently as text and as numbers (10 before 2).
class CatalogTestPack {
 public:
  CatalogTestPack() {
    dir_ = fs::temp_directory_path() / ("catalog_pack_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  ~CatalogTestPack() { fs::remove_all(dir_); }

  // Pictures prefix+first .. prefix+(first+count-1) under folder.
  void add(const std::string& folder, const std::string& prefix, int count, int first = 0) {
    for (int n = first; n < first + count; ++n) addNamed(folder, prefix + std::to_string(n), n);
  }
  void addNamed(const std::string& folder, const std::string& name, int red) {
    const std::string file = "f" + std::to_string(entries_.size()) + ".png";
    engine::Image image(2, 2, {static_cast<uint8_t>(red), 0, 0, 255});
    ASSERT_TRUE(engine::savePng(image, (dir_ / file).string()));
    entries_.push_back({{"path", folder + "/" + name}, {"kind", "texture"}, {"file", file}});
  }
  void open() {
    std::ofstream(dir_ / "index.json") << nlohmann::json{{"entries", entries_}}.dump();
    ASSERT_TRUE(engine::resources().open(dir_.string()));
  }

 private:
  fs::path dir_;
  nlohmann::json entries_ = nlohmann::json::array();
};

// Red channel of a picture's image; -1 when the item has none.
inline int redOf(const engine::Sprite& s) {
  return s.texture ? s.texture->get(0, 0).r : -1;
}
inline int redOf(const std::shared_ptr<const engine::Image>& t) {
  return t ? t->get(0, 0).r : -1;
}

inline std::vector<int32_t> range(int32_t from, int32_t to) {
  std::vector<int32_t> out;
  for (int32_t i = from; i < to; ++i) out.push_back(i);
  return out;
}

// A fresh in-memory store, the built-in catalog source with templates listed from a table, empty
// reward pools and links, and a seeded random source. A test's world is made after this.
class CatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousPrefs_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    engine::random().seed(11);
    gameLinks() = {};
    catalogRewardPools() = {};
    catalogSource() = builtInCatalogSource();
    catalogSource().templates = [this](std::string_view folder) {
      auto it = templates.find(std::string(folder));
      return it == templates.end() ? std::vector<std::string>{} : it->second;
    };
  }
  void TearDown() override {
    world.reset();
    catalogSource() = builtInCatalogSource();
    gameLinks() = {};
    engine::installPrefs(std::move(previousPrefs_));
  }

  // A new world standing for a new process run of the catalogs (the store is kept).
  engine::World& newWorld() {
    world.reset();
    world = std::make_unique<engine::World>();
    return *world;
  }

  std::map<std::string, std::vector<std::string>> templates;  // folder -> template paths
  CatalogTestPack pack;
  std::unique_ptr<engine::World> world;

 private:
  std::unique_ptr<engine::PreferenceStore> previousPrefs_;
};

}  // namespace game::testing
