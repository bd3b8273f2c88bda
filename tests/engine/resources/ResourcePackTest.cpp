/*
 * Exercises a resource pack against a real folder on disk, from reading its index to handing out
 * pictures and text. The fixture builds a fresh folder with three small pictures and a text file;
 * each test then writes its own index.json and only afterwards opens a pack on that folder. The
 * cases cover listing order, the picture cache, pictures owned by the caller, missing entries,
 * index paths that lead outside the folder and an index that does not parse.
 */
#include "engine/resources/ResourcePack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Log.h"

namespace fs = std::filesystem;

class ResourcePackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run side by side in separate folders. Tests within
    // one process share the path, so it is emptied before each of them.
    dir_ = fs::temp_directory_path() / fs::path("cc_pack_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Texture/Props/Spray");
    // These names sort differently as text and as numbers, which the listing test relies on.
    for (const char* n : {"Spray10", "Spray2", "Spray1"})
      engine::savePng(engine::Image(2, 2, {9, 9, 9, 255}),
                      (dir_ / "Texture/Props/Spray" / (std::string(n) + ".png")).string());
    std::ofstream(dir_ / "note.txt") << "hello";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Entries are pasted in as raw JSON, so the caller supplies the commas between them. The
  // temporary stream closes at the end of the statement, so the file is complete before a pack
  // opens it.
  void writeIndex(const std::string& entries) {
    std::ofstream(dir_ / "index.json") << R"({"entries":[)" << entries << "]}";
  }
  static std::string entry(const std::string& path, const std::string& kind,
                           const std::string& file) {
    return R"({"path":")" + path + R"(","kind":")" + kind + R"(","file":")" + file + R"("})";
  }

  fs::path dir_;
};

TEST_F(ResourcePackTest, ListsAFolderInNameOrderAndLoadsByPath) {
  // The index order is neither text order nor ascending number order, so a correct listing must
  // come from sorting.
  writeIndex(
      entry("Texture/Props/Spray/Spray10", "texture", "Texture/Props/Spray/Spray10.png") + "," +
      entry("Texture/Props/Spray/Spray2", "texture", "Texture/Props/Spray/Spray2.png") + "," +
      entry("Texture/Props/Spray/Spray1", "texture", "Texture/Props/Spray/Spray1.png") + "," +
      entry("Notes/note", "text", "note.txt"));
  engine::ResourcePack pack;
  ASSERT_TRUE(pack.open(dir_.string()));
  auto listed = pack.list("Texture/Props/Spray", engine::ResourceKind::Texture);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0]->name(), "Spray1");
  // Names compare as text: at the sixth character '1' is less than '2', so Spray10 precedes
  // Spray2.
  EXPECT_EQ(listed[1]->name(), "Spray10");
  EXPECT_EQ(listed[2]->name(), "Spray2");
  // A folder name cut short must not match as a mere prefix.
  EXPECT_TRUE(pack.list("Texture/Props/Spra", engine::ResourceKind::Texture).empty());
  auto tex = pack.texture("Texture/Props/Spray/Spray2");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 2);
  EXPECT_EQ(pack.texture("Texture/Props/Spray/Spray2"), tex) << "loads are cached";
  EXPECT_EQ(pack.text("Notes/note").value_or(""), "hello");
}

TEST_F(ResourcePackTest, OwnPicturesAreNotKept) {
  writeIndex(entry("Texture/Props/Spray/Spray1", "texture", "Texture/Props/Spray/Spray1.png") +
             "," +
             entry("Texture/Props/Spray/Spray2", "texture", "Texture/Props/Spray/Spray2.png"));
  engine::ResourcePack pack;
  ASSERT_TRUE(pack.open(dir_.string()));
  auto own = pack.ownTexture("Texture/Props/Spray/Spray1");
  ASSERT_TRUE(own);
  EXPECT_EQ(own->width(), 2);
  EXPECT_EQ(pack.cachedTextureBytes(), 0u)
      << "a picture decoded for its caller stays out of the cache";
  // Puts Spray2 into the cache first, so that ownTexture has a cached picture it could wrongly
  // share.
  auto cached = pack.texture("Texture/Props/Spray/Spray2");
  ASSERT_TRUE(cached);
  auto copy = pack.ownTexture("Texture/Props/Spray/Spray2");
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->data(), cached->data()) << "a copy, not the cached picture";
  EXPECT_EQ(copy->get(1, 1).r, 9);
  // The total equals one picture, so neither the owned Spray1 nor the copy of Spray2 was counted.
  EXPECT_EQ(pack.cachedTextureBytes(), cached->byteSize());
  EXPECT_FALSE(pack.ownTexture("Texture/never"));
}

TEST_F(ResourcePackTest, MissingThingsAreLoggedAndGiveNothing) {
  // The entry exists but its file was never written, while Texture/never below has no entry at
  // all.
  writeIndex(entry("Texture/gone", "texture", "gone.png"));
  engine::ResourcePack pack;
  ASSERT_TRUE(pack.open(dir_.string()));
  engine::LogCapture log;
  EXPECT_FALSE(pack.texture("Texture/gone"));
  EXPECT_FALSE(pack.texture("Texture/never"));
  EXPECT_FALSE(pack.mesh("Texture/gone"));
  EXPECT_TRUE(log.contains("no texture Texture/never"));
}

TEST_F(ResourcePackTest, RefusesIndexEntriesThatLeaveThePack) {
  // Three ways out of the folder: a parent step, an absolute path, and a path that starts inside,
  // where x/../../y reduces to ../y. The good entry d shows that refusing the others neither fails
  // open nor drops the rest.
  writeIndex(entry("a", "text", "../outside.txt") + "," + entry("b", "text", "/etc/passwd") + "," +
             entry("c", "text", "x/../../y") + "," + entry("d", "text", "note.txt"));
  engine::ResourcePack pack;
  ASSERT_TRUE(pack.open(dir_.string()));
  EXPECT_FALSE(pack.find("a", engine::ResourceKind::Text));
  EXPECT_FALSE(pack.find("b", engine::ResourceKind::Text));
  EXPECT_FALSE(pack.find("c", engine::ResourceKind::Text));
  EXPECT_TRUE(pack.find("d", engine::ResourceKind::Text));
}

TEST_F(ResourcePackTest, BrokenIndexIsRefused) {
  std::ofstream(dir_ / "index.json") << "{not json";
  engine::ResourcePack pack;
  EXPECT_FALSE(pack.open(dir_.string()));
  EXPECT_FALSE(pack.isOpen());
}
