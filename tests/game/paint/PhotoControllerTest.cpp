/*
 * Runs the photo album against a throwaway folder and an in-memory preference store, checking what
 * is saved, what a later start reads back and what happens when a file or the folder is bad.
 * SavePhoto hands back a name while its file may still be waiting to be written, so the tests call
 * waitForWrites before they look at the disk or the log. restart() stands for the next launch: it
 * replaces the World, while the folder and the preferences stay as the earlier run left them. The
 * last test cuts real child processes short in mid-write.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/image/ImageCodec.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/World.h"
#include "game/core/GameController.h"
#include "game/core/GameLinks.h"
#include "game/core/QXLocalStorage.h"
#include "game/paint/PhotoController.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class PhotoTest : public ::testing::Test {
 protected:
  // The paths and the preference store go in before restart(), so that the controllers start on
  // the test's folder and settings. The process id in the folder name keeps test processes that
  // run side by side out of each other's photos.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("casecraft-photos-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    engine::installPaths(engine::Paths::resolve(dir_.string()));
    previous_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    gameLinks() = {};
    restart();
  }
  // The world goes first, while the test's paths and preferences are still installed, so its
  // shutdown still works on them. previous_ then gives back the store that SetUp replaced.
  void TearDown() override {
    world_.reset();
    gameLinks() = {};
    engine::installPrefs(std::move(previous_));
    engine::installPaths(engine::Paths::resolve());
    fs::remove_all(dir_);
  }
  // A new process: the album is read again from the folder.
  void restart() {
    // Without this reset the assignment below would build the new World while the old one was
    // still alive. photos_ is fetched again for the same reason: a pointer taken before the
    // restart must not be used after it.
    world_.reset();
    world_ = std::make_unique<engine::World>();
    photos_ = PhotoController::Instance();
    GameController::Instance()->InitGame();
  }
  // The shade sits in the red channel, so reading one texel tells which photo came back.
  static engine::Image picture(uint8_t shade) { return engine::Image(80, 100, {shade, 9, 9, 255}); }

  fs::path dir_;
  std::unique_ptr<engine::World> world_;
  PhotoController* photos_ = nullptr;
  engine::LogCapture log_;

 private:
  std::unique_ptr<engine::PreferenceStore> previous_;
};

TEST_F(PhotoTest, PhotosOfThreeLevelsSurviveARestartAndDecode) {
  for (uint8_t shade : {10, 20, 30}) photos_->SavePhoto(picture(shade));
  photos_->waitForWrites();
  // The stored index is the next number to use: the first photo is LV.1, so three photos take it
  // to 4.
  EXPECT_EQ(QXLocalStorage::getIntItem("photoIndex", 0), 4);
  restart();
  ASSERT_EQ(photos_->textures.size(), 3u);
  EXPECT_EQ(photos_->textures[0].name, "LV.1.png");
  const auto third = photos_->Load(photos_->textures[2].name);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->get(0, 0).r, 30);
  const auto& album = GameController::Instance()->SpritesDay;
  EXPECT_EQ(album.size(), 3u);
  EXPECT_TRUE(album.contains("LV.2.png"));
}

TEST_F(PhotoTest, UnreadableOrOversizedFilesInTheFolderAreSkipped) {
  const fs::path folder = PhotoController::folder();
  fs::create_directories(folder);
  std::ofstream(folder / "LV.1.png") << "not a picture";
  std::ofstream(folder / "notes.txt") << "ignored";
  // One texel too wide but only one high, so it is refused for its size and not for its content.
  engine::savePng(engine::Image(PhotoController::kMaxSide + 1, 1), (folder / "LV.2.png").string());
  // PNG bytes under another extension load by content.
  engine::savePng(picture(40), (folder / "Shot.JPG").string());
  restart();
  ASSERT_EQ(photos_->textures.size(), 1u);
  EXPECT_EQ(photos_->textures[0].name, "Shot.JPG");
  EXPECT_TRUE(log_.contains("Error reading image from path:"));
}

TEST_F(PhotoTest, AnIndexBehindTheFilesNeverWritesOverAPhoto) {
  photos_->SavePhoto(picture(10));
  photos_->waitForWrites();
  QXLocalStorage::setIntItem("photoIndex", 1);  // a lost store
  restart();
  EXPECT_EQ(photos_->SavePhoto(picture(20)), "LV.2");
  photos_->waitForWrites();
  auto first = engine::loadImage((PhotoController::folder() / "LV.1.png").string());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->get(0, 0).r, 10);
}

TEST_F(PhotoTest, AnIndexPastAPhotoNeverWrittenTakesItsNumberAgain) {
  photos_->SavePhoto(picture(10));
  photos_->SavePhoto(picture(20));
  photos_->waitForWrites();
  QXLocalStorage::setIntItem("photoIndex", 4);  // the run ended before LV.3 was written
  restart();
  // Index 4 points past the gap, yet the files end at LV.2, so the number falls back to 3. Two
  // saves then leave the index at 5.
  EXPECT_EQ(photos_->SavePhoto(picture(30)), "LV.3");
  EXPECT_EQ(photos_->SavePhoto(picture(40)), "LV.4");  // this run's pending photo counts
  photos_->waitForWrites();
  EXPECT_EQ(QXLocalStorage::getIntItem("photoIndex", 0), 5);
}

TEST_F(PhotoTest, AnUnwritableFolderIsLoggedAndTheGameGoesOn) {
  std::ofstream(dir_ / "photos") << "a file where the folder should be";
  EXPECT_EQ(photos_->SavePhoto(picture(10)), "LV.1");
  photos_->waitForWrites();
  EXPECT_TRUE(log_.contains("Error saving image"));
  EXPECT_EQ(GameController::Instance()->SpritesDay.size(), 1u);  // shown in this run all the same
}

TEST_F(PhotoTest, APhotoWhoseWriteFailedStaysForTheRun) {
  std::ofstream(dir_ / "photos") << "a file where the folder should be";
  const std::string first = photos_->SavePhoto(picture(10));
  // More saves than the number of recent pictures kept, so the first photo would have been dropped
  // by now had its write succeeded.
  for (size_t i = 0; i < PhotoController::kRecentPictures + 2; ++i) photos_->SavePhoto(picture(20));
  photos_->waitForWrites();
  const auto kept = photos_->Load(first);
  ASSERT_NE(kept, nullptr);  // its only copy
  EXPECT_EQ(kept->get(0, 0).r, 10);
}

TEST_F(PhotoTest, TheAlbumIsDecodedOnlyWhileShownAndStaysBounded) {
  constexpr int kPhotos = 20;
  for (int i = 0; i < kPhotos; ++i) photos_->SavePhoto(picture(static_cast<uint8_t>(i)));
  photos_->waitForWrites();
  EXPECT_LE(photos_->decodedCount(), PhotoController::kRecentPictures);

  restart();
  ASSERT_EQ(photos_->textures.size(), size_t{kPhotos});
  EXPECT_EQ(photos_->decodedCount(), 0u);  // the start reads headers only
  const engine::Sprite& entry = GameController::Instance()->SpritesDay.at("LV.7.png");
  EXPECT_EQ(entry.texture, nullptr);
  EXPECT_EQ(entry.rect.w, 80);
  EXPECT_EQ(entry.rect.h, 100);

  for (int i = 0; i < kPhotos; ++i) {
    const auto shown = photos_->Load(photos_->textures[i].name);
    ASSERT_NE(shown, nullptr);
    // Shade equals position here, which holds only if the album is ordered by number: as text,
    // LV.10 would come before LV.2.
    EXPECT_EQ(shown->get(0, 0).r, i);
    EXPECT_EQ(photos_->Load(photos_->textures[i].name), shown);  // one copy while held
  }
  EXPECT_LE(photos_->decodedCount(), PhotoController::kRecentPictures);
  EXPECT_EQ(photos_->Load("LV.99"), nullptr);
}

TEST_F(PhotoTest, AFileThatNoLongerDecodesIsLoggedAndShowsNothing) {
  photos_->SavePhoto(picture(10));
  photos_->waitForWrites();
  restart();
  const fs::path file = PhotoController::folder() / "LV.1.png";
  const auto whole = engine::readFile(file);
  ASSERT_TRUE(whole);
  // The album was read while the file was whole, so the entry exists and only the decoding can
  // fail. The unnamed stream closes at the end of this statement, so the cut file is in place
  // before Load.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      << whole->substr(0, whole->size() / 2);  // the header stays
  EXPECT_EQ(photos_->Load("LV.1.png"), nullptr);
  EXPECT_TRUE(log_.contains("Error reading image from path:"));
}

// Photos under their final name: a write shows only once it is whole.
size_t photosIn(const fs::path& folder) {
  size_t n = 0;
  std::error_code ec;
  // With an error code, a folder that the child has not made yet counts as empty instead of
  // throwing.
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    n += isPictureFile(e.path());
  return n;
}

TEST_F(PhotoTest, AKillDuringTheWritesLeavesOnlyWholePhotos) {
  const fs::path folder = PhotoController::folder();
  world_.reset();  // the child starts its own writer thread; a forked process has only one
  for (int round = 0; round < 4; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child stays in its loop until the kill, so it never returns into the test framework or
    // runs TearDown on the shared folder.
    if (child == 0) {
      engine::World world;
      // Large, so that encoding and writing last long enough for the kill to land inside them.
      auto big = std::make_shared<engine::Image>(800, 1000);
      for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 800; ++x) big->set(x, y, {uint8_t(x * y), uint8_t(x), uint8_t(y), 255});
      for (int i = 0;; ++i) {
        PhotoController::Instance()->SaveImage(big, folder,
                                               "LV." + std::to_string(round * 1000 + i));
        PhotoController::Instance()->waitForWrites();
      }
    }
    // Cut the writes at another moment each round, once the child has finished a photo (a slow
    // build takes long over the first one).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (photosIn(folder) <= static_cast<size_t>(round) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(10 + 40 * round));
    ::kill(child, SIGKILL);
    // Reaping the child makes sure it is gone before the next round or the restart touches the
    // folder.
    int status = 0;
    ::waitpid(child, &status, 0);
  }
  restart();  // the next start clears what a cut write left
  size_t whole = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    ASSERT_TRUE(isPictureFile(e.path())) << "left behind: " << e.path();
    ++whole;
  }
  EXPECT_GT(whole, 0u);
  EXPECT_EQ(photos_->textures.size(), whole);
  EXPECT_FALSE(log_.contains("Error reading image from path:"));
}

}  // namespace
}  // namespace game
