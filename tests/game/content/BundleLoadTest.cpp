/*
 * Exercises bundle loading from end to end: a local server offers archives and a manifest of their
 * digests, and the loader downloads, checks, registers and hands out their contents. Most tests
 * publish bundles, serve the manifest, touch the loader and then step the world until a completion
 * callback has run. Completion and success are separate, so the tests look at registered bundles,
 * log lines and server hit counts to learn what happened. Game-side readers, such as textures,
 * templates, scenes and sound tables, are checked through the same downloads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "LoaderTestSupport.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Log.h"
#include "game/content/ABLoadAssets.h"
#include "game/content/AssestBundleManager.h"
#include "game/content/BundlePacker.h"
#include "game/content/SoundController.h"
#include "game/content/SoundDotDie.h"
#include "game/content/TemplateIndex.h"

namespace game {
namespace {

using namespace loadertest;

// A real encoded image, since some tests decode it and check its size.
std::string png() {
  const auto bytes = engine::encodePng(engine::Image(2, 2));
  return std::string(bytes.begin(), bytes.end());
}

std::string description(const nlohmann::json& doc) {
  return doc.dump();
}

// A content server with a manifest, and a bundle-mode loader pointed at it.
class BundleLoad : public ::testing::Test {
 protected:
  // Serves a bundle under its manifest name; `listedSha` overrides the digest the manifest gives.
  void publish(const std::string& name, const std::string& bytes, std::string listedSha = {}) {
    // The bytes are served unchanged even when another digest is listed, which is how a test sets
    // up a mismatch.
    server.serve(std::string(kWin64BundlePath) + name, bytes);
    list(name, listedSha.empty() ? sha256Of(bytes) : listedSha);
  }
  // Used alone, it lists a bundle that the server does not hold, so its download fails.
  void list(const std::string& name, const std::string& sha) {
    manifest.push_back({{"name", name}, {"sha256", sha}});
  }
  void serveManifest() {
    // Takes a copy of the list as it stands, so every publish() and list() has to come before this
    // call.
    const nlohmann::json doc{{"bundles", manifest}};
    server.serve(std::string(kWin64BundlePath) + "pc",
                 tarGz({{"AssetBundleManifest", doc.dump()}}));
  }
  ABLoadAssets* start() {
    // The manifest is in place before the loader is first touched, because the loader starts
    // fetching without being asked.
    serveManifest();
    return ABLoadAssets::Instance();
  }
  // LoadWait (or LoadWaitFlies) and step until its completion; false if it never came.
  bool load(const std::string& name, bool family = false) {
    // The result says only that the callback came. A refused bundle gives true as well, so follow
    // it with registered() when success matters.
    bool done = false;
    auto* loader = ABLoadAssets::Instance();
    if (family) {
      loader->LoadWaitFlies(name, [&] { done = true; });
    } else {
      loader->LoadWait(name, [&] { done = true; });
    }
    return stepUntil(world, [&] { return done; });
  }
  bool registered(const std::string& name) {
    return ABLoadAssets::Instance()->WebAssetBundles.contains(name);
  }

  // Declaration order matters: the sandbox's settings read the server's address, so the server
  // must be built first. The world comes after both and is destroyed before them.
  ContentServer server;
  Sandbox sandbox{{{"content.bundles", "1"}, {"content.server", server.address() + "/"}}};
  engine::World world;
  nlohmann::json manifest = nlohmann::json::array();
};

TEST_F(BundleLoad, VerifiedBundleIsReadOnceThenNeedsAnotherDownload) {
  publish("texture/spray", tarGz({{"Spray2.png", png()}, {"Spray1.png", png()}}));
  // A digest in upper-case hex is the same digest.
  const std::string colours = tarGz({{"SprayColor1.png", png()}});
  std::string upper = sha256Of(colours);
  // Only the letters a to f change, so the text differs from the computed digest while its value
  // is the same.
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
  publish("uisprite/spraycolorui", colours, upper);
  // Capturing begins before start() so that lines logged while the loader starts are included.
  engine::LogCapture log;
  start();
  // Asked before the manifest arrived: waits for it.
  ASSERT_TRUE(load("TextTure/Spray"));  // the callers' doubled-t spelling
  ASSERT_TRUE(load("uisprite/SprayColorUI"));
  // The setting ends in a slash, yet the path follows the address directly in the log, so that
  // slash adds nothing between the two.
  EXPECT_TRUE(log.contains("ab首包地址: " + server.address() + kWin64BundlePath));
  EXPECT_TRUE(fs::exists(engine::paths().cacheDir() / "bundles/texture/spray.bundle"));

  // The link is tested before it is called, because calling an empty function would throw instead
  // of failing the check.
  ASSERT_TRUE(gameLinks().isABLoad && gameLinks().isABLoad());
  const auto textures = catalogSource().textures("Texture/Props/Spray");
  ASSERT_EQ(textures.size(), 2u);
  // The archive holds Spray2 first, so finding Spray1 at index 0 shows that the textures come back
  // in name order.
  EXPECT_EQ(textures[0].name, "Spray1");
  EXPECT_EQ(textures[0].image->width(), 2);
  EXPECT_EQ(catalogSource().pictures("Texture/UI/SprayColorUI").size(), 1u);

  // The first read used the bundle up, so a second one finds nothing and logs why. Loading it
  // again brings both textures back.
  EXPECT_TRUE(catalogSource().textures("Texture/Props/Spray").empty());
  EXPECT_TRUE(log.contains("texture/spray was unloaded"));
  ASSERT_TRUE(load("texture/spray"));
  EXPECT_EQ(catalogSource().textures("Texture/Props/Spray").size(), 2u);
  // One hit per load: the copy kept in the cache folder did not replace the second download.
  EXPECT_EQ(server.hits(std::string(kWin64BundlePath) + "texture/spray"), 2);
}

TEST_F(BundleLoad, LoaderAndManagerOnOneObjectStayOneOfEachAndInitOnce) {
  publish("texture/spray", tarGz({{"Spray1.png", png()}}));
  // Served before the components exist, since the manager becomes ready only after its manifest
  // has been dealt with.
  serveManifest();
  engine::GameObject* holder = world.CreateGameObject("AssetLoader");
  auto* loader = holder->AddComponent<ABLoadAssets>();
  // Both classes keep a single instance. Sharing an object must not make either one look like a
  // duplicate and get the holder destroyed.
  holder->AddComponent<AssestBundleManager>();
  ASSERT_TRUE(stepUntil(world, [] { return AssestBundleManager::Instance()->ready(); }));
  EXPECT_NE(world.Find("AssetLoader"), nullptr) << "no duplicate took the object with it";
  EXPECT_EQ(world.FindObjectsOfType<AssestBundleManager>().size(), 1u);
  EXPECT_EQ(ABLoadAssets::Instance(), loader);

  // Asked again and at once by several callers: one manifest, one download.
  int done = 0;
  // Four requests overlap: a second Init, one bundle under two spellings, and a family prefix that
  // matches the same bundle. Each callback must run, hence the wait for 4.
  AssestBundleManager::Instance()->Init([&] { ++done; });
  loader->LoadWait("TextTure/Spray", [&] { ++done; });
  loader->LoadWait("texture/spray", [&] { ++done; });
  loader->LoadWaitFlies("texture/sp", [&] { ++done; });
  ASSERT_TRUE(stepUntil(world, [&] { return done == 4; }));
  // A single entry shows that the repeated Init did not add the manifest's names twice.
  EXPECT_EQ(AssestBundleManager::Instance()->allBundleNames,
            std::vector<std::string>{"texture/spray"});
  EXPECT_EQ(server.hits(std::string(kWin64BundlePath) + "pc"), 1);
  EXPECT_EQ(server.hits(std::string(kWin64BundlePath) + "texture/spray"), 1);
  EXPECT_FALSE(AssestBundleManager::Instance()->busy());
  EXPECT_TRUE(AssestBundleManager::Instance()->failedBundles().empty());
}

TEST_F(BundleLoad, RefusedOrFailedDownloadsRegisterNothingAndStillComplete) {
  const std::string good = tarGz({{"A1.png", png()}});
  // A digest of the right length that belongs to other bytes, so the archive arrives but fails the
  // comparison.
  publish("badhash", good, std::string(64, '0'));
  publish("../escape", good);
  publish("a//b", good);
  publish("./x", good);
  // The digest here matches, so the check passes and the refusal comes from the entry path, which
  // climbs out of the bundle's folder.
  publish("hostile", rawTar("../evil.png", png()));
  // Three characters cannot be a SHA-256, which takes 64 hex digits, so the entry is treated as
  // having none.
  publish("nohash", good, "abc");
  // Listed with a proper digest but not served, so the request reaches the server and fails there.
  list("gone", sha256Of(good));
  start();
  struct Case {
    const char* name;
    const char* logged;
  };
  // Each name is paired with a fragment of its own log line, so a case passes only when it was
  // turned down for the expected reason.
  const Case cases[] = {
      {"badhash", "SHA-256 does not match"},
      {"../escape", "would leave the cache folder"},
      {"a//b", "not in normal form"},
      {"./x", "not in normal form"},
      {"hostile", "bundle hostile: refused"},
      {"nohash", "gives no SHA-256"},
      {"gone", "download of"},
      {"notlisted", "not in the manifest"},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case keeps an earlier case's message from satisfying this one.
    engine::LogCapture log;
    ASSERT_TRUE(load(c.name)) << c.name;
    EXPECT_FALSE(registered(c.name)) << c.name;
    EXPECT_TRUE(log.contains(c.logged)) << c.name;
  }
  // Joined to the bundles folder, "../escape" would land one level up as escape.bundle in the
  // cache folder, so that is the place to look.
  EXPECT_FALSE(fs::exists(engine::paths().cacheDir() / "escape.bundle"));
  EXPECT_FALSE(fs::exists(engine::paths().cacheDir() / "bundles/badhash.bundle"));
  // Zero hits show that these names were turned down before any download was tried.
  for (const char* never : {"notlisted", "a//b", "./x"})
    EXPECT_EQ(server.hits(std::string(kWin64BundlePath) + never), 0) << never;
  // What callers get for a bundle that never arrived: nothing, and they go on.
  EXPECT_TRUE(ABLoadAssets::Instance()->LoadAllResForNameAudioClip("badhash").empty());
  EXPECT_FALSE(ABLoadAssets::Instance()->LoadForNameTemplate("gone"));
  EXPECT_TRUE(ABLoadAssets::Instance()->WebAssetBundles.empty());
  // Remembered, so the callers read those groups from the built-in content.
  EXPECT_TRUE(AssestBundleManager::Instance()->failedBundles().contains("badhash"));
  // A name outside the manifest does not count as a failed bundle, so it is not remembered like
  // the others.
  EXPECT_FALSE(AssestBundleManager::Instance()->failedBundles().contains("notlisted"));
  EXPECT_TRUE(gameLinks().contentNotice().has_value());
}

TEST(BundleServerDown, EveryRequestCompletesWithNothingRegistered) {
  // Nothing listens on the chosen port, so the manifest download fails at the connection.
  Sandbox sandbox{{{"content.bundles", "1"},
                   {"content.server", "http://127.0.0.1:" + std::to_string(closedPort())}}};
  engine::World world;
  engine::LogCapture log;
  bool done = false;
  ABLoadAssets::Instance()->LoadWait("texture/spray", [&] { done = true; });
  ASSERT_TRUE(stepUntil(world, [&] { return done; }));
  EXPECT_TRUE(log.contains("bundle pc: download of"));
  EXPECT_TRUE(AssestBundleManager::Instance()->allBundleNames.empty());
  EXPECT_TRUE(ABLoadAssets::Instance()->WebAssetBundles.empty());
  EXPECT_TRUE(log.contains("no bundle manifest; the game goes on with its built-in content"));
  // The setting still asks for bundles, but the link reports the mode in effect, which the failed
  // manifest has switched off.
  EXPECT_FALSE(gameLinks().isABLoad()) << "without a manifest the run goes on built-in";
  EXPECT_TRUE(catalogSource().textures("Texture/Props/Spray").empty());
}

TEST_F(BundleLoad, StartFetchesPreloadBundlesAndTemplatesNeedBuilders) {
  // The index is not part of this fixture, so it is emptied to keep entries from earlier tests out
  // of the lookups.
  clearTemplateIndex();
  // A bundle carries just the template's path; the builder registered here under the same path is
  // what creates the object.
  world.templates().add("prefabs/Preload/readinfoobj",
                        [](engine::World& w) { return w.CreateGameObject("readinfoobj"); });
  world.templates().add("prefabs/UI/Page/HomePage",
                        [](engine::World& w) { return w.CreateGameObject("HomePage"); });
  publish("readinfoobj",
          tarGz({{"bundle.json", description({{"templates", {"prefabs/Preload/readinfoobj"}}})}}));
  publish("res", tarGz({{"data.txt", "x"}}));
  // Lists one page with a builder and one without, so the two lookups below differ in nothing
  // else.
  publish(
      "prefabs/ui/page",
      tarGz(
          {{"bundle.json",
            description({{"templates", {"prefabs/UI/Page/HomePage", "prefabs/UI/Page/Ghost"}}})}}));
  auto* loader = start();
  // No load() precedes this wait, so both bundles can be registered only because the loader
  // fetches them on its own.
  ASSERT_TRUE(stepUntil(world, [&] { return registered("res") && registered("readinfoobj"); }));
  // The short name is resolved to the full template path listed in the bundle.
  EXPECT_EQ(loader->LoadForNameTemplate("readinfoobj"), "prefabs/Preload/readinfoobj");

  // The builder is already registered, but the page's bundle has not been loaded, so the lookup is
  // still empty.
  EXPECT_FALSE(loader->LoadPageForName("HomePage"));
  ASSERT_TRUE(load("prefabs/UI/Page"));
  EXPECT_EQ(loader->LoadPageForName("HomePage"), "prefabs/UI/Page/HomePage");
  engine::LogCapture log;
  EXPECT_FALSE(loader->LoadPageForName("Ghost"));
  EXPECT_TRUE(log.contains("prefabs/UI/Page/Ghost, which has no builder"));
}

TEST_F(BundleLoad, SceneOpensFromItsBundleThroughTheGameLinks) {
  // The bundle names the scene and the world holds its builder, so the two names must agree in
  // case: "paint _BingXi" in both.
  world.scenes().add(9, "paint _BingXi",
                     [](engine::World& w) { w.CreateGameObject("BingXiRoot"); });
  publish("paint _bingxi", tarGz({{"bundle.json", description({{"scenes", {"paint _BingXi"}}})}}));
  start();
  bool done = false;
  gameLinks().loadWait("paint _BingXi", [&] {
    done = true;
    // Opened by the lower-case bundle name, from inside the completion callback, when the bundle
    // has just been registered.
    gameLinks().loadBundleScene("paint _bingxi");
  });
  // Waits for the scene itself and not for the callback, since the request to open it may take
  // effect on a later step.
  ASSERT_TRUE(stepUntil(world, [&] { return world.activeScene().name == "paint _BingXi"; }));
  EXPECT_TRUE(done);
  EXPECT_NE(world.Find("BingXiRoot"), nullptr);
}

TEST_F(BundleLoad, FamilyDownloadFeedsTheSoundTables) {
  publish("audio/fixeaudio",
          tarGz({{"01_BGM.wav", wavText(1.0)}, {"00_AuctionHammer.wav", wavText(0.1)}}));
  publish("audio/fontaudio", tarGz({{"Font1.wav", wavText(0.2)}}));
  publish("audio/talkaudio/m", tarGz({{"M_DIY1.wav", wavText(0.5)}}));
  publish("audio/talkaudio/f", tarGz({{"F_DIY1.wav", wavText(0.25)}}));
  // "audio/talkaudioextra" continues the requested prefix without a slash, while "audio/other"
  // does not begin with it.
  publish("audio/talkaudioextra", tarGz({{"X.wav", wavText(0.25)}}));
  publish("audio/other", tarGz({{"Y.wav", wavText(0.25)}}));
  start();
  // The family request matches by plain prefix, ignoring case, so it brings in m, f and the extra
  // bundle and leaves "audio/other" alone.
  ASSERT_TRUE(load("Audio/TalkAudio", true));
  for (const char* name : {"audio/talkaudio/m", "audio/talkaudio/f", "audio/talkaudioextra"})
    EXPECT_TRUE(registered(name)) << name;
  EXPECT_FALSE(registered("audio/other"));

  auto* music = SoundController::Instance();
  auto* effects = SoundDotDie::Instance();
  // No load() here names the fixed or font audio, and tables fill as the world steps, so the test
  // waits for playing music and a filled F table before reading.
  ASSERT_TRUE(stepUntil(world, [&] {
    return music->audioMusicSource->isPlaying() && !effects->AudioClipsTalkDictionaryF.empty();
  }));
  EXPECT_EQ(music->audioMusicSource->clip()->name(), "01_BGM");
  // The returned value equals the length given to wavText, 0.5 for the M clip and 0.25 for the F
  // clip, so each call found its own recording.
  EXPECT_DOUBLE_EQ(effects->TalkPlaySoundOneShot("M_DIY1", "M", 1.0f), 0.5);
  EXPECT_DOUBLE_EQ(effects->TalkPlaySoundOneShot("F_DIY1", "F", 1.0f), 0.25);
  EXPECT_EQ(effects->AudioClipsFontDictionary.size(), 1u);
}

TEST_F(BundleLoad, PackedFolderIsServedAndLoaded) {
  const auto source = sandbox.dir() / "bundles";
  const auto out = sandbox.dir() / "served";
  // The folder names are in mixed case, while the packed bundles are named in lower case:
  // Texture/Spray becomes texture/spray, with both images in one bundle.
  for (const auto& [file, bytes] :
       {std::pair{"Texture/Spray/Spray1.png", png()}, std::pair{"Texture/Spray/Spray2.png", png()},
        std::pair{"Audio/FixeAudio/01_BGM.wav", wavText(0.5)}}) {
    fs::create_directories((source / file).parent_path());
    engine::writeFileAtomic(source / file, bytes);
  }
  // An empty string means success; otherwise the text says what went wrong and the assertion
  // prints it.
  ASSERT_EQ(packBundleFolder(source, out), "");
  // "pc" is the manifest written by the packer, served in place of the fixture's own, so
  // serveManifest() is not called in this test.
  for (const char* name : {"pc", "texture/spray", "audio/fixeaudio"}) {
    const auto bytes = engine::readFile(out / name);
    ASSERT_TRUE(bytes) << name;
    server.serve(std::string(kWin64BundlePath) + name, *bytes);
  }
  // First touched after the files are on the server, so its manifest request finds the packed one.
  auto* loader = ABLoadAssets::Instance();
  ASSERT_TRUE(load("TextTure/Spray"));
  ASSERT_TRUE(load("Audio/FixeAudio"));
  // The last part of the bundle's name is enough here, while the next line uses the full path.
  EXPECT_EQ(loader->LoadAllResForName("Spray").size(), 2u);
  EXPECT_EQ(loader->LoadAllResForNameAudioClip("Audio/FixeAudio").size(), 1u);
  // Two names the packer must refuse: one that climbs out of the output folder, and "pc", which
  // would collide with the manifest.
  EXPECT_NE(packBundles({{"../up", {}}}).error, "");
  EXPECT_NE(packBundles({{"pc", {}}}).error, "");
}

}  // namespace
}  // namespace game
