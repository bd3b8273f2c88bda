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

// Over a row whose texels may be transparent, one texel at a time.
void compositeAnyRow(Color32* dst, const Color32* src, int n, const Tint& tint) {
  for (int i = 0; i < n; ++i) dst[i] = overPremultiplied(dst[i], tint.apply(src[i]));
}

void compositeRowPortable(Color32* dst, const Color32* src, int n, const Tint& tint) {
  if (allOpaque(dst, n)) return compositeOpaqueRow(dst, src, n, tint);
  compositeAnyRow(dst, src, n, tint);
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

// Where one stamp lands: the target texel of coverage texel (0, 0), the texels it may write (inside
// the coverage and the target) and its paint.
struct Placed {
  int x0, y0;
  PixelRect clip;
  StampPaint paint;
};

// The row kernels without AVX2. `room` (texels from dst to the row's end) is for vector kernels.
struct PortableRows {
  const StampPaint& paint;
  void blend(Color32* dst, const Color32* src, int n, int /*room*/) const {
    compositeRowPortable(dst, src, n, paint.tint);
  }
  void fill(Color32* dst, int n) const { fillRow(dst, n, paint.solid); }
};

// Texels [lo, hi) of one target row, inside the row's covered span, with the solid run
// [solidBegin, solidEnd) inside them; cov is the coverage row, whose texel 0 lands on column x0.
struct RowRun {
  int lo, hi, solidBegin, solidEnd;
};

template <class K>
inline void compositeRow(Color32* row, const Color32* cov, int x0, const RowRun& r, int width,
                         const K& k) {
  auto blend = [&](int b, int e) { k.blend(row + b, cov + (b - x0), e - b, width - b); };
  // Blending a solid texel gives the plain colour too: a run shorter than a vector is blended.
  if (r.solidEnd - r.solidBegin < kVector) return blend(r.lo, r.hi);
  if (r.solidBegin > r.lo) blend(r.lo, r.solidBegin);
  k.fill(row + r.solidBegin, r.solidEnd - r.solidBegin);
  if (r.hi > r.solidEnd) blend(r.solidEnd, r.hi);
}

// Rows [top, bottom) of one stamp. narrow(y, lo, hi) may shrink a row's texels [lo, hi) to the
// part that needs compositing, or return false to skip the row.
template <class K, class Narrow>
inline void compositeRows(Image& target, const BrushCoverage& coverage, const Placed& p, int top,
                          int bottom, const K& k, const Narrow& narrow) {
  const int left = p.clip.x, right = p.clip.x + p.clip.w;
  for (int y = top; y < bottom; ++y) {
    const BrushCoverage::Span& span = coverage.rows[y - p.y0];
    RowRun r{std::max(span.begin + p.x0, left), std::min(span.end + p.x0, right), 0, 0};
    if (r.lo >= r.hi || !narrow(y, r.lo, r.hi)) continue;
    r.solidBegin = r.solidEnd = r.hi;
    if (p.paint.fill) {
      r.solidBegin = std::clamp(span.solidBegin + p.x0, r.lo, r.hi);
      r.solidEnd = std::clamp(span.solidEnd + p.x0, r.solidBegin, r.hi);
    }
    const Color32* cov = coverage.texels.data() + static_cast<size_t>(y - p.y0) * coverage.width;
    compositeRow(target.row(y), cov, p.x0, r, target.width(), k);
  }
}

#if defined(__x86_64__)
#define CC_AVX2 __attribute__((target("avx2")))

// The first n of these 8 lanes selected, for n = 1..7, from kLanes + 8 - n.
alignas(32) constexpr int32_t kLanes[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0};

CC_AVX2 inline __m256i load(const Color32* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

CC_AVX2 inline void store(Color32* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

CC_AVX2 inline __m256i div255x16(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(127)),
                                              _mm256_set1_epi16(static_cast<short>(0x8081))),
                           7);
}

// The integers of compositeOpaqueRow, eight texels at a time, for processors with AVX2. Each texel
// is split in 16-bit lanes by its even bytes (r, b) and odd bytes (g, a), so that the source alpha
// reaches both halves with one shuffle and the halves join again without packing.
struct Avx2Rows {
  const StampPaint& paint;
  __m256i kRB, kGA, solid;

  CC_AVX2 explicit Avx2Rows(const StampPaint& p)
      : paint(p),
        kRB(_mm256_set1_epi32(p.tint.k[0] | p.tint.k[2] << 16)),
        kGA(_mm256_set1_epi32(p.tint.k[1] | p.tint.k[3] << 16)),
        solid(_mm256_set1_epi32(static_cast<int>(asWord(p.solid)))) {}

  CC_AVX2 __m256i over(__m256i d, __m256i p) const {
    const __m256i low = _mm256_set1_epi16(0x00FF);
    const __m256i alphaWords =
        _mm256_setr_epi8(2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15, 2, 3, 2, 3, 6, 7,
                         6, 7, 10, 11, 10, 11, 14, 15, 14, 15);
    __m256i sRB = div255x16(_mm256_mullo_epi16(_mm256_and_si256(p, low), kRB));
    __m256i sGA = div255x16(_mm256_mullo_epi16(_mm256_srli_epi16(p, 8), kGA));
    // 255 − source alpha in both lanes of a texel.
    __m256i keep = _mm256_shuffle_epi8(_mm256_xor_si256(sGA, low), alphaWords);
    __m256i rb =
        _mm256_add_epi16(sRB, div255x16(_mm256_mullo_epi16(_mm256_and_si256(d, low), keep)));
    __m256i ga =
        _mm256_add_epi16(sGA, div255x16(_mm256_mullo_epi16(_mm256_srli_epi16(d, 8), keep)));
    return _mm256_or_si256(rb, _mm256_slli_epi16(ga, 8));
  }

  // A tail shorter than a vector is blended in a full vector whose other lanes are written back
  // as they were (the coverage has slack to read past its last row). From the first texel below
  // full alpha on, the portable path decides.
  CC_AVX2 void blend(Color32* dst, const Color32* src, int n, int room) const {
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + kVector <= n; i += kVector) {
      __m256i d = load(dst + i);
      if (!_mm256_testc_si256(d, alpha)) break;
      store(dst + i, over(d, load(src + i)));
    }
    if (i == n) return;
    if (n - i < kVector && room - i >= kVector) {
      __m256i lanes =
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kLanes + kVector - (n - i)));
      __m256i d = load(dst + i);
      if (_mm256_testc_si256(d, _mm256_and_si256(alpha, lanes))) {
        return store(dst + i, _mm256_blendv_epi8(d, over(d, load(src + i)), lanes));
      }
    }
    compositeRowPortable(dst + i, src + i, n - i, paint.tint);
  }

  // n >= kVector: the last store may overlap texels already filled.
  CC_AVX2 void fill(Color32* dst, int n) const {
    int i = 0;
    for (; i + 2 * kVector <= n; i += 2 * kVector) {
      store(dst + i, solid);
      store(dst + i + kVector, solid);
    }
    if (i + kVector <= n) store(dst + i, solid), i += kVector;
    if (i < n) store(dst + n - kVector, solid);
  }
};

template <class Narrow>
CC_AVX2 __attribute__((flatten)) void compositeRowsAvx2(Image& target,
                                                        const BrushCoverage& coverage,
                                                        const Placed& p, int top, int bottom,
                                                        const Narrow& narrow) {
  compositeRows(target, coverage, p, top, bottom, Avx2Rows(p.paint), narrow);
}

bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

template <class Narrow>
void compositeStamp(Image& target, const BrushCoverage& coverage, const Placed& p, int top,
                    int bottom, const Narrow& narrow) {
#if defined(__x86_64__)
  if (hasAvx2()) return compositeRowsAvx2(target, coverage, p, top, bottom, narrow);
#endif
  compositeRows(target, coverage, p, top, bottom, PortableRows{p.paint}, narrow);
}

constexpr auto kWholeRows = [](int, int&, int&) { return true; };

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

// The bookkeeping of one batch: block j of row y covers columns [8j, 8j + 8) and holds the last
// stamp (numbered from 1) whose solid run covers it whole, 0 for none; tile t holds per block the
// earliest of its rows [8t, 8t + 8). Rows are `stride` blocks apart, with slack for one 8-lane
// store past the last block.
struct BatchBlocks {
  uint16_t* rows;
  uint16_t* tiles;
  size_t stride;
  int firstBlock, endBlock;  // the blocks the batch touches
  int firstTile, endTile;    // the tiles it touches
  int height;
};

// Blocks [ja, jb) of one row taken by stamp id.
void markBlocks(uint16_t* row, int ja, int jb, uint16_t id) {
  int j = ja;
#if defined(__SSE2__)
  alignas(16) static constexpr uint16_t lanes[16] = {
      0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0};
  const __m128i v = _mm_set1_epi16(static_cast<short>(id));
  for (; j + 8 <= jb; j += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + j), v);
  if (j == jb) return;
  const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 8 - (jb - j)));
  __m128i* at = reinterpret_cast<__m128i*>(row + j);
  _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(m, v), _mm_andnot_si128(m, _mm_loadu_si128(at))));
#else
  std::fill(row + j, row + jb, id);
#endif
}

// The batch's stamps, each composited only on the tiles and blocks no later stamp replaces.
void stampTiles(Image& target, const BrushCoverage& coverage, std::span<const Placed> placed,
                const BatchBlocks& b) {
  const int top = b.firstTile * kVector, bottom = std::min(b.height, b.endTile * kVector);
  const int blockCount = b.endBlock - b.firstBlock;
  auto rowOf = [&](int y) { return b.rows + y * b.stride; };
  for (int y = top; y < bottom; ++y) std::fill_n(rowOf(y) + b.firstBlock, blockCount, uint16_t{0});
  for (size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    if (!p.paint.fill) continue;
    const int y0 = p.clip.y, y1 = p.clip.y + p.clip.h;
    // Only whole blocks inside the run and the clip.
    const int clipA = (p.clip.x + kVector - 1) / kVector, clipB = (p.clip.x + p.clip.w) / kVector;
    for (int y = y0; y < y1; ++y) {
      const BrushCoverage::Span& span = coverage.rows[y - p.y0];
      int ja = std::max((p.x0 + span.solidBegin + kVector - 1) >> 3, clipA);
      int jb = std::min((p.x0 + span.solidEnd) >> 3, clipB);
      if (ja < jb) markBlocks(rowOf(y), ja, jb, static_cast<uint16_t>(i + 1));
    }
  }
  for (int t = b.firstTile; t < b.endTile; ++t) {
    uint16_t* tile = b.tiles + t * b.stride + b.firstBlock;
    std::copy_n(rowOf(t * kVector) + b.firstBlock, blockCount, tile);
    for (int y = t * kVector + 1; y < std::min(b.height, (t + 1) * kVector); ++y) {
      const uint16_t* row = rowOf(y) + b.firstBlock;
      for (int j = 0; j < blockCount; ++j) tile[j] = std::min(tile[j], row[j]);
    }
  }
  for (size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    const int y0 = p.clip.y, y1 = p.clip.y + p.clip.h;
    const auto id = static_cast<uint16_t>(i + 1);
    const int ja = p.clip.x / kVector, jb = (p.clip.x + p.clip.w - 1) / kVector + 1;
    // From the first to the last block of the row that no later stamp replaces; the blocks between
    // are composited too, which is harmless since a later stamp replaces them.
    auto narrow = [&](int y, int& lo, int& hi) {
      const uint16_t* last = rowOf(y);
      int j = lo / kVector, k = (hi - 1) / kVector;
      while (j <= k && last[j] > id) ++j;
      if (j > k) return false;
      while (last[k] > id) --k;
      lo = std::max(lo, j * kVector);
      hi = std::min(hi, (k + 1) * kVector);
      return true;
    };
    for (int from = y0; from < y1;) {
      const int t = from / kVector, to = std::min(y1, (t + 1) * kVector);
      const uint16_t* tile = b.tiles + t * b.stride;
      if (std::any_of(tile + ja, tile + jb, [&](uint16_t last) { return last <= id; })) {
        compositeStamp(target, coverage, p, from, to, narrow);
      }
      from = to;
    }
  }
}

}  // namespace

BrushCoverage BrushCoverage::resample(const Image& shape, const StampRect& r,
                                      const PixelRect& window) {
  BrushCoverage out;
  if (shape.empty() || window.empty()) return out;
  PixelRect c = coveredTexels(r);
  out.width = window.w;
  out.height = window.h;
  out.texels.resize(static_cast<size_t>(window.w) * window.h + kVector);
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
  int left = std::max({x0, clip.x, 0}), top = std::max({y0, clip.y, 0});
  int right = std::min({x0 + coverage.width, clip.x + clip.w, target.width()});
  int bottom = std::min({y0 + coverage.height, clip.y + clip.h, target.height()});
  if (left >= right || top >= bottom) return;
  const Placed p{x0, y0, {left, top, right - left, bottom - top}, StampPaint(colour)};
  compositeStamp(target, coverage, p, top, bottom, kWholeRows);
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

// Two passes: the first notes per block of kVector texels the last stamp whose solid run covers the
// whole block at full colour alpha (its result there does not depend on what lies below), the
// second composites each stamp only where no later stamp replaces it so, passing over whole tiles
// of blocks at once. What is left over is overwritten by that later stamp, so the texels end as in
// stamping one by one.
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
  const size_t stride = (target.width() + kVector - 1) / kVector + kVector;
  const int tiles = (target.height() + kVector - 1) / kVector;
  lastCover_.resize(stride * (target.height() + tiles));
  const BatchBlocks blocks{lastCover_.data(),
                           lastCover_.data() + stride * target.height(),
                           stride,
                           bounds.x / kVector,
                           (bounds.x + bounds.w - 1) / kVector + 1,
                           bounds.y / kVector,
                           (bounds.y + bounds.h - 1) / kVector + 1,
                           target.height()};
  stampTiles(target, coverage, placed, blocks);
  target.markDirty(bounds);
  return bounds;
}

PixelRect Brush::stamp(Image& target, int x, int y, float scale, const Rgba& colour) {
  if (!shape_) return {};
  return draw(target, stampRect(x, y, shape_->width(), shape_->height(), scale), colour);
}

}  // namespace game
