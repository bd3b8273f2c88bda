#include "game/paint/TileSnapshots.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <unordered_set>

namespace game {

using engine::Color32;
using engine::Image;
using engine::PixelRect;

namespace {

static_assert(std::endian::native == std::endian::little, "packed words are read little-endian");

constexpr int kTile = TileSnapshots::kTile;
constexpr int kChannels = 4;
constexpr size_t kTexels = static_cast<size_t>(kTile) * kTile;
// Differences are packed in groups of this many, at the bit width of the group's largest: eight
// of them fill a 64-bit word at most.
constexpr size_t kGroup = 16;
constexpr uint8_t kConstant = 0, kPacked = 1;  // how a channel of a tile is kept

// A tile's differences, interleaved like its texels, with room for a group written past the end.
using Differences = std::array<uint8_t, kChannels*(kTexels + kGroup)>;

const uint8_t* bytes(const Color32* texels) {
  return reinterpret_cast<const uint8_t*>(texels);
}
uint8_t* bytes(Color32* texels) {
  return reinterpret_cast<uint8_t*>(texels);
}

// Small differences of either sign as small numbers: 0, -1, 1, -2, ... become 0, 1, 2, 3, ...
uint8_t zigzag(uint8_t d) {
  const int s = static_cast<int8_t>(d);
  return static_cast<uint8_t>((s << 1) ^ (s >> 7));
}
uint8_t unzigzag(uint8_t z) {
  return static_cast<uint8_t>((z >> 1) ^ -(z & 1));
}

// A tile predicts each texel from its left neighbour or from the one above, whichever packs the
// tile smaller: a stroke's colour changes along its path, so one of the two follows it. Both keep
// unpacking a plain add per byte. The first row is always predicted from the left, the first
// column from above.
enum class Predictor : uint8_t { left, above };

void differences(const Image& source, const PixelRect& r, Predictor p, uint8_t* d) {
  const int n = kChannels * r.w;
  const uint8_t* up = nullptr;
  for (int y = 0; y < r.h; ++y, d += n) {
    const uint8_t* row = bytes(source.row(r.y + y) + r.x);
    for (int i = 0; i < kChannels; ++i) d[i] = static_cast<uint8_t>(row[i] - (up ? up[i] : 0));
    const uint8_t* from = up && p == Predictor::above ? up + kChannels : row;
    for (int i = kChannels; i < n; ++i) d[i] = static_cast<uint8_t>(row[i] - from[i - kChannels]);
    up = row;
  }
}

void rebuild(const uint8_t* d, Predictor p, Image& target, const PixelRect& r) {
  const int n = kChannels * r.w;
  const uint8_t* up = nullptr;
  for (int y = 0; y < r.h; ++y, d += n) {
    uint8_t* row = bytes(target.row(r.y + y) + r.x);
    for (int i = 0; i < kChannels; ++i) row[i] = static_cast<uint8_t>((up ? up[i] : 0) + d[i]);
    const uint8_t* from = up && p == Predictor::above ? up + kChannels : row;
    for (int i = kChannels; i < n; ++i) row[i] = static_cast<uint8_t>(from[i - kChannels] + d[i]);
    up = row;
  }
}

// Channel c of n texels. A channel whose texels are all equal (alpha, mostly) is its first value;
// any other is its group widths, two to a byte, then each group's values at that width.
uint8_t* packChannel(const uint8_t* d, size_t n, uint8_t* out) {
  uint8_t* const start = out;
  const uint8_t first = d[0];
  *out++ = kPacked;
  const size_t groups = (n + kGroup - 1) / kGroup;
  uint8_t* widths = out;
  std::fill_n(widths, (groups + 1) / 2, 0);
  out += (groups + 1) / 2;
  uint8_t rest = 0;  // any difference but the first
  for (size_t g = 0; g < groups; ++g, d += kChannels * kGroup) {
    uint8_t z[kGroup] = {};
    uint8_t any = 0;
    const size_t count = std::min(kGroup, n - g * kGroup);
    for (size_t j = 0; j < count; ++j) any |= z[j] = zigzag(d[kChannels * j]);
    for (size_t j = g ? 0 : 1; j < count; ++j) rest |= z[j];
    const int b = std::bit_width(any);
    widths[g / 2] |= static_cast<uint8_t>(b << (4 * (g % 2)));
    for (size_t half = 0; half < kGroup; half += 8) {
      uint64_t word = 0;
      for (size_t j = 0; j < 8; ++j) word |= static_cast<uint64_t>(z[half + j]) << (j * b);
      std::memcpy(out, &word, static_cast<size_t>(b));
      out += b;
    }
  }
  if (rest) return out;
  start[0] = kConstant;
  start[1] = first;
  return start + 2;
}

// Writes channel c of n texels (rounded up to a whole group) and returns where the next channel
// starts.
const uint8_t* unpackChannel(const uint8_t* in, size_t n, uint8_t* d) {
  if (*in++ == kConstant) {
    d[0] = *in;
    for (size_t k = 1; k < n; ++k) d[kChannels * k] = 0;
    return in + 1;
  }
  const size_t groups = (n + kGroup - 1) / kGroup;
  const uint8_t* widths = in;
  in += (groups + 1) / 2;
  for (size_t g = 0; g < groups; ++g) {
    const int b = (widths[g / 2] >> (4 * (g % 2))) & 15;
    const uint64_t mask = (uint64_t{1} << b) - 1;
    for (size_t half = 0; half < kGroup; half += 8) {
      uint64_t word = 0;
      std::memcpy(&word, in, static_cast<size_t>(b));
      in += b;
      for (size_t j = 0; j < 8; ++j, d += kChannels) {
        *d = unzigzag(static_cast<uint8_t>((word >> (j * b)) & mask));
      }
    }
  }
  return in;
}

// The most a packed tile takes: its predictor, then per channel its kind, the widths and every
// value at 8 bits.
constexpr size_t kMostPacked = 1 + kChannels * (1 + (kTexels / kGroup + 1) / 2 + kTexels + kGroup);

// Packs with the given predictor after the end of out and returns the new end.
size_t packAs(Predictor p, const Image& source, const PixelRect& r, std::vector<uint8_t>& out) {
  Differences d;
  differences(source, r, p, d.data());
  const size_t start = out.size();
  out.resize(start + kMostPacked);
  uint8_t* at = out.data() + start;
  *at++ = static_cast<uint8_t>(p);
  const size_t n = static_cast<size_t>(r.w) * r.h;
  for (int c = 0; c < kChannels; ++c) at = packChannel(d.data() + c, n, at);
  out.resize(static_cast<size_t>(at - out.data()));
  return out.size();
}

std::shared_ptr<const std::vector<uint8_t>> pack(const Image& source, const PixelRect& r,
                                                 std::vector<uint8_t>& scratch) {
  scratch.clear();
  const size_t left = packAs(Predictor::left, source, r, scratch);
  const size_t above = packAs(Predictor::above, source, r, scratch) - left;
  const uint8_t* from = scratch.data() + (above < left ? left : 0);
  return std::make_shared<const std::vector<uint8_t>>(from, from + std::min(left, above));
}

void unpack(const std::vector<uint8_t>& tile, Image& target, const PixelRect& r) {
  Differences d;
  const size_t n = static_cast<size_t>(r.w) * r.h;
  const uint8_t* in = tile.data();
  const Predictor p = static_cast<Predictor>(*in++);
  for (int c = 0; c < kChannels; ++c) in = unpackChannel(in, n, d.data() + c);
  rebuild(d.data(), p, target, r);
}

void copyTexels(const Image& from, Image& to, const PixelRect& r) {
  for (int y = r.y; y < r.y + r.h; ++y) std::copy_n(from.row(y) + r.x, r.w, to.row(y) + r.x);
}

}  // namespace

PixelRect TileSnapshots::tileRect(size_t index, int width, int height) {
  const size_t across = static_cast<size_t>(tilesAcross(width));
  PixelRect r{static_cast<int>(index % across) * kTile, static_cast<int>(index / across) * kTile,
              kTile, kTile};
  return engine::clipTo(r, width, height);
}

bool TileSnapshots::sameTexels(const Image& a, const Image& b, const PixelRect& r) {
  const size_t rowBytes = static_cast<size_t>(r.w) * sizeof(Color32);
  for (int y = r.y; y < r.y + r.h; ++y) {
    if (std::memcmp(a.row(y) + r.x, b.row(y) + r.x, rowBytes) != 0) return false;
  }
  return true;
}

void TileSnapshots::Reset(const Image& surface) {
  list_.clear();
  Push(surface);
}

void TileSnapshots::Push(const Image& surface) {
  const int w = surface.width(), h = surface.height();
  const bool shareable = !list_.empty() && newest_.width() == w && newest_.height() == h;
  if (!shareable) newest_ = Image(w, h);
  Snapshot s{w, h, {}};
  const size_t n = static_cast<size_t>(tilesAcross(w)) * tilesAcross(h);
  s.tiles.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const PixelRect r = tileRect(i, w, h);
    if (shareable && sameTexels(surface, newest_, r)) {
      s.tiles.push_back(list_.back().tiles[i]);
      continue;
    }
    s.tiles.push_back(pack(surface, r, scratch_));
    copyTexels(surface, newest_, r);
  }
  list_.push_back(std::move(s));
}

bool TileSnapshots::PopInto(Image& surface) {
  if (list_.size() < 2) return false;
  const Snapshot dropped = std::move(list_.back());
  list_.pop_back();
  const Snapshot& s = list_.back();
  const bool sameGrid = dropped.width == s.width && dropped.height == s.height;
  if (!sameGrid) newest_ = Image(s.width, s.height);
  if (surface.width() != s.width || surface.height() != s.height) {
    surface = Image(s.width, s.height);
  }
  for (size_t i = 0; i < s.tiles.size(); ++i) {
    const PixelRect r = tileRect(i, s.width, s.height);
    if (!sameGrid || dropped.tiles[i] != s.tiles[i]) unpack(*s.tiles[i], newest_, r);
    // The surface may have been written since the dropped snapshot, also where it kept a tile.
    if (sameTexels(surface, newest_, r)) continue;
    copyTexels(newest_, surface, r);
    surface.markDirty(r);
  }
  return true;
}

size_t TileSnapshots::bytesHeld() const {
  std::unordered_set<const void*> seen;
  size_t bytes = newest_.byteSize();
  for (const Snapshot& s : list_) {
    bytes += s.tiles.capacity() * sizeof(Tile);
    for (const Tile& t : s.tiles) {
      if (seen.insert(t.get()).second) bytes += sizeof(*t) + t->capacity();
    }
  }
  return bytes;
}

}  // namespace game
