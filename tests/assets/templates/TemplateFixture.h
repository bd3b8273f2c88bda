#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/PreferenceStore.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "game/content/TemplateIndex.h"

namespace assets {

// A world over the build's content pack with saved progress in memory; the test registers the
// templates it needs, and the template index is forgotten after it.
class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::resources().open(CASECRAFT_CONTENT_DIR));
    previousPrefs_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    game::clearTemplateIndex();
  }
  void TearDown() override {
    game::clearTemplateIndex();
    engine::installPrefs(std::move(previousPrefs_));
  }

  engine::World world;

 private:
  std::unique_ptr<engine::PreferenceStore> previousPrefs_;
};

}  // namespace assets
