/*
 * Queues the jobs that paint swatches, paint textures, brushes, relief maps, patterns and case
 * surfaces. addPaintJobs draws nothing itself: a job paints when it is run and hands its pictures
 * to the Pack it receives. Randomness comes from lattice hashes with seeds fixed in the code or
 * derived from an index, so a picture does not depend on the order or thread of the jobs.
 * patternPixel serves the pattern pictures as well as the swatches and textures of pattern sprays,
 * which keeps their looks alike. Most painters blend layers on a Canvas, while reliefs turn a
 * height function into normals directly.
 */
#include <cmath>

#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Generators.h"

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSurface = 512;  // paint surfaces, relief and pattern pictures
constexpr int kSwatch = 128;
constexpr int kBrush = 128;
constexpr int kMarkerBrush = 32, kGlueBrush = 64;

float heartField(vec2 p) {  // <= 0 inside a heart of about unit size, y up
  float a = p.x * p.x + p.y * p.y - 1.0f;
  // Just the sign is meaningful: the origin gives -1 and (1, 1) gives 0, on the border. The value
  // is not a distance, so it cannot serve as the sdf of a Shape.
  return a * a * a - p.x * p.x * p.y * p.y * p.y;
}

// Nearest random point of a jittered grid: distance and the cell's hash.
vec2 cellular(vec2 p, uint32_t seed) {
  vec2 i = glm::floor(p);
  // The start value is larger than any distance within the 3 by 3 search, so the first candidate
  // replaces it.
  float best = 9.0f, id = 0.0f;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      int cx = int(i.x) + dx, cy = int(i.y) + dy;
      // Scaling by 0.8 and adding 0.1 keeps a point off its cell's borders, so points of
      // neighbouring cells never touch. The seed offsets make x, y and the returned id differ from
      // one another.
      vec2 q = vec2(cx, cy) + vec2(hash01(cx, cy, seed), hash01(cx, cy, seed + 7)) * 0.8f + 0.1f;
      float d = glm::length(p - q);
      if (d < best) best = d, id = hash01(cx, cy, seed + 13);
    }
  return {best, id};
}

Rgba palette(const std::vector<uint32_t>& hexes, float t) {
  // Stopping short of 1 keeps i + 1 inside the list. With four colours, t = 0.5 becomes 1.5,
  // halfway between the second and third. The list must not be empty; a single colour works
  // because the next index is capped.
  t = glm::clamp(t, 0.0f, 0.9999f) * (hexes.size() - 1);
  int i = int(t);
  return mix(rgb(hexes[i]), rgb(hexes[std::min<size_t>(i + 1, hexes.size() - 1)]), t - i);
}

}  // namespace

std::string numbered(const std::string& prefix, int n) {
  return prefix + std::to_string(n);
}

Rgba patternPixel(int pattern, vec2 uv) {
  // The remainder lets pattern numbers beyond the last look start again from the first.
  switch (pattern % kPatternLooks) {
    case 0: {  // leopard
      // Noise added to the position bends the grid, so the spots come out uneven. The tests below
      // run from the centre outwards: brown core, dark ring, then fur.
      vec2 c = cellular(uv * 9.0f + fbm(uv * 6.0f, 3) * 0.6f, 11);
      Rgba base = mix(rgb(0xE3B06A), rgb(0xCF8F45), fbm(uv * 5.0f, 4));
      if (c.x < 0.16f) return rgb(0x5A3418);
      if (c.x < 0.27f) return rgb(0x2B1A0E);
      return base;
    }
    case 1: {  // rainbow stripes
      // Adding 10 keeps fmod's input positive. The palette ends on its first colour, so the wrap
      // from 1 to 0 shows no seam, and three whole cycles along either axis let opposite edges
      // meet.
      float t = std::fmod((uv.x + uv.y) * 3.0f + 10.0f, 1.0f);
      return palette({0xFF5E7E, 0xFFA24C, 0xFFE15C, 0x6EDB8F, 0x5DB7FF, 0xA77BFF, 0xFF5E7E}, t);
    }
    case 2: {  // galaxy
      float n = fbm(uv * 4.0f, 21, 5);
      // Squaring the noise leaves most of the sky dark: 0.5 becomes 0.4 on the palette, near its
      // second colour, and about 0.8 reaches the last.
      Rgba c = palette({0x120A2E, 0x3B2A7A, 0x9B4FD1, 0xFF7EC8}, n * n * 1.6f);
      vec2 g = uv * 96.0f;
      float star = hash01(int(g.x), int(g.y), 5);
      // About 1.5 percent of the 96 by 96 cells hold a star. Its glow ends at 1 / 2.2 = 0.45 cells
      // from the middle, before the cell border could cut it off.
      if (star > 0.985f) {
        float d = glm::length(g - glm::floor(g) - 0.5f);
        c = mix(c, rgb(0xFFFFFF), glm::clamp(1.0f - d * 2.2f, 0.0f, 1.0f));
      }
      return c;
    }
    case 3: {  // hearts
      vec2 g = uv * 8.0f;
      vec2 cell = glm::floor(g);
      // Odd rows move by half a cell. The row is read first, and the position inside the cell has
      // to be taken after the shift.
      if (int(cell.y) % 2) g.x += 0.5f;
      // Maps the cell to about -1.3..1.3, the size of heartField, and flips y because uv runs
      // downwards.
      vec2 local = (g - glm::floor(g) - 0.5f) * vec2(2.6f, -2.6f) + vec2(0, 0.1f);
      return heartField(local) <= 0.0f ? rgb(0xFFFFFF) : rgb(0xFF8FB1);
    }
    case 4: {  // camouflage
      float n = fbm(uv * 5.0f, 31, 4);
      // Summed noise gathers around the middle, so the thresholds lie close together to give the
      // four colours a visible share.
      return n < 0.42f   ? rgb(0x4B5E34)
             : n < 0.52f ? rgb(0x6B8E4E)
             : n < 0.6f  ? rgb(0x8C7A4E)
                         : rgb(0x2F3A22);
    }
    case 5: {  // marble
      float v = std::sin((uv.x * 6.0f + fbm(uv * 4.0f, 41, 5) * 5.0f) * kPi);
      // Peaks where the noise-bent sine crosses zero. The fifth power thins the line: at |v| = 0.2
      // the vein has already dropped to 0.33.
      float vein = std::pow(1.0f - std::abs(v), 5.0f);
      Rgba stone = mix(rgb(0xF4F0FA), rgb(0xDCD4EC), fbm(uv * 9.0f, 43, 3));
      return mix(stone, rgb(0x6E6290), vein * 0.75f);
    }
    case 6: {  // polka dots
      vec2 g = uv * 10.0f;
      if (int(std::floor(g.y)) % 2) g.x += 0.5f;
      float d = glm::length(g - glm::floor(g) - 0.5f);
      return d < 0.22f ? rgb(0xFFFFFF) : rgb(0x5BC0EB);
    }
    case 7: {  // candy stripes
      // The 100 keeps fmod's input positive where uv.y exceeds uv.x.
      float t = std::fmod(uv.x * 8.0f - uv.y * 8.0f + 100.0f, 1.0f);
      return t < 0.5f ? rgb(0xFF6F91) : rgb(0xFFF3F6);
    }
    case 8: {  // checker
      vec2 g = glm::floor(uv * 8.0f);
      // Neighbouring squares differ by one in the sum, so odd and even alternate along both axes.
      return (int(g.x + g.y) % 2) ? rgb(0x2E2A3A) : rgb(0xF4F1EA);
    }
    default: {  // sunset waves
      float w = uv.y + 0.05f * std::sin(uv.x * 14.0f);
      // Near the top the wave can push w below zero; palette clamps that to its first colour.
      return palette({0xFFE08A, 0xFF9E6B, 0xFF6F91, 0x8E6BFF}, std::fmod(w * 2.0f, 1.0f));
    }
  }
}

namespace {

Rgba colorOf(const NamedColor& c) {
  return rgb(c.hex);
}

// A paint dab: an uneven round blob with a soft shadow and highlight.
Shape dabShape(vec2 c, float r, uint32_t seed) {
  return {[=](vec2 p) {
            vec2 d = p - c;
            float a = std::atan2(d.y, d.x);
            // Whole multiples of the angle make the outline meet itself where atan2 jumps from pi
            // to -pi. The wobble is at most 0.11, so the blob stays within the 1.2 r box.
            float wobble = 0.07f * std::sin(3 * a + seed) + 0.04f * std::sin(5 * a + seed * 2.1f);
            return glm::length(d) - r * (1.0f + wobble);
          },
          c - r * 1.2f, c + r * 1.2f};
}

// The look inside a swatch for colours with a texture of their own.
Paint swatchPaint(const ColorCategory& cat, int i, vec2 c, float r) {
  Rgba base = colorOf(cat.colors[i]);
  // The returned paints capture by value, since they are called after this function has ended and
  // its locals are gone.
  if (cat.family == ColorFamily::Spray && i >= kFirstPatternSpray)
    return [=](vec2 p, float) {
      // The square around the dab maps to 0..0.5, a quarter of the pattern, so its details are
      // twice as large as with the whole pattern.
      return patternPixel(i - kFirstPatternSpray, (p - c + r) / (2 * r) * 0.5f);
    };
  if (cat.family == ColorFamily::Spray && (i == 6 || i == 7))  // cycles towards blue
    return [=](vec2 p, float) {
      return mix(base, rgb(0x2050FF), glm::clamp((p.x - c.x + r) / (2 * r), 0.0f, 1.0f));
    };
  return solid(base);
}

engine::Image swatch(const ColorCategory& cat, int i) {
  Canvas cv(kSwatch, kSwatch);
  vec2 c = cv.center();
  float r = 42.0f;
  Rgba base = colorOf(cat.colors[i]);
  // Depends on the index alone, so colours at the same position in different categories get the
  // same dab outline.
  auto seed = static_cast<uint32_t>(i * 7 + 3);
  Shape s = cat.family == ColorFamily::Syringe ? polygon([&] {
    std::vector<vec2> pts;
    // Outlines have y up and the canvas has y down, hence the flip. It also reverses the winding,
    // which polygon accepts.
    for (auto& p : makeOutline(OutlineKind::Drop)) pts.push_back(c + vec2(p.x, -p.y) * 50.0f);
    return pts;
  }())
                                               : dabShape(c, r, seed);
  // Layers go from back to front: shadow, mist, body, light, then the details of a family.
  dropShadow(cv, s, vec2(3, 5), 6.0f, 0.3f);
  if (cat.family == ColorFamily::Spray) {  // mist dots around the dab
    for (int k = 0; k < 26; ++k) {
      // Dots lie 1.05 to 1.4 radii out, at most 58.8 pixels from the centre. With the largest dot
      // radius of 3.2 they still fit in the 64 pixels to the border.
      float a = hash01(k, 1, seed) * 2 * kPi, d = r * (1.05f + 0.35f * hash01(k, 2, seed));
      cv.fill(circle(c + vec2(std::cos(a), std::sin(a)) * d, 1.2f + 2.0f * hash01(k, 3, seed)),
              withAlpha(base, 0.7f));
    }
  }
  if (cat.family == ColorFamily::Water) {
    // Water is see-through with a darker rim and skips blobLight, so the background shows through
    // the body.
    cv.fill(s, withAlpha(lighten(base, 0.15f), 0.75f));
    cv.fill(outline(s, 2.5f), withAlpha(darken(base, 0.15f), 0.8f), 1.5f);
    cv.fill(circle(c + vec2(28, 30), 7), withAlpha(base, 0.8f));
  } else {
    cv.fill(s, swatchPaint(cat, i, c, r));
    blobLight(cv, s, c, r, cat.family != ColorFamily::Marker);
  }
  if (cat.family == ColorFamily::Propylene)  // a drip running down
    cv.fill(capsule(c + vec2(18, 20), c + vec2(18, 50), 6), base);
  if (cat.family == ColorFamily::Marker)
    cv.fill(capsule(c + vec2(-30, 30), c + vec2(34, -30), 5), withAlpha(darken(base, 0.1f), 0.9f));
  if (cat.family == ColorFamily::Spray && i >= kFirstTrialSpray && i < kFirstPatternSpray) {
    for (int k = 0; k < 9; ++k) {  // a bubbly relief on the special colours
      // Bubble centres stay within 0.6 r, about 25 pixels, of the middle along either axis.
      vec2 p = c + vec2(hash01(k, 4, seed) - 0.5f, hash01(k, 5, seed) - 0.5f) * r * 1.2f;
      cv.fill(ring(p, 3.0f + 4.0f * hash01(k, 6, seed), 1.0f),
              withAlpha(lighten(base, 0.5f), 0.8f));
    }
    sparkle(cv, c + vec2(30, -30), 9, rgb(0xFFFFFF));
  }
  return cv.toImage();
}

// The paint texture of an item: the label of a spray can, the body of a pen, the lid of a pot.
engine::Image paintTexture(const ColorCategory& cat, int i) {
  Rgba base = colorOf(cat.colors[i]);
  // Starts opaque in the base colour, so the layers below tint it and the texture has no holes.
  Canvas cv(kSwatch, kSwatch, base);
  if (cat.family == ColorFamily::Spray && i >= kFirstPatternSpray)
    cv.shade([&](vec2 p) { return patternPixel(i - kFirstPatternSpray, p / float(kSwatch)); });
  else if (cat.family == ColorFamily::Spray && (i == 6 || i == 7))
    cv.shade([&](vec2 p) { return mix(base, rgb(0x2050FF), p.y / kSwatch); });
  cv.shade([&](vec2 p) {  // a soft vertical sheen
    float t = p.x / kSwatch;
    // A bell curve centred at 30 percent of the width with alpha 0.35 at its peak. A seventh of
    // the width to either side it has dropped to about 0.13.
    float sheen = std::exp(-std::pow((t - 0.3f) * 7.0f, 2.0f)) * 0.35f;
    return Rgba(1, 1, 1, sheen);
  });
  cv.fill(roundRect(vec2(64, 100), vec2(52, 7), 7), Rgba(1, 1, 1, 0.55f));
  return cv.toImage();
}

// A drop of clear glue: faint inside with a brighter rim, so that the rings stamped again and
// again at growing sizes read as ripples on a wet film.
engine::Image glueDrop(int size) {
  Canvas cv(size, size);
  cv.shade([&](vec2 p) {
    float d = glm::length(p - vec2(size * 0.5f)) / (size * 0.5f);
    // Rises until 0.85 of the radius and falls again to the border. With the line below, alpha is
    // 0.12 in the middle, 0.52 on the rim and 0 at the border, so a stamp shows no square corners.
    float rim = glm::smoothstep(0.55f, 0.85f, d) * (1.0f - glm::smoothstep(0.85f, 1.0f, d));
    float a = (0.12f + 0.4f * rim) * (1.0f - glm::smoothstep(0.95f, 1.0f, d));
    return Rgba(0.93f, 0.97f, 1.0f, a);
  });
  return cv.toImage();
}

// White brush with alpha falling off from the centre; `hardness` is where the falloff starts.
engine::Image brush(float hardness, float grain, uint32_t seed, int size = kBrush) {
  Canvas cv(size, size);
  cv.shade([&](vec2 p) {
    float d = glm::length(p - vec2(size * 0.5f)) / (size * 0.5f);
    // Alpha is full up to hardness and 0 from the border circle on. Hardness must be below 1,
    // because smoothstep needs two different edges.
    float a = 1.0f - glm::smoothstep(hardness, 1.0f, d);
    // Grain only lowers alpha: at 0.35 a pixel keeps between 65 and 100 percent of it. Zero skips
    // the hash, so the seed has no effect then.
    if (grain > 0.0f) a *= 1.0f - grain + grain * hash01(int(p.x), int(p.y), seed);
    return Rgba(1, 1, 1, a);
  });
  return cv.toImage();
}

// A normal map (flat = 128,128,255) from a height field over the unit square.
engine::Image reliefFrom(const std::function<float(vec2)>& height, float strength) {
  engine::Image img(kSurface, kSurface);
  // Heights are computed up front because a normal needs its four neighbours, and the height
  // function would otherwise run several times per pixel.
  std::vector<float> h(kSurface * kSurface);
  for (int y = 0; y < kSurface; ++y)
    for (int x = 0; x < kSurface; ++x)
      h[y * kSurface + x] = height(vec2(x + 0.5f, y + 0.5f) / float(kSurface));
  auto at = [&](int x, int y) {
    // Wraps around the borders, as for a tiled surface. Adding kSurface first turns x = -1 into
    // 511 instead of a negative remainder.
    return h[((y + kSurface) % kSurface) * kSurface + (x + kSurface) % kSurface];
  };
  for (int y = 0; y < kSurface; ++y)
    for (int x = 0; x < kSurface; ++x) {
      // Rows run top-down, so "up" in the picture is the previous row.
      vec3 n = glm::normalize(vec3((at(x - 1, y) - at(x + 1, y)) * strength,
                                   (at(x, y + 1) - at(x, y - 1)) * strength, 1.0f));
      auto q = [](float v) {
        // Maps -1..1 to 0..255. A flat slope gives 127.5, which lround takes up to 128.
        return static_cast<uint8_t>(std::lround((v * 0.5f + 0.5f) * 255.0f));
      };
      img.row(y)[x] = {q(n.x), q(n.y), q(n.z), 255};
    }
  return img;
}

float bubblesHeight(vec2 uv) {
  vec2 c = cellular(uv * 14.0f, 51);
  // The cell's hash sets a bubble radius between 0.25 and 0.45 cells.
  float r = 0.25f + 0.2f * c.y;
  // A dome that meets the flat ground at height 0 on its rim; the test also keeps the root's input
  // positive.
  return c.x < r ? std::sqrt(r * r - c.x * c.x) * 2.0f : 0.0f;
}

engine::Image caseSurface(Rgba base, float grain) {
  Canvas cv(kSurface, kSurface, base);
  cv.shade([&](vec2 p) {
    // Black at alpha grain * n can only darken the base, at 0.05 by less than 5 percent.
    float n = fbm(p / 64.0f, 61, 3);
    return Rgba(0, 0, 0, grain * n);
  });
  return cv.toImage();
}

engine::Image tiny(Rgba c) {
  // A flat colour looks the same at any scale, so 8 by 8 pixels are enough.
  return Canvas(8, 8, c).toImage();
}

engine::Image dirtPiece(uint32_t seed) {
  Canvas cv(128, 128);
  Rgba mud = mix(rgb(0x6B4A2E), rgb(0x8A6A3E), hash01(1, 1, seed));
  for (int k = 0; k < 7; ++k) {
    // Blob centres stay within 30 pixels of the middle on either axis, and the largest blob
    // reaches about 31 more, so the piece ends inside the 128 pixel picture.
    vec2 p = vec2(64) + vec2(hash01(k, 1, seed) - 0.5f, hash01(k, 2, seed) - 0.5f) * 60.0f;
    cv.fill(dabShape(p, 10.0f + 18.0f * hash01(k, 3, seed), seed + k), withAlpha(mud, 0.85f), 2.0f);
  }
  return cv.toImage();
}

engine::Image waterRing() {
  Canvas cv(128, 128);
  // The band spans radii 44 to 60, and the feather adds 3 pixels on both sides, ending at 63 of
  // the 64 available.
  cv.fill(ring(vec2(64), 52, 8), Rgba(1, 1, 1, 1), 6.0f);
  return cv.toImage();
}

}  // namespace

void addPaintJobs(std::vector<Job>& jobs) {
  for (const auto& cat : colorCategories())
    for (int i = 0; i < int(cat.colors.size()); ++i) {
      // The job keeps a reference to cat, so the list behind colorCategories() must live until the
      // jobs have run; i is copied because the loop changes it. File numbers start at 1, while the
      // painters take the index from 0.
      jobs.push_back({cat.uiFolder + " " + std::to_string(i), [&cat, i](Pack& p) {
                        p.addTexture(cat.uiFolder + "/" + numbered(cat.picturePrefix, i + 1),
                                     swatch(cat, i));
                        // An empty texture folder marks a category that has swatches but no paint
                        // textures.
                        if (!cat.textureFolder.empty())
                          p.addTexture(cat.textureFolder + "/" + numbered(cat.texturePrefix, i + 1),
                                       paintTexture(cat, i));
                      }});
    }
  jobs.push_back({"brushes", [](Pack& p) {
                    p.addTexture("Texture/Brush/Spray", brush(0.15f, 0.35f, 71));
                    p.addTexture("Texture/Brush/Round", brush(0.6f, 0.0f, 0));
                    // Marker strokes stamp every 0.0001 of the tip's path: a small brush.
                    p.addTexture("Texture/Brush/Marker", brush(0.82f, 0.0f, 0, kMarkerBrush));
                    p.addTexture("Texture/Brush/Glue", glueDrop(kGlueBrush));
                    p.addTexture("Texture/Brush/Dry", brush(0.0f, 0.0f, 0));
                    p.addTexture("Texture/Brush/Acrylic", brush(0.7f, 0.1f, 73));
                  }});
  jobs.push_back({"relief plain", [](Pack& p) {
                    p.addTexture(
                        "Texture/Relief/Plain",
                        reliefFrom([](vec2 uv) { return fbm(uv * 64.0f, 81, 2) * 0.02f; }, 40.0f));
                  }});
  jobs.push_back({"relief poison", [](Pack& p) {
                    // Height range and strength work together as a product: the domes here are up
                    // to 0.9 high, the plain relief at most 0.02, so their strengths cannot be
                    // compared directly.
                    p.addTexture("Texture/Relief/Poison", reliefFrom(bubblesHeight, 30.0f));
                  }});
  jobs.push_back({"relief mud", [](Pack& p) {
                    p.addTexture(
                        "Texture/Relief/Mud",
                        reliefFrom([](vec2 uv) { return fbm(uv * 7.0f, 91, 5) * 0.9f; }, 60.0f));
                  }});
  jobs.push_back({"relief asphalt", [](Pack& p) {
                    p.addTexture("Texture/Relief/Asphalt",
                                 reliefFrom(
                                     [](vec2 uv) {
                                       // Fine noise supplies the grit, and the distance to the
                                       // nearest cell point adds pits at those points with ridges
                                       // between them.
                                       return fbm(uv * 90.0f, 101, 3) * 0.4f +
                                              cellular(uv * 30.0f, 103).x * 0.3f;
                                     },
                                     25.0f));
                  }});
  for (int k = 0; k < patternCount(); ++k)
    jobs.push_back({"pattern " + std::to_string(k), [k](Pack& p) {
                      Canvas cv(kSurface, kSurface);
                      // Dividing by the picture size makes the picture cover uv 0..1 once.
                      cv.shade([k](vec2 px) { return patternPixel(k, px / float(kSurface)); });
                      p.addTexture(numbered("Texture/Pattern/Pattern", k + 1), cv.toImage());
                    }});
  jobs.push_back({"case surfaces", [](Pack& p) {
                    p.addTexture("Texture/Case/Blank", caseSurface(rgb(0xF5F4F7), 0.05f));
                    p.addTexture("Texture/Case/Clear", tiny({0, 0, 0, 0}));
                    p.addTexture("Texture/Case/White", tiny({1, 1, 1, 1}));
                    p.addTexture("Texture/Case/BlackAlpha", tiny({0, 0, 0, 0}));
                    p.addTexture("Texture/Case/DirtLayer", [] {
                      Canvas cv(kSurface, kSurface);
                      cv.shade([](vec2 px) {
                        float n = fbm(px / 90.0f, 111, 4);
                        // Noise below 0.45 leaves the layer clear and above 0.6 gives alpha 0.9;
                        // the narrow band between forms soft patch edges.
                        return withAlpha(rgb(0x6E5134), glm::smoothstep(0.45f, 0.6f, n) * 0.9f);
                      });
                      return cv.toImage();
                    }());
                    // The seed changes with k, so the four pieces differ in blob layout and mud
                    // tone.
                    for (int k = 1; k <= 4; ++k)
                      p.addTexture(numbered("Texture/Clean/Dirt", k), dirtPiece(k * 17));
                    p.addTexture("Texture/WaterColor/Ring", waterRing());
                  }});
}

}  // namespace assetgen
