/*
 * Checks asset loading in built-in mode, where content comes from registered templates and an
 * opened pack instead of downloads. The naming test covers the pure functions that turn folders
 * into bundle names. The fixture registers templates in a world, and the tests then reach them
 * through the loader, through the hooks in gameLinks and catalogSource, and, for sounds, through
 * an audio pack. Sandbox resets those process-wide hooks around each test, while the fixture
 * clears the template index itself.
 */
#include <gtest/gtest.h>

#include "LoaderTestSupport.h"
#include "engine/platform/Log.h"
#include "game/content/ABLoadAssets.h"
#include "game/content/AssetNaming.h"
#include "game/content/LoadObjectsFromFolder.h"
#include "game/content/SoundController.h"
#include "game/content/TemplateIndex.h"

namespace game {
namespace {

using namespace loadertest;

// A texture group is named by its last folder, so "Texture/Props/Spray" and plain "Spray" both
// give "texture/spray"; fashion folders keep their family part. Folder bundles are the whole path
// in lower case, spaces included.
TEST(LoaderNaming, GroupsMapToBundleNames) {
  struct Case {
    std::string (*rule)(std::string_view);
    const char* folder;
    const char* bundle;
  };
  const Case cases[] = {
      {textureBundleName, "Texture/Props/Spray", "texture/spray"},
      {textureBundleName, "Spray", "texture/spray"},
      {spriteBundleName, "Texture/UI/SprayColorUI", "uisprite/spraycolorui"},
      // The shop decorations belong to the fashion families that catalog downloads.
      {spriteBundleName, "Texture/Fashion/Dryer", "uisprite/fashion/dryer"},
      {textureBundleName, "Texture/Fashion/TableClothBack", "texture/fashion/tableclothback"},
      {folderBundleName, "prefabs/Model/Phone", "prefabs/model/phone"},
      {folderBundleName, "Audio/FixeAudio", "audio/fixeaudio"},
      {folderBundleName, "paint _BingXi", "paint _bingxi"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.rule(c.folder), c.bundle) << c.folder;
  // Requests may spell the first folder "TextTure" in either case; the result must equal the name
  // textureBundleName produces, or the two would refer to different bundles.
  EXPECT_EQ(bundleRequestName("TextTure/Spray"), "texture/spray");
  EXPECT_EQ(bundleRequestName("textture/fashion"), "texture/fashion");
  EXPECT_EQ(bundleRequestName("prefabs/UI/Page"), "prefabs/ui/page");
  EXPECT_EQ(builtInPagePath("HomePage"), "prefabs/UI/Page/HomePage");
  EXPECT_EQ(pageBundleName(), "prefabs/ui/page");
  EXPECT_TRUE(equalsIgnoreCase("Audio/FixeAudio", "audio/fixeaudio"));
  // One name being a prefix of the other is not enough: the lengths must match too.
  EXPECT_FALSE(equalsIgnoreCase("audio/fixeaudio", "audio/fixeaudi"));
}

// The builder captures its own copy of the name, since it runs long after the caller's temporary
// string is gone.
engine::TemplateBuilder named(std::string name) {
  return [name](engine::World& w) { return w.CreateGameObject(name); };
}

// The sandbox is declared before the world, so it is set up first and destroyed last; objects in
// the world are torn down while the test's store and paths are still installed.
class LoaderBuiltIn : public ::testing::Test {
 protected:
  // The paths are added out of order to show that listings sort them. "Phonebook" starts with the
  // same letters as "Phone", so a listing that compared prefixes without the slash would wrongly
  // include Other1.
  void SetUp() override {
    clearTemplateIndex();
    for (const char* path :
         {"prefabs/Model/Phone/Phone2", "prefabs/Model/Phone/Phone10", "prefabs/Model/Phone/Phone1",
          "prefabs/Model/Phonebook/Other1", "prefabs/sticker/Sticker1"})
      addTemplate(world, path, named(std::string(path).substr(std::string(path).rfind('/') + 1)));
    // Registered without the index: a folder listing cannot see it.
    world.templates().add("prefabs/Model/Phone/Hidden3", named("Hidden3"));
  }
  void TearDown() override { clearTemplateIndex(); }

  Sandbox sandbox;
  engine::World world;
};

std::vector<std::string> namesOf(const std::vector<engine::GameObject*>& objects) {
  std::vector<std::string> names;
  for (auto* o : objects) names.push_back(o->name());
  return names;
}

TEST_F(LoaderBuiltIn, FolderTemplatesAreBuiltOnceAsInactivePrototypes) {
  engine::LogCapture log;
  auto* loader = LoadObjectsFromFolder::Instance();
  const auto phones = loader->LoadedTemplates("prefabs/Model/Phone");
  // The order is by text, so Phone10 comes before Phone2. Hidden3 and Other1 are absent.
  EXPECT_EQ(namesOf(phones), (std::vector<std::string>{"Phone1", "Phone10", "Phone2"}));
  EXPECT_TRUE(log.contains("Total Pendant objects loaded: 3"));
  for (auto* o : phones) EXPECT_FALSE(o->activeInHierarchy()) << o->name();

  // The second request must return the same pointers and leave the object count alone, which shows
  // that the prototypes are kept and not built again.
  const size_t objects = world.objectCount();
  EXPECT_EQ(loader->LoadedTemplates("prefabs/Model/Phone"), phones);
  EXPECT_EQ(world.objectCount(), objects);

  EXPECT_EQ(namesOf(loader->LoadedSticker()), (std::vector<std::string>{"Sticker1"}));
  EXPECT_TRUE(log.contains("Total objects loaded: 1"));
  EXPECT_TRUE(loader->LoadedTemplates("prefabs/Model/Nothing").empty());
  // An empty folder still logs its total, so a missing folder shows up in the log as 0.
  EXPECT_TRUE(log.contains("Total Pendant objects loaded: 0"));
}

TEST_F(LoaderBuiltIn, HooksServeGameStateAndCatalogs) {
  // Sandbox has emptied the links, so the instance has to be requested before the hooks are
  // checked and called.
  ABLoadAssets::Instance();
  ASSERT_TRUE(gameLinks().isABLoad && gameLinks().loadWait && gameLinks().loadObjectsFromFolder);
  EXPECT_FALSE(gameLinks().isABLoad());
  EXPECT_EQ(gameLinks().loadObjectsFromFolder("prefabs/Model/Phone").size(), 3u);
  EXPECT_EQ(catalogSource().templates("prefabs/Model/Phone"),
            (std::vector<std::string>{"prefabs/Model/Phone/Phone1", "prefabs/Model/Phone/Phone10",
                                      "prefabs/Model/Phone/Phone2"}));
  // Built-in mode downloads nothing: completions run at once.
  int done = 0;
  gameLinks().loadWait("Audio/FixeAudio", [&] { ++done; });
  catalogSource().loadWaitFlies("Pendant", [&] { ++done; });
  // Both callbacks have run by the time the calls return; no world step is needed.
  EXPECT_EQ(done, 2);
}

TEST_F(LoaderBuiltIn, AudioFolderReadsByPathInNameOrder) {
  // The pack is written inside the sandbox folder and goes away with it.
  writeAudioPack(sandbox.dir() / "pack", {{"Audio/FixeAudio/01_BGM", 0.5},
                                          {"Audio/FixeAudio/00_AuctionHammer", 0.25},
                                          {"Audio/TalkAudio/M/M_DIY1", 0.1}});
  ASSERT_TRUE(engine::resources().open((sandbox.dir() / "pack").string()));
  auto* sound = SoundController::Instance();
  const auto clips = sound->ReadAudio("Audio/FixeAudio");
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0]->name(), "00_AuctionHammer");
  EXPECT_EQ(clips[1]->name(), "01_BGM");
  // Reading a parent folder also finds clips in its subfolders: M_DIY1 lies one level down, in M.
  EXPECT_EQ(sound->ReadAudio("Audio/TalkAudio").size(), 1u);
  EXPECT_TRUE(sound->ReadAudio("Audio/Missing").empty());
}

}  // namespace
}  // namespace game
