/*
 * Runs the bundle loader against a local content server with a small size limit in its settings.
 * One test puts a single bundle past the limit and the other the manifest itself; in both,
 * requests must complete even though nothing oversized is registered. Bundles are published first,
 * then the manifest that lists them, and the sandbox with its settings comes before the world and
 * the loader.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "LoaderTestSupport.h"
#include "engine/platform/Log.h"
#include "game/content/ABLoadAssets.h"
#include "game/content/AssestBundleManager.h"
#include "tests/support/EndedProcess.h"

namespace game {
namespace {

using namespace loadertest;

// A content server whose bundles are served under their manifest names, and the flags of a
// bundle-mode run with the given size limit.
struct LimitedServer {
  ContentServer server;
  nlohmann::json manifest = nlohmann::json::array();
  // The limit is passed as text, like the other settings, and applies to the manifest archive as
  // well as to the bundles.
  engine::Settings::Pairs flags(const std::string& limit) const {
    return {{"content.bundles", "1"},
            {"content.server", server.address() + "/"},
            {"content.max_bundle_bytes", limit}};
  }
  void publish(const std::string& name, const std::string& bytes) {
    server.serve(std::string(kWin64BundlePath) + name, bytes);
    manifest.push_back({{"name", name}, {"sha256", sha256Of(bytes)}});
  }
  // Call after the last publish(): the list is written out here, and later entries would not be in
  // the served copy. The manifest is itself an archive, stored under the name "pc".
  void serveManifest() {
    const nlohmann::json doc{{"bundles", manifest}};
    server.serve(std::string(kWin64BundlePath) + "pc",
                 tarGz({{"AssetBundleManifest", doc.dump()}}));
  }
};

// True means that the completion callback ran, not that the bundle was loaded; callers check the
// registered bundles for that.
bool loadWait(engine::World& world, const std::string& name) {
  bool done = false;
  ABLoadAssets::Instance()->LoadWait(name, [&] { done = true; });
  return stepUntil(world, [&] { return done; });
}

TEST(BundleLimits, BundlePastTheLimitIsRefusedAndStalePartsGoAtStart) {
  LimitedServer content;
  // One entry of 8192 bytes is twice the 4096 limit once unpacked, while the small bundle and the
  // manifest stay under it.
  content.publish("big", tarGz({{"Big1.png", std::string(8192, 'x')}}));
  content.publish("small", tarGz({{"Small1.png", "tiny"}}));
  content.serveManifest();
  Sandbox sandbox{content.flags("4096")};
  const fs::path bundles = engine::paths().cacheDir() / "bundles";
  // The partial file's name carries the id of a process that has ended, which marks it as left
  // over. The finished bundle beside it must survive the same cleaning.
  const fs::path stale =
      bundles / ("texture/spray.bundle.part-" + std::to_string(testsupport::endedProcess()) + "-0");
  fs::create_directories(bundles / "texture");
  std::ofstream(stale) << "half a download";
  std::ofstream(bundles / "texture/spray.bundle") << "an earlier bundle";
  engine::World world;
  engine::LogCapture log;
  ASSERT_TRUE(loadWait(world, "big"));
  ASSERT_TRUE(loadWait(world, "small"));
  const auto& registered = ABLoadAssets::Instance()->WebAssetBundles;
  EXPECT_FALSE(registered.contains("big"));
  EXPECT_TRUE(registered.contains("small"));
  EXPECT_TRUE(log.contains("expands past 4096 bytes"));
  EXPECT_FALSE(fs::exists(bundles / "big.bundle")) << "a refused bundle is not kept";
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(bundles / "texture/spray.bundle"));
}

TEST(BundleLimits, ManifestPastTheLimitLoadsNothingAndEveryRequestCompletes) {
  LimitedServer content;
  content.publish("small", tarGz({{"Small1.png", "tiny"}}));
  content.serveManifest();
  // A tar entry takes a 512-byte header and content padded to 512, so even a one-entry manifest
  // unpacks to at least 1024 bytes, past 600.
  Sandbox sandbox{content.flags("600")};
  engine::World world;
  engine::LogCapture log;
  // The bundle itself is tiny, but without a manifest it cannot be found, and its request still
  // has to complete.
  ASSERT_TRUE(loadWait(world, "small"));
  EXPECT_TRUE(log.contains("bundle pc: refused"));
  EXPECT_TRUE(AssestBundleManager::Instance()->allBundleNames.empty());
  EXPECT_TRUE(ABLoadAssets::Instance()->WebAssetBundles.empty());
}

}  // namespace
}  // namespace game
