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

// Whole texels at a time: filling the four-byte struct directly compiles to byte stores.
void fillRow(Color32* dst, int n, Color32 c) {
  uint32_t v;
  std::memcpy(&v, &c, sizeof v);
  int i = 0;
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32(static_cast<int>(v));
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

bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

using RowFn = void (*)(Color32*, const Color32*, int, const Tint&);

RowFn bestRowFn() {
#if defined(__x86_64__)
  if (hasAvx2()) return compositeRowAvx2;
#endif
  return compositeRowPortable;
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
  Tint tint(colour);
  int left = std::max({x0, clip.x, 0}), top = std::max({y0, clip.y, 0});
  int right = std::min({x0 + coverage.width, clip.x + clip.w, target.width()});
  int bottom = std::min({y0 + coverage.height, clip.y + clip.h, target.height()});
  const RowFn row = bestRowFn();
  const bool fill = tint.k[3] == 255;
  const Color32 solid{static_cast<uint8_t>(tint.k[0]), static_cast<uint8_t>(tint.k[1]),
                      static_cast<uint8_t>(tint.k[2]), 255};
  for (int ty = top; ty < bottom; ++ty) {
    const BrushCoverage::Span& span = coverage.rows[ty - y0];
    int begin = std::max(span.begin + x0, left), end = std::min(span.end + x0, right);
    if (begin >= end) continue;
    int solidBegin = fill ? std::clamp(span.solidBegin + x0, begin, end) : end;
    int solidEnd = fill ? std::clamp(span.solidEnd + x0, solidBegin, end) : end;
    // Blending a solid texel gives the plain colour too, so the blended edges reach into the solid
    // run by whole vectors and need no scalar tail.
    solidBegin = std::min(begin + roundUp(solidBegin - begin, kVector), solidEnd);
    solidEnd = std::max(end - roundUp(end - solidEnd, kVector), solidBegin);
    Color32* dst = target.row(ty);
    const Color32* src = coverage.texels.data() + static_cast<size_t>(ty - y0) * coverage.width;
    if (solidBegin > begin) row(dst + begin, src + (begin - x0), solidBegin - begin, tint);
    fillRow(dst + solidBegin, solidEnd - solidBegin, solid);
    if (end > solidEnd) row(dst + solidEnd, src + (solidEnd - x0), end - solidEnd, tint);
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

PixelRect Brush::stamp(Image& target, int x, int y, float scale, const Rgba& colour) {
  if (!shape_) return {};
  return draw(target, stampRect(x, y, shape_->width(), shape_->height(), scale), colour);
}

}  // namespace game
