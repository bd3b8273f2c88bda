#include "game/paint/Brush.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/Log.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace game {

using engine::Color32;
using engine::Image;
using engine::PixelRect;

namespace {

constexpr size_t kCachedScales = 4;
// Stamps of one batch are numbered 1.. in 16 bits; 0 is "replaced by no stamp of the batch".
constexpr size_t kBatchStamps = 65535;
// Larger stretched pictures (a whole-surface draw) are resampled only where they land.
constexpr int64_t kCacheableTexels = int64_t{1} << 20;
// Rectangles beyond this reach cannot land on any surface and would overflow texel arithmetic.
constexpr float kMaxExtent = 1.0e8f;

inline int div255(int x) {
  return (x + 127) * 0x8081 >> 23;
}

// One bilinear tap position: the two neighbouring texels and the weight of the second.
struct Tap {
  int i0 = 0, i1 = 0;
  float f = 0;
};

// Texel centres of `count` target texels from `first`, mapped into a source of `size` texels
// stretched over [origin, origin + extent).
std::vector<Tap> taps(int first, int count, float origin, float extent, int size) {
  std::vector<Tap> out(count);
  for (int k = 0; k < count; ++k) {
    float u = (first + k + 0.5f - origin) / extent * size - 0.5f;
    float fl = std::floor(u);
    int i = static_cast<int>(fl);
    out[k] = {std::clamp(i, 0, size - 1), std::clamp(i + 1, 0, size - 1), u - fl};
  }
  return out;
}

inline void premultipliedTexel(const Color32& c, float* out) {
  float a = c.a / 255.0f;
  out[0] = c.r * a;
  out[1] = c.g * a;
  out[2] = c.b * a;
  out[3] = c.a;
}

Color32 bilinear(const Image& shape, const Tap& tx, const Tap& ty) {
  float t00[4], t10[4], t01[4], t11[4];
  premultipliedTexel(shape.row(ty.i0)[tx.i0], t00);
  premultipliedTexel(shape.row(ty.i0)[tx.i1], t10);
  premultipliedTexel(shape.row(ty.i1)[tx.i0], t01);
  premultipliedTexel(shape.row(ty.i1)[tx.i1], t11);
  uint8_t v[4];
  for (int c = 0; c < 4; ++c) {
    float top = t00[c] + (t10[c] - t00[c]) * tx.f;
    float bottom = t01[c] + (t11[c] - t01[c]) * tx.f;
    v[c] = static_cast<uint8_t>(std::clamp(std::lround(top + (bottom - top) * ty.f), 0L, 255L));
  }
  // Rounding may not leave a colour above its alpha.
  for (int c = 0; c < 3; ++c) v[c] = std::min(v[c], v[3]);
  return {v[0], v[1], v[2], v[3]};
}

// The per-stamp colour factor for premultiplied texels: (r·a, g·a, b·a, a) in 0..255.
struct Tint {
  int k[4];
  explicit Tint(const Rgba& c) {
    float a = std::clamp(c.a, 0.0f, 1.0f);
    for (int i = 0; i < 3; ++i) {
      k[i] = static_cast<int>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * a * 255.0f));
    }
    k[3] = static_cast<int>(std::lround(a * 255.0f));
  }
  Color32 apply(Color32 p) const {
    return {static_cast<uint8_t>(div255(p.r * k[0])), static_cast<uint8_t>(div255(p.g * k[1])),
            static_cast<uint8_t>(div255(p.b * k[2])), static_cast<uint8_t>(div255(p.a * k[3]))};
  }
};

constexpr int kVector = 8;
int roundUp(int n, int m) {
  return (n + m - 1) / m * m;
}

uint32_t asWord(Color32 c) {
  uint32_t v;
  std::memcpy(&v, &c, sizeof v);
  return v;
}

// Whole texels at a time: filling the four-byte struct directly compiles to byte stores.
void fillRow(Color32* dst, int n, Color32 c) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32(static_cast<int>(asWord(c)));
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), four);
#endif
  for (; i < n; ++i) dst[i] = c;
}

bool allOpaque(const Color32* p, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  __m128i acc = alpha;
  for (; i + 4 <= n; i += 4) {
    acc = _mm_and_si128(acc, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(acc, alpha), alpha)) != 0xFFFF) return false;
#endif
  for (; i < n; ++i) {
    if (p[i].a != 255) return false;
  }
  return true;
}

// Over an opaque row: out = s + dst × (255 − s.a) / 255 with s the tinted premultiplied texel.
// The vector loop and the scalar tail compute exactly the same integers.
void compositeOpaqueRow(Color32* dst, const Color32* src, int n, const Tint& tint) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i k = _mm_set_epi16(tint.k[3], tint.k[2], tint.k[1], tint.k[0], tint.k[3], tint.k[2],
                                  tint.k[1], tint.k[0]);
  const __m128i c127 = _mm_set1_epi16(127), c255 = _mm_set1_epi16(255);
  const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
  auto div = [&](__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(_mm_add_epi16(x, c127), magic), 7);
  };
  auto blend = [&](__m128i p, __m128i d) {
    __m128i s = div(_mm_mullo_epi16(p, k));
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    return _mm_add_epi16(s, div(_mm_mullo_epi16(d, _mm_sub_epi16(c255, a))));
  };
  for (; i + 4 <= n; i += 4) {
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i lo = blend(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(d, zero));
    __m128i hi = blend(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) {
    Color32 t = tint.apply(src[i]);
    auto over = [&](uint8_t s, uint8_t d) {
      return static_cast<uint8_t>(s + div255(d * (255 - t.a)));
    };
    dst[i] = {over(t.r, dst[i].r), over(t.g, dst[i].g), over(t.b, dst[i].b), 255};
  }
}

#if defined(__x86_64__)
#define CC_AVX2 __attribute__((target("avx2")))

CC_AVX2 inline __m256i div255x16(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(127)),
                                              _mm256_set1_epi16(static_cast<short>(0x8081))),
                           7);
}

CC_AVX2 inline __m256i blendAvx2(__m256i p, __m256i d, __m256i k) {
  __m256i s = div255x16(_mm256_mullo_epi16(p, k));
  __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
  return _mm256_add_epi16(
      s, div255x16(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a))));
}

// Over a row whose texels may be transparent, one texel at a time.
void compositeAnyRow(Color32* dst, const Color32* src, int n, const Tint& tint) {
  for (int i = 0; i < n; ++i) dst[i] = overPremultiplied(dst[i], tint.apply(src[i]));
}

void compositeRowPortable(Color32* dst, const Color32* src, int n, const Tint& tint) {
  if (allOpaque(dst, n)) return compositeOpaqueRow(dst, src, n, tint);
  compositeAnyRow(dst, src, n, tint);
}

// The integers of compositeOpaqueRow eight texels at a time, for processors with AVX2; from the
// first block with a texel below full alpha on, the portable path decides.
CC_AVX2 void compositeRowAvx2(Color32* dst, const Color32* src, int n, const Tint& tint) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i k = _mm256_set_epi16(
      tint.k[3], tint.k[2], tint.k[1], tint.k[0], tint.k[3], tint.k[2], tint.k[1], tint.k[0],
      tint.k[3], tint.k[2], tint.k[1], tint.k[0], tint.k[3], tint.k[2], tint.k[1], tint.k[0]);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(d, alpha), alpha)) != -1) break;
    __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    // Unpacking and packing both work within 128-bit halves, so the texel order comes back.
    __m256i lo = blendAvx2(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(d, zero), k);
    __m256i hi = blendAvx2(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(d, zero), k);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(lo, hi));
  }
  if (i < n) compositeRowPortable(dst + i, src + i, n - i, tint);
}

// Sixteen texels a turn, the stores of a turn independent of each other.
CC_AVX2 void fillRowAvx2(Color32* dst, int n, Color32 c) {
  const __m256i eight = _mm256_set1_epi32(static_cast<int>(asWord(c)));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), eight);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), eight);
  }
  if (i + 8 <= n) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), eight);
    i += 8;
  }
  for (; i < n; ++i) dst[i] = c;
}

bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

using RowFn = void (*)(Color32*, const Color32*, int, const Tint&);
using FillFn = void (*)(Color32*, int, Color32);
struct Kernels {
  RowFn blend = compositeRowPortable;
  FillFn fill = fillRow;
};

Kernels bestKernels() {
#if defined(__x86_64__)
  if (hasAvx2()) return {compositeRowAvx2, fillRowAvx2};
#endif
  return {};
}

// How one stamp composites: its tint and, at full colour alpha, the plain colour its solid run
// leaves whatever lies below.
struct StampPaint {
  Tint tint;
  bool fill;
  Color32 solid;
  explicit StampPaint(const Rgba& colour)
      : tint(colour),
        fill(tint.k[3] == 255),
        solid{static_cast<uint8_t>(tint.k[0]), static_cast<uint8_t>(tint.k[1]),
              static_cast<uint8_t>(tint.k[2]), 255} {}
};

// Texels [begin, end) of one target row, inside the row's covered span; src is the coverage row,
// whose texel 0 lands on column x0.
void compositeRun(Color32* dst, const Color32* src, int x0, const BrushCoverage::Span& span,
                  int begin, int end, const StampPaint& paint, const Kernels& k) {
  int solidBegin = paint.fill ? std::clamp(span.solidBegin + x0, begin, end) : end;
  int solidEnd = paint.fill ? std::clamp(span.solidEnd + x0, solidBegin, end) : end;
  // Blending a solid texel gives the plain colour too, so the blended edges reach into the solid
  // run by whole vectors and need no scalar tail.
  solidBegin = std::min(begin + roundUp(solidBegin - begin, kVector), solidEnd);
  solidEnd = std::max(end - roundUp(end - solidEnd, kVector), solidBegin);
  if (solidBegin > begin) k.blend(dst + begin, src + (begin - x0), solidBegin - begin, paint.tint);
  k.fill(dst + solidBegin, solidEnd - solidBegin, paint.solid);
  if (end > solidEnd) k.blend(dst + solidEnd, src + (solidEnd - x0), end - solidEnd, paint.tint);
}

bool solidWhite(const Color32& c) {
  return c == Color32{255, 255, 255, 255};
}

// The covered span of one resampled row and the solid run between its first and last solid
// texel, when every texel between them is solid (otherwise no run).
BrushCoverage::Span spanOf(const Color32* row, int n) {
  BrushCoverage::Span s;
  while (s.begin < n && row[s.begin].a == 0) ++s.begin;
  s.end = n;
  while (s.end > s.begin && row[s.end - 1].a == 0) --s.end;
  int a = s.begin, b = s.end;
  while (a < b && !solidWhite(row[a])) ++a;
  while (b > a && !solidWhite(row[b - 1])) --b;
  bool whole = std::all_of(row + a, row + b, solidWhite);
  s.solidBegin = whole ? a : s.end;
  s.solidEnd = whole ? b : s.end;
  return s;
}

bool reachable(const StampRect& r) {
  for (float v : {r.left, r.top, r.left + r.width, r.top + r.height}) {
    if (!(std::fabs(v) <= kMaxExtent)) return false;
  }
  return r.width > 0 && r.height > 0;
}

}  // namespace

BrushCoverage BrushCoverage::resample(const Image& shape, const StampRect& r,
                                      const PixelRect& window) {
  BrushCoverage out;
  if (shape.empty() || window.empty()) return out;
  PixelRect c = coveredTexels(r);
  out.width = window.w;
  out.height = window.h;
  out.texels.resize(static_cast<size_t>(window.w) * window.h);
  out.rows.resize(window.h);
  // Drawn texel onto texel (a whole-surface draw of a picture of the surface's size): the samples
  // are the texels themselves, with the rounding a bilinear sample on a texel centre has.
  const bool aligned = r.width == shape.width() && r.height == shape.height() &&
                       r.left == std::floor(r.left) && r.top == std::floor(r.top);
  std::vector<Tap> tx = taps(c.x + window.x, window.w, r.left, r.width, shape.width());
  std::vector<Tap> ty = taps(c.y + window.y, window.h, r.top, r.height, shape.height());
  for (int l = 0; l < window.h; ++l) {
    Color32* row = out.texels.data() + static_cast<size_t>(l) * window.w;
    if (aligned) {
      const Color32* in = shape.row(c.y + window.y + l - static_cast<int>(r.top)) + window.x;
      for (int k = 0; k < window.w; ++k) row[k] = premultiply(in[k]);
    } else {
      for (int k = 0; k < window.w; ++k) row[k] = bilinear(shape, tx[k], ty[l]);
    }
    out.rows[l] = spanOf(row, window.w);
  }
  return out;
}

void compositeCoverage(Image& target, const BrushCoverage& coverage, int x0, int y0,
                       const PixelRect& clip, const Rgba& colour) {
  const StampPaint paint(colour);
  int left = std::max({x0, clip.x, 0}), top = std::max({y0, clip.y, 0});
  int right = std::min({x0 + coverage.width, clip.x + clip.w, target.width()});
  int bottom = std::min({y0 + coverage.height, clip.y + clip.h, target.height()});
  static const Kernels k = bestKernels();
  for (int ty = top; ty < bottom; ++ty) {
    const BrushCoverage::Span& span = coverage.rows[ty - y0];
    int begin = std::max(span.begin + x0, left), end = std::min(span.end + x0, right);
    if (begin >= end) continue;
    const Color32* src = coverage.texels.data() + static_cast<size_t>(ty - y0) * coverage.width;
    compositeRun(target.row(ty), src, x0, span, begin, end, paint, k);
  }
}

// Only for rectangles on whole texels: the coverage then depends on the size alone.
const BrushCoverage& Brush::coverageFor(const StampRect& r) {
  for (const Cached& c : cache_) {
    if (c.width == r.width && c.height == r.height && c.version == shape_->version()) {
      return c.coverage;
    }
  }
  StampRect local{0, 0, r.width, r.height};
  PixelRect lc = coveredTexels(local);
  if (cache_.size() >= kCachedScales) cache_.erase(cache_.begin());
  cache_.push_back({r.width, r.height, shape_->version(),
                    BrushCoverage::resample(*shape_, local, {0, 0, lc.w, lc.h})});
  return cache_.back().coverage;
}

PixelRect Brush::draw(Image& target, const StampRect& r, const Rgba& colour) {
  if (!shape_ || shape_->empty() || target.empty()) return {};
  if (!reachable(r)) {
    engine::logWarn("stamp skipped: rectangle ({}, {}, {} x {}) is not a drawable size", r.left,
                    r.top, r.width, r.height);
    return {};
  }
  PixelRect c = coveredTexels(r);
  PixelRect clip = engine::clipTo(c, target.width(), target.height());
  if (clip.empty()) return {};
  bool whole = r.left == std::floor(r.left) && r.top == std::floor(r.top);
  if (whole && static_cast<int64_t>(c.w) * c.h <= kCacheableTexels) {
    compositeCoverage(target, coverageFor(r), c.x, c.y, clip, colour);
  } else {
    PixelRect window{clip.x - c.x, clip.y - c.y, clip.w, clip.h};
    compositeCoverage(target, BrushCoverage::resample(*shape_, r, window), clip.x, clip.y, clip,
                      colour);
  }
  target.markDirty(clip);
  return clip;
}

PixelRect Brush::stampAll(Image& target, std::span<const StampAt> stamps, float scale) {
  PixelRect written;
  for (size_t from = 0; from < stamps.size(); from += kBatchStamps) {
    const size_t n = std::min(kBatchStamps, stamps.size() - from);
    written = engine::unite(written, stampBatch(target, stamps.subspan(from, n), scale));
  }
  return written;
}

// Two passes: the first notes per block of kVector texels the last stamp whose solid run covers
// the whole block at full colour alpha (its result there does not depend on what lies below), the
// second composites each stamp only on blocks no later stamp replaces so, passing over whole
// tiles of blocks at once. What is left over is
// overwritten by that later stamp, so the texels end as in stamping one by one.
PixelRect Brush::stampBatch(Image& target, std::span<const StampAt> stamps, float scale) {
  if (!shape_ || shape_->empty() || target.empty()) return {};
  auto rectOf = [&](const StampAt& s) {
    return stampRect(s.x, s.y, shape_->width(), shape_->height(), scale);
  };
  auto onWholeTexels = [&](const StampAt& s) {
    StampRect r = rectOf(s);
    return !reachable(r) || (r.left == std::floor(r.left) && r.top == std::floor(r.top));
  };
  PixelRect size = coveredTexels(rectOf({}));
  if (static_cast<int64_t>(size.w) * size.h > kCacheableTexels ||
      !std::all_of(stamps.begin(), stamps.end(), onWholeTexels)) {
    // Resampled per stamp: one by one, as stamp() does.
    PixelRect w;
    for (const StampAt& s : stamps) w = engine::unite(w, stamp(target, s.x, s.y, scale, s.colour));
    return w;
  }
  struct Placed {
    int x0, y0;
    PixelRect clip;
    StampPaint paint;
  };
  std::vector<Placed> placed;
  placed.reserve(stamps.size());
  PixelRect bounds;
  for (const StampAt& s : stamps) {
    StampRect r = rectOf(s);
    if (!reachable(r)) {
      draw(target, r, s.colour);  // logs why nothing is drawn
      continue;
    }
    PixelRect c = coveredTexels(r);
    PixelRect clip = engine::clipTo(c, target.width(), target.height());
    if (clip.empty()) continue;
    placed.push_back({c.x, c.y, clip, StampPaint(s.colour)});
    bounds = engine::unite(bounds, clip);
  }
  if (placed.empty()) return {};
  const BrushCoverage& coverage = coverageFor(rectOf({}));
  // Block j of row y covers columns [8j, 8j + 8); a tile is the blocks j of rows [8t, 8t + 8).
  const int width = target.width(), height = target.height();
  const size_t blocks = (width + kVector - 1) / kVector, bands = (height + kVector - 1) / kVector;
  lastCover_.resize(blocks * (height + bands));
  uint16_t* const tiles = lastCover_.data() + blocks * height;
  const unsigned firstBlock = unsigned(bounds.x) / kVector;
  const unsigned endBlock = unsigned(bounds.x + bounds.w - 1) / kVector + 1;
  const unsigned firstBand = unsigned(bounds.y) / kVector;
  const unsigned endBand = unsigned(bounds.y + bounds.h - 1) / kVector + 1;
  const int clearEnd = std::min<int>(height, endBand * kVector);
  for (int y = firstBand * kVector; y < clearEnd; ++y) {
    std::fill_n(lastCover_.data() + y * blocks + firstBlock, endBlock - firstBlock, uint16_t{0});
  }
  auto eachRow = [&](const Placed& p, int top, int bottom, auto&& f) {
    for (int y = top; y < bottom; ++y) {
      f(y, coverage.rows[y - p.y0], lastCover_.data() + y * blocks);
    }
  };
  for (size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    if (!p.paint.fill) continue;
    eachRow(p, p.clip.y, p.clip.y + p.clip.h,
            [&](int, const BrushCoverage::Span& span, uint16_t* last) {
              unsigned a = std::max(span.solidBegin + p.x0, p.clip.x);
              int b = std::min(span.solidEnd + p.x0, p.clip.x + p.clip.w);
              // Only whole blocks inside the run.
              const unsigned ja = (a + kVector - 1) / kVector;
              const unsigned jb = b > 0 ? unsigned(b) / kVector : 0;
              for (unsigned j = ja; j < jb; ++j) last[j] = static_cast<uint16_t>(i + 1);
            });
  }
  // A tile's entry: the earliest of its blocks' last stamps, so a tile later than a stamp is
  // replaced whole by later stamps.
  for (unsigned t = firstBand; t < endBand; ++t) {
    uint16_t* tile = tiles + t * blocks;
    std::copy_n(lastCover_.data() + t * kVector * blocks + firstBlock, endBlock - firstBlock,
                tile + firstBlock);
    for (int y = t * kVector + 1; y < std::min<int>(height, (t + 1) * kVector); ++y) {
      const uint16_t* row = lastCover_.data() + y * blocks;
      for (unsigned j = firstBlock; j < endBlock; ++j) tile[j] = std::min(tile[j], row[j]);
    }
  }
  static const Kernels k = bestKernels();
  for (size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    const auto id = static_cast<uint16_t>(i + 1);
    const unsigned ja = unsigned(p.clip.x) / kVector;
    const unsigned jb = unsigned(p.clip.x + p.clip.w - 1) / kVector + 1;
    auto composite = [&](int y, const BrushCoverage::Span& span, const uint16_t* last) {
      int begin = std::max(span.begin + p.x0, p.clip.x);
      int end = std::min(span.end + p.x0, p.clip.x + p.clip.w);
      if (begin >= end) return;
      const Color32* src = coverage.texels.data() + static_cast<size_t>(y - p.y0) * coverage.width;
      const unsigned lastBlock = unsigned(end - 1) / kVector;
      for (unsigned j = unsigned(begin) / kVector; j <= lastBlock;) {
        while (j <= lastBlock && last[j] > id) ++j;
        const unsigned run = j;
        while (j <= lastBlock && last[j] <= id) ++j;
        if (run > lastBlock) break;
        compositeRun(target.row(y), src, p.x0, span, std::max<int>(run * kVector, begin),
                     std::min<int>(j * kVector, end), p.paint, k);
      }
    };
    for (int top = p.clip.y; top < p.clip.y + p.clip.h;) {
      const unsigned t = unsigned(top) / kVector;
      const int bottom = std::min<int>(p.clip.y + p.clip.h, (t + 1) * kVector);
      const uint16_t* tile = tiles + t * blocks;
      if (!std::all_of(tile + ja, tile + jb, [&](uint16_t last) { return last > id; })) {
        eachRow(p, top, bottom, composite);
      }
      top = bottom;
    }
  }
  target.markDirty(bounds);
  return bounds;
}

PixelRect Brush::stamp(Image& target, int x, int y, float scale, const Rgba& colour) {
  if (!shape_) return {};
  return draw(target, stampRect(x, y, shape_->width(), shape_->height(), scale), colour);
}

}  // namespace game
