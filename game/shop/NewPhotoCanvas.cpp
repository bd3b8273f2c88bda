/*
 * Builds the photo album: it sorts the pictures of GameController's table, adds enough book pages
 * and fills one slot per photo. A picture without a texture is decoded by its slot through
 * PhotoController once the slot comes near the visible area, and released when it leaves. A tap on
 * a slot broadcasts ShowPhotoDetail, which the canvas answers by opening the full-size view.
 * Sprites point at images without owning them, so the slot and the open view each hold a shared
 * pointer for as long as they display a decoded photo.
 */
#include "game/shop/NewPhotoCanvas.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/UIController.h"
#include "game/paint/PhotoController.h"
#include "game/shop/PhotoShare.h"
#include "game/shop/ShopSound.h"

namespace game {
namespace {

// The photo number: the digits between the first and the second '.' ("LV.7", "LV.7.png").
std::optional<int32_t> photoNumber(const std::string& name) {
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return std::nullopt;
  const size_t end = name.find('.', dot + 1);
  // For "LV.12.png" the dots are at 2 and 5, so two characters are taken from position 3, giving
  // "12". Without a second dot the rest of the name is used.
  const std::string digits = name.substr(dot + 1, end == std::string::npos ? end : end - dot - 1);
  // Nine digits are the limit because 999999999 still fits an int32_t, so stoi below cannot
  // overflow.
  if (digits.empty() || digits.size() > 9 ||
      !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoi(digits);
}

}  // namespace

void NewPhotoUI::Fill(const std::string& name, const engine::Sprite& picture) {
  name_ = name;
  // This must be set before show, which reads it to choose between a clear and an opaque image.
  onDemand_ = picture.texture == nullptr;
  show(picture);
  if (img) img->preserveAspect = true;
  if (shadow) shadow->SetActive(true);
  if (shareButton) shareButton->gameObject().SetActive(true);
  // The listener reads picture_ at the time of the tap, so it sends what the slot holds then, not
  // what Fill was given. Each call to Fill adds a listener, so a slot is to be filled once.
  if (clickButton)
    clickButton->onClick.addListener(
        [this] {
          playShopSound(SoundEnum::Click);
          EventCenter::Broadcast(EventType::ShowPhotoDetail, picture_);
        },
        life());
}

void NewPhotoUI::show(const engine::Sprite& picture) {
  picture_ = picture;
  if (!img) return;
  img->sprite = picture;
  // Clear while the photo waits to be decoded, not a blank white card.
  img->color.a = picture.texture || !onDemand_ ? 1.0f : 0.0f;
}

void NewPhotoUI::lateUpdate() {
  if (!onDemand_) return;
  // A photo is loaded on the change to wanted and dropped on the change back; in between, held_
  // keeps this from decoding it again each frame.
  const bool wanted = nearScreen();
  if (wanted && !held_) {
    held_ = PhotoController::Instance()->Load(name_);
    if (held_) show(engine::Sprite::whole(*held_));
    onDemand_ = held_ != nullptr;  // a file that no longer decodes is not read every frame
  } else if (!wanted && held_) {
    held_.reset();
    // The sprite must lose its texture together with held_, or it would keep pointing at an image
    // that may be freed. The rectangle is kept.
    show({nullptr, picture_.rect});
  }
}

bool NewPhotoUI::nearScreen() const {
  const engine::RectTransform* own = GetComponent<engine::RectTransform>();
  if (!own) return true;
  engine::UiRect area = own->screenRect();
  // The area grows by one slot size on each side: a slot of 200 by 200 at (0, 500) is tested as
  // (-200, 300) to (400, 900). It has to overlap every active mask above it, and with no mask it
  // counts as near.
  area.min -= area.size;
  area.size *= 3.0f;
  for (const engine::RectTransform* up = own->parentRect(); up; up = up->parentRect())
    if (const auto* mask = up->GetComponent<engine::RectMask>(); mask && mask->isActiveAndEnabled())
      if (!area.overlaps(up->screenRect())) return false;
  return true;
}

void PhotoDetailCanvas::start() {
  if (offButton)
    offButton->onClick.addListener(
        [this] {
          playShopSound(SoundEnum::Click);
          world().Destroy(&gameObject());
        },
        life());
}

void PhotoDetailCanvas::SetImg(const engine::Sprite& sprite) {
  if (!img) return;
  img->sprite = sprite;
  img->preserveAspect = true;
}

std::vector<NewPhotoCanvas::Entry> NewPhotoCanvas::AlbumOrder(
    const std::vector<std::string>& names) {
  std::vector<Entry> out;
  for (const std::string& name : names) {
    if (name.find("LV") == std::string::npos) continue;
    if (auto number = photoNumber(name))
      out.push_back({name, *number});
    else
      engine::logWarn("NewPhotoCanvas: \"{}\" has no photo number; not shown", name);
  }
  // Sorting by number puts LV.12 before LV.7, which sorting by name would not. Equal numbers keep
  // their incoming order.
  std::ranges::stable_sort(out, std::greater{}, &Entry::number);
  return out;
}

int NewPhotoCanvas::PagesToAdd(int pictures, int headSlots, int slotsPerPage) {
  int pages = pictures < 12 ? 4 : pictures / 3;
  // The book must hold every picture, whatever the content's slot counts.
  if (slotsPerPage > 0)
    pages = std::max(pages, (pictures - headSlots + slotsPerPage - 1) / slotsPerPage);
  return pages;
}

void NewPhotoCanvas::start() {
  if (offButton)
    offButton->onClick.addListener(
        [] {
          playShopSound(SoundEnum::Click);
          UIController::Instance()->OffPages(PagesEnum::NewPhotoCanvas);
        },
        life());
  const auto& table = GameController::Instance()->SpritesDay;
  std::vector<std::string> names;
  for (const auto& [name, sprite] : table) names.push_back(name);
  const std::vector<Entry> album = AlbumOrder(names);

  photoImgs.clear();
  if (headPhotoBack) photoImgs = headPhotoBack->imgs;
  const int count = static_cast<int>(album.size());
  const int headSlots = static_cast<int>(photoImgs.size());
  // The slots per page are not known yet, so 0 gives the basic count. It is at least 4, so the
  // loop runs and can correct it from the first page.
  int pages = PagesToAdd(count, headSlots, 0);
  for (int i = 0; i < pages && !photoBackTemplate.empty(); ++i) {
    engine::GameObject* page = world().Instantiate(
        photoBackTemplate, pageParent ? &pageParent->transform() : &transform());
    auto* back = page ? page->GetComponent<PhotoBack>() : nullptr;
    if (!back) break;
    photoBacks.emplace_back(back);
    // Slots are appended in page order after the head page's, and the album is filled by index, so
    // the newest photo comes first.
    photoImgs.insert(photoImgs.end(), back->imgs.begin(), back->imgs.end());
    // The first page tells how many slots a page has.
    if (i == 0) pages = PagesToAdd(count, headSlots, static_cast<int>(back->imgs.size()));
  }
  if (photoImgs.size() < album.size())
    engine::logError("NewPhotoCanvas: {} slots for {} photos", photoImgs.size(), album.size());
  for (size_t i = 0; i < album.size() && i < photoImgs.size(); ++i) {
    NewPhotoUI* slot = photoImgs[i].get();
    if (!slot) continue;
    slot->Fill(album[i].name, table.at(album[i].name));
    if (slot->shareButton)
      slot->shareButton->onClick.addListener([this, name = album[i].name] { Share(name); },
                                             slot->life());
  }
  // The slots find where they are at their first look, not all at the top of an unplaced book.
  engine::rebuildLayouts(world());
  EventCenter::AddListener(
      EventType::ShowPhotoDetail, life(),
      CallBack<engine::Sprite>([this](const engine::Sprite& picture) { ShowDetail(picture); }));
}

void NewPhotoCanvas::ShowDetail(const engine::Sprite& picture) {
  if (detail_) world().Destroy(detail_.get());
  detail_ = detailTemplate.empty() ? nullptr : world().Instantiate(detailTemplate, &transform());
  auto* view = detail_ ? detail_->GetComponent<PhotoDetailCanvas>() : nullptr;
  if (!view) {
    engine::logError("NewPhotoCanvas: no full-size view {} to show the photo in", detailTemplate);
    return;
  }
  view->SetImg(picture);
  // The event carries only a sprite, so the owner of its image is found by comparing texture
  // pointers. Sharing that ownership keeps the photo alive in the large view after its slot
  // scrolls away.
  auto shown = std::ranges::find_if(photoImgs, [&](const engine::Ref<NewPhotoUI>& slot) {
    return slot && slot->held() && slot->held().get() == picture.texture;
  });
  detailPicture_ = shown == photoImgs.end() ? nullptr : (*shown)->held();
}

void NewPhotoCanvas::Share(const std::string& name) {
  playShopSound(SoundEnum::Click);
  const auto& table = GameController::Instance()->SpritesDay;
  auto it = table.find(name);
  // Declared out here so that a photo decoded just for sharing lives until PhotoShare::share
  // returns.
  std::shared_ptr<const engine::Image> loaded;
  const engine::Image* picture = it == table.end() ? nullptr : it->second.texture;
  if (it != table.end() && !picture && (loaded = PhotoController::Instance()->Load(name)))
    picture = loaded.get();
  if (!picture) {
    engine::logError("NewPhotoCanvas: no picture {} to share", name);
    return;
  }
  PhotoShare::share(*picture, name);
}

}  // namespace game
