#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace game {

// One picture slot of the album: transparent until filled; the share button and the shadow show
// only on a filled slot, and only a filled slot can be tapped. An album photo is decoded while the
// slot is on screen (or near it) and let go when it scrolls away or the page goes.
class NewPhotoUI : public engine::Component {
 public:
  engine::Ref<engine::UiImage> img;         // editor
  engine::Ref<engine::Button> clickButton;  // editor
  engine::Ref<engine::Button> shareButton;  // editor
  engine::Ref<engine::GameObject> shadow;   // editor

  // A picture without a texture is an album photo decoded when the slot shows.
  void Fill(const std::string& name, const engine::Sprite& picture);
  bool filled() const { return !name_.empty(); }
  const std::string& pictureName() const { return name_; }
  const engine::Sprite& picture() const { return picture_; }
  const std::shared_ptr<const engine::Image>& held() const { return held_; }

  void lateUpdate() override;
  // Within the masks above it, with a slot's size to spare so a scroll finds it decoded.
  bool nearScreen() const;

 private:
  void show(const engine::Sprite& picture);

  std::string name_;
  engine::Sprite picture_;
  bool onDemand_ = false;
  std::shared_ptr<const engine::Image> held_;
};

// One page of the album book.
class PhotoBack : public engine::Component {
 public:
  std::vector<engine::Ref<NewPhotoUI>> imgs;  // editor: slots in order
};

// The full-size view of one picture.
class PhotoDetailCanvas : public engine::Component {
 public:
  engine::Ref<engine::UiImage> img;       // editor
  engine::Ref<engine::Button> offButton;  // editor

  void start() override;
  void SetImg(const engine::Sprite& sprite);
};

// The album page (5): every saved photo, newest first, in a book of pages; a tap shows one large,
// share writes a copy for the player.
class NewPhotoCanvas : public engine::Component {
 public:
  engine::Ref<engine::Button> offButton;       // editor
  std::string photoBackTemplate;               // editor: one book page (PhotoBack)
  engine::Ref<engine::GameObject> pageParent;  // editor: where pages go
  engine::Ref<PhotoBack> headPhotoBack;        // editor: the first page
  std::string detailTemplate;                  // editor: the full-size view
  std::vector<engine::Ref<PhotoBack>> photoBacks;
  std::vector<engine::Ref<NewPhotoUI>> photoImgs;

  struct Entry {
    std::string name;
    int32_t number = 0;
  };
  // The album's pictures of a table: names holding "LV" with a photo number, newest first; the
  // rest are skipped (logged).
  static std::vector<Entry> AlbumOrder(const std::vector<std::string>& names);
  // Pages to add for n pictures: 4 below 12, else n / 3, and as many more as the slots need.
  static int PagesToAdd(int pictures, int headSlots, int slotsPerPage);

  void start() override;
  void ShowDetail(const engine::Sprite& picture);
  void Share(const std::string& name);
  engine::GameObject* detail() const { return detail_.get(); }

 private:
  engine::Ref<engine::GameObject> detail_;
  std::shared_ptr<const engine::Image> detailPicture_;  // the full-size view's, while it shows
};

}  // namespace game
