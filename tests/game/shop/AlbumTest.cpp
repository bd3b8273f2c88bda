/*
 * Checks the photo album in two layers. The helpers for picture order, page count and share file
 * names are called directly with tables of cases, while the page itself runs in a small scene that
 * the fixtures build. AlbumPage wires up a page with a chosen number of slots and runs one frame,
 * after which the filled slots can be read. AlbumOnDisk derives from it, writes numbered PNG files
 * and starts a new world over them, so that decoding and releasing by scroll position can be
 * observed.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"
#include "game/paint/PhotoController.h"
#include "game/shop/NewPhotoCanvas.h"
#include "game/shop/PhotoShare.h"
#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The order is by number and not by text, since as strings "LV.9" would come before "LV.10" in a
// descending list. An extension after the number is allowed. The last name has a number too large
// for 32 bits and is left out, not wrapped into some other place.
TEST(Album, NewestFirstAndNamesWithoutAPhotoNumberSkipped) {
  const auto order = NewPhotoCanvas::AlbumOrder(
      {"LV.10", "LV.2.png", "LV.9", "Sticker.3", "LV", "LV.x.png", "LV.7.jpg", "LV.99999999999"});
  std::vector<std::string> names;
  for (const auto& e : order) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"LV.10", "LV.9", "LV.7.jpg", "LV.2.png"}));
}

// The expected counts are not the bare minimum: 5 and 12 pictures would fit in 1 and 3 added
// pages, yet both get 4. The page size can raise the count, as with 40 pictures, a head of 1 and
// pages of 2, where the other 39 need 20 pages.
TEST(Album, PagesCoverEveryPicture) {
  struct Case {
    int pictures, head, perPage, pages;
  };
  const Case cases[] = {
      {5, 3, 3, 4},   {12, 3, 3, 4},  {13, 3, 3, 4}, {30, 3, 3, 10},
      {30, 1, 3, 10}, {40, 1, 2, 20}, {13, 0, 0, 4},  // an unknown page size keeps the rule
  };
  for (const Case& c : cases) {
    const int pages = NewPhotoCanvas::PagesToAdd(c.pictures, c.head, c.perPage);
    EXPECT_EQ(pages, c.pages) << c.pictures;
    // With a page size of 0 no number of pages could satisfy the coverage check, so that case pins
    // the count alone.
    if (c.perPage > 0) {
      EXPECT_GE(c.head + pages * c.perPage, c.pictures) << c.pictures;
    }
  }
}

// The result keeps the last path component, without leading dots, spaces or semicolons, and ends
// in .png exactly once. A name such as ".." leaves nothing to use and yields no file name.
TEST(Album, ShareFileNamesStayInsideTheShareFolder) {
  struct Case {
    const char* picture;
    std::optional<std::string> file;
  };
  const Case cases[] = {
      {"LV.7", "LV.7.png"},          {"LV.7.png", "LV.7.png"}, {"../../.bashrc", "bashrc.png"},
      {"/etc/passwd", "passwd.png"}, {"..", std::nullopt},     {"a b;rm -rf", "abrm-rf.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(PhotoShare::fileName(c.picture), c.file) << c.picture;
}

// Adds an album page to the shop world, along with a share folder that is removed after each test.
class AlbumPage : public testing::ShopWorld {
 protected:
  void TearDown() override {
    // Removing a folder that was never created is no error, so tests that share nothing can use
    // the same teardown.
    fs::remove_all(shareDir_);
    ShopWorld::TearDown();
  }
  // Slots of a page like the content's, given to the album as its head page.
  NewPhotoCanvas* album(int slots) {
    engine::GameObject* root = element("NewPhotoCanvas", *canvas);
    auto* page = root->AddComponent<NewPhotoCanvas>();
    auto* head = element("Head", *root)->AddComponent<PhotoBack>();
    for (int i = 0; i < slots; ++i) {
      engine::GameObject* o = element("Slot", head->gameObject());
      auto* ui = o->AddComponent<NewPhotoUI>();
      ui->img = o->AddComponent<engine::UiImage>();
      ui->clickButton = o->AddComponent<engine::Button>();
      ui->shareButton = element("Share", *o)->AddComponent<engine::Button>();
      // Starts hidden, so that an active button later proves the page switched it on for a filled
      // slot.
      ui->shareButton->gameObject().SetActive(false);
      head->imgs.emplace_back(ui);
    }
    // Has to be assigned before the frame runs, because the tests read photoImgs as soon as this
    // method returns.
    page->headPhotoBack = head;
    frames(1);
    return page;
  }
  // The process id keeps test processes that run at the same time out of each other's folder.
  fs::path shareDir_ = fs::temp_directory_path() / ("casecraft-share-" + std::to_string(getpid()));
};

TEST_F(AlbumPage, FillsSlotsNewestFirstAndSharesACopy) {
  // The red channel tells the two pictures apart: 10 for the older, 20 for the newer.
  engine::Image older(4, 4, {10, 0, 0, 255}), newer(4, 4, {20, 0, 0, 255});
  game->SpritesDay["LV.1.png"] = engine::Sprite::whole(older);
  game->SpritesDay["LV.12"] = engine::Sprite::whole(newer);
  game->SpritesDay["Sticker"] = engine::Sprite::whole(older);
  // Three slots for three sprites, but "Sticker" is no photo, so the third slot must stay empty
  // with its share button hidden.
  NewPhotoCanvas* page = album(3);
  ASSERT_EQ(page->photoImgs.size(), 3u);
  EXPECT_EQ(page->photoImgs[0]->pictureName(), "LV.12");
  EXPECT_EQ(page->photoImgs[1]->pictureName(), "LV.1.png");
  EXPECT_FALSE(page->photoImgs[2]->filled());
  EXPECT_TRUE(page->photoImgs[0]->shareButton->gameObject().activeSelf());
  EXPECT_FALSE(page->photoImgs[2]->shareButton->gameObject().activeSelf());

  // Loaded after the page has started, so the press below has to look the setting up at that
  // moment.
  engine::settings().loadFlags({{PhotoShare::kSetting, shareDir_.string()}});
  page->photoImgs[0]->shareButton->onClick.invoke();
  // The picture is named "LV.12" without an extension, and its copy gains one. Reading it back and
  // finding red 20 shows that the right pixels were written.
  const auto copy = engine::loadImage((shareDir_ / "LV.12.png").string());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->get(0, 0).r, 20);
  engine::settings().loadFlags({{PhotoShare::kSetting, ""}});
}

// Photos on disk as a new process finds them, and an album of ten slots in a column under a
// masked view that shows about one.
class AlbumOnDisk : public AlbumPage {
 protected:
  static constexpr int kPhotos = 10;
  static constexpr float kStep = 150.0f;

  // The order matters: the paths are installed before the photo folder is asked for, and the files
  // exist before the new world's game is initialised.
  void SetUp() override {
    AlbumPage::SetUp();
    engine::installPaths(engine::Paths::resolve(dataDir_.string()));
    fs::create_directories(PhotoController::folder());
    // The photo number is stored as the red value. As slots run newest first, slot i shows photo
    // 10 - i: red 10 in slot 0, 6 in slot 4 and 1 in slot 9.
    for (int i = 1; i <= kPhotos; ++i)
      ASSERT_TRUE(
          engine::savePng(engine::Image(8, 10, {uint8_t(i), 0, 0, 255}),
                          (PhotoController::folder() / fmt::format("LV.{}.png", i)).string()));
    // The old world goes before the new one is made. The controllers and the canvas are fetched
    // again afterwards, as those of the base fixture belonged to the old world.
    world.reset();
    world = std::make_unique<engine::World>();
    photos = PhotoController::Instance();
    game = GameController::Instance();
    game->InitGame();
    newCanvas();
  }
  void TearDown() override {
    AlbumPage::TearDown();
    engine::installPaths(engine::Paths::resolve());
    fs::remove_all(dataDir_);
  }
  // Builds the slots without click or share buttons, so the page must cope with slots that carry
  // just a picture.
  NewPhotoCanvas* column() {
    engine::GameObject* root = element("NewPhotoCanvas", *canvas);
    auto* page = root->AddComponent<NewPhotoCanvas>();
    engine::GameObject* view = element("Viewport", *root);
    view->AddComponent<engine::RectMask>();
    content = element("Content", *view);
    auto* head = content->AddComponent<PhotoBack>();
    for (int i = 0; i < kPhotos; ++i) {
      engine::GameObject* o = element("Slot", *content);
      // Slots run downwards from y = 0, so slot 4 sits at -600 and slot 9 at -1350.
      o->GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, -kStep * i};
      auto* ui = o->AddComponent<NewPhotoUI>();
      ui->img = o->AddComponent<engine::UiImage>();
      head->imgs.emplace_back(ui);
    }
    page->headPhotoBack = head;
    frames(1);
    return page;
  }
  // Lists the indices of slots that hold a picture, in ascending order, so it compares directly
  // with a literal list.
  static std::vector<int> shownSlots(const NewPhotoCanvas& page) {
    std::vector<int> out;
    for (size_t i = 0; i < page.photoImgs.size(); ++i)
      if (page.photoImgs[i]->held()) out.push_back(static_cast<int>(i));
    return out;
  }

  fs::path dataDir_ = fs::temp_directory_path() / ("casecraft-album-" + std::to_string(getpid()));
  PhotoController* photos = nullptr;
  engine::GameObject* content = nullptr;
};

TEST_F(AlbumOnDisk, SlotsDecodeTheirPhotosOnlyNearTheViewAndTheClosedPageLetsGo) {
  // Initialising the game has found the photos by now but must not have decoded one.
  EXPECT_EQ(photos->decodedCount(), 0u);
  NewPhotoCanvas* page = column();
  EXPECT_EQ(shownSlots(*page), (std::vector<int>{0, 1}));
  EXPECT_EQ(page->photoImgs[0]->img->sprite.texture->get(0, 0).r, kPhotos);  // the newest
  EXPECT_EQ(page->photoImgs[5]->img->sprite.texture, nullptr);
  EXPECT_EQ(photos->decodedCount(), 2u);

  // Moving the content up by 600 puts slot 4 where slot 0 was. It now has neighbours on both
  // sides, hence three held slots, where the top of the list had two.
  content->GetComponent<engine::RectTransform>()->anchoredPosition.y = 4 * kStep;  // scrolled
  frames(1);
  EXPECT_EQ(shownSlots(*page), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(page->photoImgs[4]->img->sprite.texture->get(0, 0).r, kPhotos - 4);
  EXPECT_EQ(page->photoImgs[0]->img->sprite.texture, nullptr);

  engine::settings().loadFlags({{PhotoShare::kSetting, shareDir_.string()}});
  page->Share(page->photoImgs[9]->pictureName());  // off screen: decoded for the share alone
  engine::settings().loadFlags({{PhotoShare::kSetting, ""}});
  const auto copy = engine::loadImage((shareDir_ / "LV.1.png").string());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->get(0, 0).r, 1);
  world->Destroy(&page->gameObject());
  frames(1);
  // An upper bound and not zero, because the controller may keep a few recent pictures after the
  // page is gone.
  EXPECT_LE(photos->decodedCount(), PhotoController::kRecentPictures);
}

}  // namespace
}  // namespace game
