/*
 * Keeps a relief surface in step with the paint stamps: each stamp copies a region of either the
 * plain picture or a special one. InitNormal must run first, as it lays down the plain relief,
 * takes the base snapshot and fills the tile flags. TestNormal then consults those flags to skip
 * needless plain copies, while CopyRenderTexture and SetRenderTexture push and pop snapshots for
 * undo. isFist is true while no case effect is running.
 */
#include "game/paint/NormalTest.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace game {

using engine::Color32;
using engine::Image;
using engine::PixelRect;

namespace {

constexpr int kTile = TileSnapshots::kTile;

using Tiles = TileSnapshots;

}  // namespace

std::string trialColorKey(int colorId) {
  return fmt::format("IsOnePlayer{}", colorId);
}

bool isTrialColor(int colorId) {
  return colorId >= ReadInfo::kFirstTrialSpray && colorId < ReadInfo::kFirstFreeSpray;
}

NormalTest::NormalTest(Image* targetRT, ReliefPictures pictures, const PaintColorMap* catalogue,
                       engine::PreferenceStore* prefs, Hooks hooks)
    : targetRT_(targetRT),
      pictures_(std::move(pictures)),
      catalogue_(catalogue),
      prefs_(prefs),
      hooks_(std::move(hooks)) {
  if (!targetRT_ || !pictures_.originalTexture) {
    engine::logError("relief layer has no {}; relief stamps are skipped",
                     targetRT_ ? "plain relief picture" : "surface");
  }
}

void NormalTest::InitNormal() {
  if (!targetRT_) return;
  if (pictures_.originalTexture) copyOver(*pictures_.originalTexture, *targetRT_);
  // The snapshot is taken after the plain copy, so the base layer already holds the plain relief.
  layers_.Reset(*targetRT_);
  findPlainTiles();
}

void NormalTest::findPlainTiles() {
  plainTiles_.clear();
  const Image* plain = pictures_.originalTexture;
  if (!targetRT_ || !plain || plain->width() != targetRT_->width() ||
      plain->height() != targetRT_->height()) {
    return;
  }
  const Color32* px = plain->data();
  // One texel that is not fully opaque leaves the flags empty, and with empty flags no plain stamp
  // is skipped.
  if (!std::all_of(px, px + static_cast<size_t>(plain->width()) * plain->height(),
                   [](Color32 c) { return c.a == 255; })) {
    return;
  }
  int w = targetRT_->width(), h = targetRT_->height();
  size_t n = static_cast<size_t>(Tiles::tilesAcross(w)) * Tiles::tilesAcross(h);
  plainTiles_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    plainTiles_[i] = Tiles::sameTexels(*targetRT_, *plain, Tiles::tileRect(i, w, h)) ? 1 : 0;
  }
}

// True only when every tile the rectangle touches is flagged. The rectangle must already be
// clipped to the surface, since its coordinates index the flags directly.
bool NormalTest::allPlain(const PixelRect& r) const {
  if (plainTiles_.empty() || r.empty()) return false;
  int across = Tiles::tilesAcross(targetRT_->width());
  // The last texel is at r.y + r.h - 1, so a rectangle ending exactly on a tile border does not
  // include the next tile. With 4 tiles across, tile (2, 1) is entry 6.
  for (int ty = r.y / kTile; ty <= (r.y + r.h - 1) / kTile; ++ty) {
    for (int tx = r.x / kTile; tx <= (r.x + r.w - 1) / kTile; ++tx) {
      if (!plainTiles_[static_cast<size_t>(ty) * across + tx]) return false;
    }
  }
  return true;
}

// Flags are only cleared here, and a later plain stamp does not set them again; findPlainTiles
// does. A flag wrongly at 0 costs one extra copy, but one wrongly at 1 would leave special relief
// standing.
void NormalTest::markNotPlain(const PixelRect& r) {
  if (plainTiles_.empty() || r.empty()) return;
  int across = Tiles::tilesAcross(targetRT_->width());
  for (int ty = r.y / kTile; ty <= (r.y + r.h - 1) / kTile; ++ty) {
    for (int tx = r.x / kTile; tx <= (r.x + r.w - 1) / kTile; ++tx) {
      plainTiles_[static_cast<size_t>(ty) * across + tx] = 0;
    }
  }
}

// Takes the middle 80% of the stamp and shifts it to fit the target. A stamp at left 100 of width
// 50 gives width 40 from 105; on a target 120 wide, left is pulled back to 80. If the region is
// larger than the target, it starts at 0 and clipTo cuts it.
PixelRect regionCopyBounds(const StampRect& rect, int width, int height) {
  float w = rect.width * 0.8f, h = rect.height * 0.8f;
  float left = std::max(0.0f, std::min(rect.left + 0.1f * rect.width, width - w));
  float top = std::max(0.0f, std::min(rect.top + 0.1f * rect.height, height - h));
  double x0 = std::trunc(left), y0 = std::trunc(top), rw = std::trunc(w), rh = std::trunc(h);
  // Bounds the values before the casts to int, where overflow would be undefined. The negated test
  // also rejects NaN sizes, because comparing NaN gives false.
  if (!(std::fabs(x0) + rw < 2e9 && std::fabs(y0) + rh < 2e9)) return {};
  return engine::clipTo(
      {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(rw), static_cast<int>(rh)},
      width, height);
}

void NormalTest::TestNormal(const StampRect& stampRect, int colorId) {
  const Image* source = pictures_.originalTexture;
  bool special = false;
  Rgba effectColor{1.0f};
  const PaintColorRef* entry = catalogue_ ? catalogue_->find(colorId) : nullptr;
  if (entry && *entry) {
    const PaintColor& c = **entry;
    const Image* byId[] = {pictures_.poisonTexture, pictures_.pooTexture, pictures_.asphaltTexture};
    if (c.specialId >= 0 && c.specialId <= 2) {
      source = byId[c.specialId];
      special = true;
      effectColor = c.specialId == 2 ? Rgba(1.0f) : c.OriginColor;
    }
  }
  // The preference goes from 0 to 1 on the first stamp, so deleteNew is not called again for this
  // colour while the stored value stays.
  if (isTrialColor(colorId) && prefs_ && prefs_->getInt(trialColorKey(colorId), 0) == 0) {
    prefs_->setInt(trialColorKey(colorId), 1);
    if (hooks_.deleteNew) hooks_.deleteNew(colorId);
  }
  // Only the first special stamp starts the effect. Its colour is remembered, because
  // SetRenderTexture ends the effect only for that same id.
  if (special && isFist) {
    isFist = false;
    originalColorId = colorId;
    if (hooks_.createCaseEffect) hooks_.createCaseEffect(effectColor);
  }
  if (!source || !targetRT_) {
    engine::logWarn("relief stamp of colour {} skipped: picture missing", colorId);
    return;
  }
  PixelRect bounds = regionCopyBounds(stampRect, targetRT_->width(), targetRT_->height());
  if (source == pictures_.originalTexture) {
    if (allPlain(bounds)) return;
  } else {
    // The flags are cleared for the special relief, so a later plain stamp here really copies and
    // restores it.
    markNotPlain(bounds);
  }
  regionCopy(*source, *targetRT_, stampRect);
}

PixelRect NormalTest::DefaultPattern(const StampRect& stampRect, Image& drawRT, int colorId) {
  // Colour 13 gives picture 0 and 15 gives 2, and 26 wraps to 0 again. A negative id leaves a
  // negative or zero remainder, hence the lower bound check.
  int index = colorId % kPatternSpecialId;
  if (index < 0 || index >= static_cast<int>(pictures_.defaultTextures.size()) ||
      !pictures_.defaultTextures[index]) {
    engine::logWarn("pattern stamp of colour {} skipped: no pattern picture {} (of {})", colorId,
                    index, pictures_.defaultTextures.size());
    return {};
  }
  return regionCopy(*pictures_.defaultTextures[index], drawRT, stampRect);
}

void NormalTest::CopyRenderTexture() {
  if (targetRT_) layers_.Push(*targetRT_);
}

void NormalTest::SetRenderTexture(int curId) {
  // The restored snapshot changes the texels, so the flags are recomputed from the picture.
  if (targetRT_ && layers_.PopInto(*targetRT_)) findPlainTiles();
  // Only an effect that is running can end; otherwise an undo of a plain colour would announce
  // the end of an effect nobody started.
  if (!isFist && curId == originalColorId) {
    isFist = true;
    if (hooks_.destroyCaseEffect) hooks_.destroyCaseEffect();
  }
}

}  // namespace game
