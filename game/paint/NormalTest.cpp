#include "game/paint/NormalTest.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace game {

using engine::Color32;
using engine::Image;
using engine::PixelRect;

namespace {

constexpr int kTile = TileSnapshots::kTile;

int tilesAcross(int size) {
  return (size + kTile - 1) / kTile;
}

PixelRect tileRect(int index, int width, int height) {
  int across = tilesAcross(width);
  PixelRect r{index % across * kTile, index / across * kTile, kTile, kTile};
  return engine::clipTo(r, width, height);
}

// The tile's texels row-major into out (r.w × r.h of them).
void unpack(const TileSnapshots::Packed& tile, std::vector<Color32>& out) {
  if (tile.runs.empty()) {
    out = tile.texels;
    return;
  }
  size_t n = 0;
  for (uint16_t run : tile.runs) n += run;
  out.resize(n);
  Color32* at = out.data();
  for (size_t i = 0; i < tile.runs.size(); ++i) at = std::fill_n(at, tile.runs[i], tile.texels[i]);
}

TileSnapshots::Packed pack(const Image& surface, const PixelRect& r) {
  TileSnapshots::Packed p;
  for (int j = 0; j < r.h; ++j) {
    const Color32* row = surface.row(r.y + j) + r.x;
    for (int i = 0; i < r.w; ++i) {
      if (!p.runs.empty() && p.texels.back() == row[i]) {
        ++p.runs.back();
      } else {
        p.texels.push_back(row[i]);
        p.runs.push_back(1);
      }
    }
  }
  const size_t raw = static_cast<size_t>(r.w) * r.h;
  if (p.bytes() >= raw * sizeof(Color32)) {
    p.runs.clear();
    p.texels.clear();
    for (int j = 0; j < r.h; ++j) {
      const Color32* row = surface.row(r.y + j) + r.x;
      p.texels.insert(p.texels.end(), row, row + r.w);
    }
  }
  p.texels.shrink_to_fit();
  p.runs.shrink_to_fit();
  return p;
}

bool sameTexels(const Image& surface, const PixelRect& r, const std::vector<Color32>& texels) {
  const size_t rowBytes = static_cast<size_t>(r.w) * sizeof(Color32);
  for (int j = 0; j < r.h; ++j) {
    if (std::memcmp(surface.row(r.y + j) + r.x, texels.data() + static_cast<size_t>(j) * r.w,
                    rowBytes) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

TileSnapshots::Snapshot TileSnapshots::capture(const Image& surface, const Snapshot* previous) {
  Snapshot s{surface.width(), surface.height(), {}};
  size_t n = static_cast<size_t>(tilesAcross(s.width)) * tilesAcross(s.height);
  bool shareable = previous && previous->width == s.width && previous->height == s.height;
  s.tiles.reserve(n);
  std::vector<Color32> before;
  for (size_t i = 0; i < n; ++i) {
    PixelRect r = tileRect(static_cast<int>(i), s.width, s.height);
    if (shareable) {
      unpack(*previous->tiles[i], before);
      if (sameTexels(surface, r, before)) {
        s.tiles.push_back(previous->tiles[i]);
        continue;
      }
    }
    s.tiles.push_back(std::make_shared<const Packed>(pack(surface, r)));
  }
  return s;
}

void TileSnapshots::Reset(const Image& surface) {
  list_.clear();
  list_.push_back(capture(surface, nullptr));
}

void TileSnapshots::Push(const Image& surface) {
  list_.push_back(capture(surface, list_.empty() ? nullptr : &list_.back()));
}

bool TileSnapshots::PopInto(Image& surface) {
  if (list_.size() < 2) return false;
  list_.pop_back();
  const Snapshot& s = list_.back();
  if (surface.width() != s.width || surface.height() != s.height) {
    surface = Image(s.width, s.height);
  }
  std::vector<Color32> tile;
  for (size_t i = 0; i < s.tiles.size(); ++i) {
    PixelRect r = tileRect(static_cast<int>(i), s.width, s.height);
    unpack(*s.tiles[i], tile);
    if (sameTexels(surface, r, tile)) continue;
    for (int j = 0; j < r.h; ++j) {
      std::copy_n(tile.data() + static_cast<size_t>(j) * r.w, r.w, surface.row(r.y + j) + r.x);
    }
    surface.markDirty(r);
  }
  return true;
}

size_t TileSnapshots::bytesHeld() const {
  std::unordered_set<const void*> seen;
  size_t bytes = 0;
  for (const Snapshot& s : list_) {
    bytes += s.tiles.capacity() * sizeof(Tile);
    for (const Tile& t : s.tiles) {
      if (seen.insert(t.get()).second) bytes += sizeof(Packed) + t->bytes();
    }
  }
  return bytes;
}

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
  if (!std::all_of(px, px + static_cast<size_t>(plain->width()) * plain->height(),
                   [](Color32 c) { return c.a == 255; })) {
    return;
  }
  int w = targetRT_->width(), h = targetRT_->height();
  size_t n = static_cast<size_t>(tilesAcross(w)) * tilesAcross(h);
  plainTiles_.resize(n);
  std::vector<Color32> tile;
  for (size_t i = 0; i < n; ++i) {
    PixelRect r = tileRect(static_cast<int>(i), w, h);
    tile.resize(static_cast<size_t>(r.w) * r.h);
    for (int j = 0; j < r.h; ++j) {
      std::copy_n(plain->row(r.y + j) + r.x, r.w, tile.data() + static_cast<size_t>(j) * r.w);
    }
    plainTiles_[i] = sameTexels(*targetRT_, r, tile) ? 1 : 0;
  }
}

bool NormalTest::allPlain(const PixelRect& r) const {
  if (plainTiles_.empty() || r.empty()) return false;
  int across = tilesAcross(targetRT_->width());
  for (int ty = r.y / kTile; ty <= (r.y + r.h - 1) / kTile; ++ty) {
    for (int tx = r.x / kTile; tx <= (r.x + r.w - 1) / kTile; ++tx) {
      if (!plainTiles_[static_cast<size_t>(ty) * across + tx]) return false;
    }
  }
  return true;
}

void NormalTest::markNotPlain(const PixelRect& r) {
  if (plainTiles_.empty() || r.empty()) return;
  int across = tilesAcross(targetRT_->width());
  for (int ty = r.y / kTile; ty <= (r.y + r.h - 1) / kTile; ++ty) {
    for (int tx = r.x / kTile; tx <= (r.x + r.w - 1) / kTile; ++tx) {
      plainTiles_[static_cast<size_t>(ty) * across + tx] = 0;
    }
  }
}

PixelRect regionCopyBounds(const StampRect& rect, int width, int height) {
  float w = rect.width * 0.8f, h = rect.height * 0.8f;
  float left = std::max(0.0f, std::min(rect.left + 0.1f * rect.width, width - w));
  float top = std::max(0.0f, std::min(rect.top + 0.1f * rect.height, height - h));
  double x0 = std::trunc(left), y0 = std::trunc(top), rw = std::trunc(w), rh = std::trunc(h);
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
  if (isTrialColor(colorId) && prefs_ && prefs_->getInt(trialColorKey(colorId), 0) == 0) {
    prefs_->setInt(trialColorKey(colorId), 1);
    if (hooks_.deleteNew) hooks_.deleteNew(colorId);
  }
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
    markNotPlain(bounds);
  }
  regionCopy(*source, *targetRT_, stampRect);
}

PixelRect NormalTest::DefaultPattern(const StampRect& stampRect, Image& drawRT, int colorId) {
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
  if (targetRT_ && layers_.PopInto(*targetRT_)) findPlainTiles();
  // Only an effect that is running can end; otherwise an undo of a plain colour would announce
  // the end of an effect nobody started.
  if (!isFist && curId == originalColorId) {
    isFist = true;
    if (hooks_.destroyCaseEffect) hooks_.destroyCaseEffect();
  }
}

}  // namespace game
