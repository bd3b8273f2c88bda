#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Settings.h"
#include "game/shop/NewPhotoCanvas.h"
#include "game/shop/PhotoShare.h"
#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

TEST(Album, NewestFirstAndNamesWithoutAPhotoNumberSkipped) {
  const auto order = NewPhotoCanvas::AlbumOrder(
      {"LV.10", "LV.2.png", "LV.9", "Sticker.3", "LV", "LV.x.png", "LV.7.jpg", "LV.99999999999"});
  std::vector<std::string> names;
  for (const auto& e : order) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"LV.10", "LV.9", "LV.7.jpg", "LV.2.png"}));
}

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
    if (c.perPage > 0) {
      EXPECT_GE(c.head + pages * c.perPage, c.pictures) << c.pictures;
    }
  }
}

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

class AlbumPage : public testing::ShopWorld {
 protected:
  void TearDown() override {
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
      ui->shareButton->gameObject().SetActive(false);
      head->imgs.emplace_back(ui);
    }
    page->headPhotoBack = head;
    frames(1);
    return page;
  }
  fs::path shareDir_ = fs::temp_directory_path() / ("casecraft-share-" + std::to_string(getpid()));
};

TEST_F(AlbumPage, FillsSlotsNewestFirstAndSharesACopy) {
  engine::Image older(4, 4, {10, 0, 0, 255}), newer(4, 4, {20, 0, 0, 255});
  game->SpritesDay["LV.1.png"] = engine::Sprite::whole(older);
  game->SpritesDay["LV.12"] = engine::Sprite::whole(newer);
  game->SpritesDay["Sticker"] = engine::Sprite::whole(older);
  NewPhotoCanvas* page = album(3);
  ASSERT_EQ(page->photoImgs.size(), 3u);
  EXPECT_EQ(page->photoImgs[0]->pictureName(), "LV.12");
  EXPECT_EQ(page->photoImgs[1]->pictureName(), "LV.1.png");
  EXPECT_FALSE(page->photoImgs[2]->filled());
  EXPECT_TRUE(page->photoImgs[0]->shareButton->gameObject().activeSelf());
  EXPECT_FALSE(page->photoImgs[2]->shareButton->gameObject().activeSelf());

  engine::settings().loadFlags({{PhotoShare::kSetting, shareDir_.string()}});
  page->photoImgs[0]->shareButton->onClick.invoke();
  const auto copy = engine::loadImage((shareDir_ / "LV.12.png").string());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->get(0, 0).r, 20);
  engine::settings().loadFlags({{PhotoShare::kSetting, ""}});
}

}  // namespace
}  // namespace game
