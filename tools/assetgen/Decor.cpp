/*
 * Paints the decoration, shop, interface and customer pictures of the asset pack from code, with
 * no source images. Each picture function builds Shapes, fills them on a Canvas from back to front
 * and returns an Image, so a later fill covers an earlier one and the order of calls is part of
 * the drawing. The functions share small helpers for outlines, arcs, faces and the die-cut border,
 * and take an index or name that picks colours and motif from fixed tables. addDecorJobs is the
 * entry point: it draws nothing itself but queues closures, and a picture is made and added to the
 * Pack when its job runs. Tables indexed by the same number must therefore keep the same order and
 * length.
 */
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Text.h"

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265358979f;
// Side in pixels of the square pictures. The middle is at 128, so a shape plus its border and
// shadow has to stay within 128 of it or it is cut off at the edge.
constexpr int kArt = 256;
constexpr float kUvHalf = 0.42f;  // 3D stickers and charms: unit outline -> 0.42 of the picture

// Turns the outline, scales it so that the length given by outlineRadius becomes r, then moves it
// to c. A turn of kPi puts the shape upside down.
Shape outlineShape(OutlineKind kind, vec2 c, float r, float turn = 0.0f) {
  Outline o = makeOutline(kind, 96);
  float norm = outlineRadius(o);
  std::vector<vec2> pts;
  for (auto& p : o) {
    // The turn is done before y is negated below, so a positive turn is anticlockwise on the
    // picture: with a quarter turn the point (1, 0) becomes (0, 1) and ends up above c.
    vec2 q(p.x * std::cos(turn) - p.y * std::sin(turn),
           p.x * std::sin(turn) + p.y * std::cos(turn));
    // Picture y grows downwards, hence the minus on q.y.
    pts.push_back(c + vec2(q.x, -q.y) * (r / norm));
  }
  return polygon(pts);
}

// Approximates a curved stroke with ten straight capsules. Since y points down, angles between 0
// and kPi lie below the centre and give a smile, while those between kPi and 2 * kPi lie above it
// and give a frown or a closed eye.
Shape arc(vec2 c, float r, float a0, float a1, float width) {
  // A zero-length piece at the start angle gives unite something to begin with.
  Shape s = capsule(c + vec2(std::cos(a0), std::sin(a0)) * r,
                    c + vec2(std::cos(a0), std::sin(a0)) * r, width);
  const int n = 10;
  for (int i = 0; i < n; ++i) {
    // The end of one piece is the start of the next, so the stroke has no gaps. From 0 to kPi each
    // piece spans 18 degrees.
    float t0 = a0 + (a1 - a0) * i / n, t1 = a0 + (a1 - a0) * (i + 1) / n;
    s = unite(s, capsule(c + vec2(std::cos(t0), std::sin(t0)) * r,
                         c + vec2(std::cos(t1), std::sin(t1)) * r, width));
  }
  return s;
}

// Eyes and mouth are picked separately in face(). A mood added here without its own branch gets
// open eyes and a smile.
enum class Mood { Happy, Love, Sad, Angry, Surprised, Sick, Wink };

// A small cute face centred on c, s = face width.
void face(Canvas& cv, vec2 c, float s, Mood mood = Mood::Happy) {
  // Every offset and size below is a multiple of s, so the same face works at 60 on a flower and
  // at 160 on an expression. Negative y is up: the eyes sit 0.05 s above c.
  Rgba ink = rgb(0x3A2632);
  vec2 le = c + vec2(-0.22f, -0.05f) * s, re = c + vec2(0.22f, -0.05f) * s;
  // Eyes. Surprised and Sad share the open eyes of Happy, so only their mouths tell them apart.
  if (mood == Mood::Love) {
    for (vec2 e : {le, re}) cv.fill(outlineShape(OutlineKind::Heart, e, s * 0.11f), rgb(0xFF3B6B));
  } else if (mood == Mood::Angry || mood == Mood::Sick) {
    for (int k : {-1, 1}) {
      vec2 e = k < 0 ? le : re;
      cv.fill(capsule(e + vec2(-0.08f, -0.03f * k) * s, e + vec2(0.08f, 0.03f * k) * s, s * 0.025f),
              ink);
    }
  } else if (mood == Mood::Wink) {
    // The left eye stays open and the right one becomes an arc over the top of its centre, which
    // reads as a closed lid.
    cv.fill(ellipse(le, vec2(0.05f, 0.07f) * s), ink);
    cv.fill(arc(re, s * 0.06f, kPi * 1.1f, kPi * 1.9f, s * 0.02f), ink);
  } else {
    for (vec2 e : {le, re}) {
      cv.fill(ellipse(e, vec2(0.055f, 0.075f) * s), ink);
      // The glint is moved up and left inside the eye and has to come after the dark ellipse, or
      // it would be hidden.
      cv.fill(circle(e + vec2(-0.015f, -0.025f) * s, s * 0.022f), rgb(0xFFFFFF));
    }
  }
  // Cheeks lie under the eyes and 0.06 s further out. The sign comes from which side of c the eye
  // is on, so they end up at 0.28 s left and right of the middle and 0.09 s below it.
  for (vec2 e : {le, re})
    cv.fill(ellipse(e + vec2(0, 0.14f) * s + vec2((e.x < c.x ? -1 : 1) * 0.06f * s, 0),
                    vec2(0.08f, 0.045f) * s),
            Rgba(1.0f, 0.45f, 0.55f, 0.45f), 3.0f);
  vec2 m = c + vec2(0, 0.12f) * s;
  switch (mood) {
    case Mood::Sad:
      // The centre is lowered by 0.08 s because the arc runs over its top; without that the frown
      // would climb towards the eyes.
      cv.fill(arc(m + vec2(0, 0.08f) * s, s * 0.09f, kPi * 1.15f, kPi * 1.85f, s * 0.02f), ink);
      break;
    case Mood::Surprised:
      cv.fill(ellipse(m + vec2(0, 0.02f) * s, vec2(0.05f, 0.065f) * s), ink);
      break;
    case Mood::Angry:
      cv.fill(capsule(m + vec2(-0.07f, 0.03f) * s, m + vec2(0.07f, 0.03f) * s, s * 0.02f), ink);
      break;
    case Mood::Sick:
      cv.fill(arc(m + vec2(0, 0.05f) * s, s * 0.08f, kPi * 1.1f, kPi * 1.9f, s * 0.02f),
              rgb(0x5A8A3A));
      break;
    // Happy, Love and Wink share this smile, the lower part of a circle from 27 to 153 degrees.
    default:
      cv.fill(arc(m - vec2(0, 0.03f) * s, s * 0.08f, kPi * 0.15f, kPi * 0.85f, s * 0.022f), ink);
  }
}

// White border and soft shadow around whatever is drawn: the die-cut look of a sticker.
engine::Image dieCut(const Canvas& art, float border) {
  // Works on pixels and not on Shapes, so it follows the combined silhouette of everything already
  // painted. The art must be complete before the call, since whatever is added later would get no
  // border.
  int w = art.width(), h = art.height();
  std::vector<float> alpha(w * h), grown(w * h, 0.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) alpha[y * w + x] = art.pixel(x, y).a;
  // Rounded up, so a fractional border never comes out thinner than asked.
  int r = int(std::ceil(border));
  // The disc is listed once and stamped around each solid pixel. A border of 9 gives 253 offsets,
  // so the work grows with the square of the border times the solid area.
  std::vector<std::pair<int, int>> offsets;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (dx * dx + dy * dy <= r * r) offsets.emplace_back(dx, dy);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Pixels less than half opaque do not push the border outwards, which keeps soft edges from
      // widening it. They are still blended with the art at the end.
      if (alpha[y * w + x] < 0.5f) continue;
      for (auto [dx, dy] : offsets) {
        int xx = x + dx, yy = y + dy;
        // Art close to the edge has its border clipped here; without the test the write would
        // leave the array.
        if (xx >= 0 && yy >= 0 && xx < w && yy < h) grown[yy * w + xx] = 1.0f;
      }
    }
  Canvas out(w, h);
  for (int y = 0; y < h; ++y)  // shadow: the grown area, moved and faded
    for (int x = 0; x < w; ++x) {
      // Looking back by (3, 5) moves the shadow right and down. The white pass then covers most of
      // it, leaving a rim on the lower right side.
      int sx = x - 3, sy = y - 5;
      if (sx >= 0 && sy >= 0 && grown[sy * w + sx] > 0.0f)
        out.blendPixel(x, y, Rgba(0.2f, 0.1f, 0.25f, 0.18f));
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (grown[y * w + x] > 0.0f) out.blendPixel(x, y, rgb(0xFFFFFF));
  // The art goes last, over the white, so its half-transparent edge pixels mix with white and not
  // with the background.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.blendPixel(x, y, art.pixel(x, y));
  return out.toImage();
}

// Fills an ellipse with its tips at a and b and a half-width of w. The two points must differ,
// because normalizing a zero vector gives no direction.
void leaf(Canvas& cv, vec2 a, vec2 b, float w) {
  vec2 m = (a + b) * 0.5f, d = glm::normalize(b - a);
  float len = glm::length(b - a) * 0.5f;
  Shape s{[=](vec2 p) {
            vec2 q = p - m;
            // Coordinates along and across the leaf. Divided by the half-length and half-width
            // they turn the ellipse into a unit circle: 0 on the rim and -1 in the middle, so the
            // value is not a distance in pixels.
            vec2 l(glm::dot(q, d), glm::dot(q, vec2(-d.y, d.x)));
            return glm::length(l / vec2(len, w)) - 1.0f;
          },
          glm::min(a, b) - w - 2.0f, glm::max(a, b) + w + 2.0f};
  cv.fill(s, rgb(0x4CC46B));
}

// The motif follows from the index alone, while the catalogue entry supplies just the base colour.
// Reordering stickers() therefore recolours the motifs but does not move them; the cases have to
// be moved along with it.
engine::Image sticker(int k) {
  const Decoration& d = stickers()[k];
  Canvas cv(kArt, kArt);
  vec2 c = cv.center();
  Rgba base = rgb(d.hex);
  // Shading is centred on c whatever the shape, so this suits shapes that sit around the middle.
  // Parts placed elsewhere call shadedBlob with their own centre.
  auto body = [&](const Shape& s, float r) { shadedBlob(cv, s, c, r, base, true); };
  switch (k) {
    case 0:
      body(outlineShape(OutlineKind::Heart, c, 96), 96);
      break;
    case 1:
      // The comma keeps the face as part of the same statement, drawn after the body.
      body(outlineShape(OutlineKind::Star, c, 100), 100), face(cv, c + vec2(0, 8), 90);
      break;
    case 2: {  // strawberry: a heart upside down with seeds and leaves
      Shape s = outlineShape(OutlineKind::Heart, c + vec2(0, 12), 88, kPi);
      body(s, 88);
      // Twelve seeds in three rows of four, 34 apart. The middle row is shifted by 12: the first
      // row starts at -51 and the second at -39, so they do not line up in columns.
      for (int i = 0; i < 12; ++i)
        cv.fill(ellipse(c + vec2(((i % 4) - 1.5f) * 34 + (i / 4 % 2) * 12, -10 + (i / 4) * 32),
                        vec2(4, 6)),
                rgb(0xFFE58A));
      // The leaves fan out from one point; a is the angle from straight up, so 0.9 ends 47 to the
      // right and about 19 above the start.
      for (float a : {-0.9f, -0.3f, 0.3f, 0.9f})
        leaf(cv, c + vec2(0, -62), c + vec2(std::sin(a) * 60, -62 - std::cos(a) * 30), 14);
      break;
    }
    case 3: {  // cherries
      // Stems come before the fruit so that the cherries hide their lower ends, which lie 15
      // pixels above the fruit centres.
      cv.fill(capsule(c + vec2(-40, 30), c + vec2(10, -80), 4), rgb(0x5A8A3A));
      cv.fill(capsule(c + vec2(45, 35), c + vec2(10, -80), 4), rgb(0x5A8A3A));
      leaf(cv, c + vec2(10, -80), c + vec2(70, -95), 16);
      for (vec2 o : {vec2(-40, 45), vec2(45, 50)})
        shadedBlob(cv, circle(c + o, 50), c + o, 50, base, true);
      break;
    }
    case 4: {  // lemon slice
      cv.fill(circle(c, 100), rgb(0xF2C200));
      cv.fill(circle(c, 88), rgb(0xFFF6C8));
      for (int i = 0; i < 8; ++i) {
        // Each wedge covers 45 degrees less 0.06 radians on either side, which leaves pale lines
        // between the segments.
        float a0 = i * kPi / 4 + 0.06f, a1 = (i + 1) * kPi / 4 - 0.06f;
        std::vector<vec2> seg = {c};
        for (int j = 0; j <= 6; ++j) {
          float a = a0 + (a1 - a0) * j / 6;
          seg.push_back(c + vec2(std::cos(a), std::sin(a)) * 80.0f);
        }
        // Shrinking by 3 pulls the wedge away from the centre point as well, where the eight tips
        // would otherwise meet.
        cv.fill(grow(polygon(seg), -3), base);
      }
      blobLight(cv, circle(c, 100), c, 100, true);
      break;
    }
    case 5:
      body(circle(c, 100), 100), face(cv, c, 150);
      break;
    case 6: {  // flower
      for (int i = 0; i < 6; ++i) {
        // Six petals, 60 degrees apart. The middle disc is painted after them and hides their
        // inner ends.
        vec2 p = c + vec2(std::cos(i * kPi / 3), std::sin(i * kPi / 3)) * 58.0f;
        shadedBlob(cv, circle(p, 44), p, 44, base, false);
      }
      shadedBlob(cv, circle(c, 40), c, 40, rgb(0xFFD54A), true);
      face(cv, c, 60);
      break;
    }
    case 7:
      body(outlineShape(OutlineKind::Cloud, c, 110), 110), face(cv, c + vec2(0, 10), 110);
      break;
    case 8: {  // rainbow
      const uint32_t bands[] = {0xFF5E7E, 0xFFA24C, 0xFFE15C, 0x6EDB8F, 0x5DB7FF, 0xA77BFF};
      // Radii run 100, 87, 74, 61, 48, 35. The step of 13 is twice the 6.5 given as width, so the
      // two must be changed together to keep the bands side by side.
      for (int i = 0; i < 6; ++i)
        cv.fill(intersect(ring(c + vec2(0, 40), 100 - i * 13.0f, 6.5f),
                          roundRect(c + vec2(0, -30), vec2(120, 70), 1)),
                rgb(bands[i]));
      for (float x : {-85.0f, 85.0f})
        shadedBlob(cv, outlineShape(OutlineKind::Cloud, c + vec2(x, 45), 42), c + vec2(x, 45), 42,
                   rgb(0xFFFFFF), false);
      break;
    }
    case 9: {  // kitty
      // Ears first, so that the head circle covers their lower corners.
      for (float s : {-1.0f, 1.0f})
        cv.fill(polygon({c + vec2(s * 85, -30), c + vec2(s * 75, -105), c + vec2(s * 25, -75)}),
                base);
      body(circle(c + vec2(0, 10), 92), 92);
      face(cv, c + vec2(0, 14), 140);
      for (float s : {-1.0f, 1.0f})
        for (float dy : {-6.0f, 8.0f})
          cv.fill(capsule(c + vec2(s * 50, 35 + dy * 0.3f), c + vec2(s * 95, 30 + dy), 1.6f),
                  rgb(0x3A2632));
      break;
    }
    case 10: {  // donut
      Shape dough = subtract(circle(c, 100), circle(c, 34));
      shadedBlob(cv, dough, c, 100, rgb(0xE0A060), false);
      // The icing's hole is 42 against 34 in the dough, so an 8-pixel band of dough stays visible
      // round the hole.
      Shape icing = subtract(outlineShape(OutlineKind::Flower, c, 88), circle(c, 42));
      cv.fill(icing, base);
      for (int i = 0; i < 18; ++i) {
        // Sprinkles sit 20 degrees apart. Hashing i varies their distance from the centre without
        // a random generator's state.
        float a = i * 2.0f * kPi / 18 + 0.2f, r = 55 + 18 * hash01(i, 1, 3);
        vec2 p = c + vec2(std::cos(a), std::sin(a)) * r;
        vec2 q = p + vec2(std::cos(a * 3), std::sin(a * 3)) * 8.0f;
        const uint32_t sprinkles[] = {0xFFFFFF, 0x5DB7FF, 0xFFE15C, 0x6EDB8F};
        cv.fill(capsule(p, q, 3), rgb(sprinkles[i % 4]));
      }
      // The light comes after the sprinkles so that it passes over them as well as the icing.
      blobLight(cv, icing, c, 100, true);
      break;
    }
    // Index 11 and anything above it. The tip is 110 below the centre; with the border of 9 and
    // the shadow shift of 5 it reaches 124 of the 128 pixels available, so there is little room to
    // enlarge it.
    default: {  // lightning bolt
      body(polygon({c + vec2(20, -110), c + vec2(-60, 15), c + vec2(-5, 15), c + vec2(-25, 110),
                    c + vec2(60, -20), c + vec2(5, -20)}),
           100);
    }
  }
  return dieCut(cv, 9);
}

// Shared by a 3D sticker's list picture and its mesh texture: the outline fills 0.42 of the
// picture around the centre, as the mesh's texture coordinates expect.
engine::Image puffyArt(const Decoration& d, int k, bool withFace) {
  Canvas cv(kArt, kArt);
  vec2 c = cv.center();
  // 256 * 0.42 is about 107.5, which leaves some 20 pixels on each side for the drop shadow. No
  // dieCut here: a border would make the picture larger than the outline the mesh is mapped to.
  float r = kArt * kUvHalf;
  Shape s = outlineShape(d.outline, c, r);
  Rgba base = rgb(d.hex);
  dropShadow(cv, s, vec2(4, 7), 10, 0.28f);
  shadedBlob(cv, s, c, r, base, true);
  cv.fill(outline(grow(s, -6), 1.5f), Rgba(1, 1, 1, 0.35f));
  // Ears and muzzle are painted over the finished body but before face(), whose eyes and mouth
  // must end up on top of the muzzle.
  if (d.outline == OutlineKind::Circle && withFace) {  // bear: ears and a muzzle
    for (float sx : {-1.0f, 1.0f}) {
      vec2 e = c + vec2(sx * r * 0.62f, -r * 0.62f);
      cv.fill(circle(e, r * 0.24f), darken(base, 0.1f));
      cv.fill(circle(e, r * 0.13f), rgb(0xF6C7A8));
    }
    cv.fill(ellipse(c + vec2(0, r * 0.3f), vec2(r * 0.34f, r * 0.26f)), rgb(0xF3D9C0));
    cv.fill(ellipse(c + vec2(0, r * 0.2f), vec2(r * 0.09f, r * 0.06f)), rgb(0x3A2632));
  }
  // The comma puts both calls under the if; as two statements the light would fall on every
  // outline.
  if (d.outline == OutlineKind::Flower)
    cv.fill(circle(c, r * 0.32f), rgb(0xFFC83D)),
        blobLight(cv, circle(c, r * 0.32f), c, r * 0.32f, true);
  // Three facet lines start at -0.5 r, 0 and 0.5 r near the top and meet at one point 0.8 r below
  // the centre.
  if (d.outline == OutlineKind::Gem)
    for (int i = 0; i < 3; ++i)
      cv.fill(capsule(c + vec2(-r * 0.5f + i * r * 0.5f, -r * 0.6f), c + vec2(0, r * 0.8f), 1.2f),
              Rgba(1, 1, 1, 0.35f));
  // Gems keep their facets clear and get no face. The bear's face is raised by 0.05 r to suit the
  // muzzle, others are lowered by the same amount. Indices 1, 4, 7 and so on wink.
  if (withFace && d.outline != OutlineKind::Gem)
    face(cv, c + vec2(0, d.outline == OutlineKind::Circle ? -r * 0.05f : r * 0.05f), r * 1.1f,
         k % 3 == 1 ? Mood::Wink : Mood::Happy);
  return cv.toImage();
}

engine::Image pendantPicture(const Decoration& d) {
  Canvas cv(kArt, kArt);
  // Moved down by 26 to make room for the chain: with r = 80 the round charm spans 74 to 234.
  vec2 c = cv.center() + vec2(0, 26);
  float r = 80;
  Rgba gold = rgb(0xE8B64A);
  for (int i = 0; i < 5; ++i) {  // chain
    vec2 p(c.x, 18 + i * 14.0f);
    // Even links are open and wide, odd ones solid and narrow, as if seen edge on. Their centres
    // run from y = 18 to 74.
    cv.fill(i % 2 ? ellipse(p, vec2(3, 8)) : outline(ellipse(p, vec2(6, 9)), 2.0f), gold);
  }
  cv.fill(ring(vec2(c.x, c.y - r - 10), 12, 3.5f), gold);
  Shape s = outlineShape(d.outline, c, r);
  dropShadow(cv, s, vec2(4, 6), 8, 0.3f);
  // The gold copy is 5 pixels larger and lies under the coloured one, so it shows as a rim. It
  // also covers the lower part of the hanging ring, so the ring has to be drawn earlier.
  cv.fill(grow(s, 5), gold);
  shadedBlob(cv, s, c, r, rgb(d.hex), true);
  // A disc of 48 minus one of 44 that is moved right and up leaves a crescent that is thickest at
  // the lower left.
  if (d.outline == OutlineKind::Circle)  // a crescent moon on the round charm
    cv.fill(subtract(circle(c, r * 0.6f), circle(c + vec2(r * 0.3f, -r * 0.2f), r * 0.55f)),
            rgb(0xFFD24A));
  sparkle(cv, c + vec2(r * 0.8f, -r * 0.7f), 12, rgb(0xFFFFFF));
  return cv.toImage();
}

engine::Image pendantBack(int k) {
  static const uint32_t tints[] = {0xFFE0EC, 0xFFF3C4, 0xE4F6FF, 0xF0E4FF,
                                   0xE2F8E8, 0xFFE8D6, 0xE8ECFF, 0xFDE2F3};
  Canvas cv(kArt, kArt);
  vec2 c = cv.center();
  // The tints repeat after eight, so the catalogue may hold more pendants than there are colours.
  Rgba t = rgb(tints[k % 8]);
  cv.fill(roundRect(c, vec2(118), 36),
          [&](vec2 p, float) { return mix(rgb(0xFFFFFF), t, glm::length(p - c) / 150.0f); });
  cv.fill(outline(roundRect(c, vec2(110), 30), 2.0f), withAlpha(darken(t, 0.15f), 0.8f));
  // k is added to the angle in radians, so the group of sparkles is turned differently for each
  // pendant.
  for (int i = 0; i < 5; ++i)
    sparkle(cv, c + vec2(std::cos(i * 1.3f + k), std::sin(i * 1.3f + k)) * 85.0f, 7,
            withAlpha(darken(t, 0.2f), 0.9f));
  return cv.toImage();
}

engine::Image handleSticker(int k) {
  Canvas cv(kArt, kArt);
  vec2 c = cv.center();
  static const uint32_t tints[] = {0xFF8FB1, 0xFFD24A, 0x7FD3F0, 0xA8E05F, 0xC39BF0, 0xFFB38A};
  // tints and motif are both indexed directly, so k must be 0 to 5. The loop in addDecorJobs uses
  // the same six.
  Rgba t = rgb(tints[k]);
  shadedBlob(cv, circle(c, 104), c, 104, lighten(t, 0.4f), false);
  cv.fill(ring(c, 92, 3), rgb(0xFFFFFF));
  static const OutlineKind motif[] = {OutlineKind::Heart,  OutlineKind::Star, OutlineKind::Cloud,
                                      OutlineKind::Flower, OutlineKind::Gem,  OutlineKind::Drop};
  Shape m = outlineShape(motif[k], c, 62);
  shadedBlob(cv, m, c, 62, t, true);
  // Index 4 is the gem, which has no face here either.
  if (k != 4) face(cv, c + vec2(0, 6), 70, k % 2 ? Mood::Wink : Mood::Happy);
  return dieCut(cv, 7);
}

// ---- shop decorations ----

Rgba clothPixel(int k, vec2 uv) {
  // Eight cells per unit of uv. Both callers pass values of zero or more, and uv may exceed 1,
  // where the pattern simply continues.
  vec2 g = uv * 8.0f;
  switch (k) {
    case 0: {  // red gingham
      // a and b mark odd columns and rows. Where both are odd the cloth is darkest, where one is
      // it is half tinted, and elsewhere it is nearly white, like crossing threads.
      bool a = int(std::floor(g.x)) % 2, b = int(std::floor(g.y)) % 2;
      return a && b ? rgb(0xD9374B) : (a || b) ? rgb(0xEC97A2) : rgb(0xFFF5F5);
    }
    case 1:
      return std::fmod(g.x, 1.0f) < 0.5f ? rgb(0x7FB8E8) : rgb(0xEAF4FF);  // blue stripes
    case 2: {                                                              // polka
      // Position inside the cell measured from its middle, -0.5 to 0.5, so each cell repeats the
      // same dot.
      vec2 f = g - glm::floor(g) - 0.5f;
      return glm::length(f) < 0.2f ? rgb(0xFFFFFF) : rgb(0xF7A6C4);
    }
    case 3: {  // little flowers
      vec2 f = (g - glm::floor(g) - 0.5f) * 2.0f;
      float a = std::atan2(f.y, f.x), r = glm::length(f);
      if (r < 0.18f) return rgb(0xFFD54A);
      // The limit swings between 0.30 and 0.60 five times round the circle, giving five petals.
      // The cell edge is at 1 here, so flowers never touch.
      return r < 0.45f + 0.15f * std::cos(5 * a) ? rgb(0xFFFFFF) : rgb(0x9ED9A9);
    }
    case 4:
      return (int(std::floor(g.x)) + int(std::floor(g.y))) % 2 ? rgb(0xF4E3B5)
                                                               : rgb(0xFFFBEF);  // cream checker
    default: {                                                                   // waves
      // Six stripes pairs across one unit of uv. The inner sine shifts them sideways by up to 0.15
      // of a pair, which bends the straight edges into waves.
      float w = std::sin((uv.x * 6.0f + 0.15f * std::sin(uv.y * 40.0f)) * 2 * kPi);
      return w > 0.0f ? rgb(0xC9B6FF) : rgb(0xF3EEFF);
    }
  }
}

engine::Image clothTexture(int k) {
  Canvas cv(512, 512);
  // One unit of uv over the whole 512 pixels makes each cell 64 pixels wide.
  cv.shade([k](vec2 p) {
    Rgba c = clothPixel(k, p / 512.0f);
    // Darkens every second pixel in a checkerboard by 0.06.
    float weave = 0.06f * ((int(p.x) + int(p.y)) % 2);  // a woven grain
    return darken(c, weave);
  });
  return cv.toImage();
}

engine::Image clothButton(int k) {
  Canvas cv(kArt, kArt);
  vec2 c = cv.center();
  Shape s = roundRect(c, vec2(100), 26);
  dropShadow(cv, s, vec2(4, 6), 8, 0.3f);
  // Dividing by 128 makes a cell 16 pixels wide, so the 200-pixel button shows about twelve cells
  // and the pattern is still readable at a small size.
  cv.fill(s, [k](vec2 p, float) { return clothPixel(k, p / 128.0f); });
  cv.fill(outline(s, 5), rgb(0xFFFFFF));
  blobLight(cv, s, c, 110, false);
  return cv.toImage();
}

// The shop's dryers and glue bottles; the props the craft steps hand over wear the same colours.
constexpr uint32_t kDryerTints[] = {0xFF8FB1, 0x7FD3F0, 0xFFD24A, 0xA8E05F, 0xC39BF0, 0x3A3A48};
constexpr uint32_t kGlueTints[] = {0xFFFFFF, 0xFFB3CF, 0xBDE8FF, 0xFFE9A8, 0xCFF5C9, 0xDCCBFF};
constexpr uint32_t kGlueNozzle = 0xFF7A45;

engine::Image dryerPicture(int k) {
  Canvas cv(kArt, kArt);
  Rgba t = rgb(kDryerTints[k]);
  Shape handle = polygon({{120, 130}, {150, 130}, {138, 230}, {110, 228}});
  Shape body = unite(circle({110, 100}, 62), roundRect({165, 100}, vec2(55, 34), 20));
  // One shadow for body and handle together; two separate ones would darken twice where they
  // overlap.
  dropShadow(cv, unite(body, handle), vec2(5, 7), 8, 0.3f);
  // The handle is painted before the body, which hides its top end.
  shadedBlob(cv, handle, {130, 180}, 50, darken(t, 0.12f), false);
  shadedBlob(cv, body, {120, 100}, 70, t, true);
  cv.fill(roundRect({222, 100}, vec2(8, 30), 6), darken(t, 0.3f));
  cv.fill(circle({110, 100}, 30), lighten(t, 0.5f));
  cv.fill(ring({110, 100}, 30, 3), darken(t, 0.2f));
  for (int i = 0; i < 3; ++i)
    cv.fill(capsule({238.0f, 80.0f + i * 20}, {252.0f, 80.0f + i * 20}, 2.5f),
            withAlpha(rgb(0x9AD8FF), 0.8f));
  return cv.toImage();
}

engine::Image gluePicture(int k) {
  Canvas cv(kArt, kArt);
  Rgba t = rgb(kGlueTints[k]);
  vec2 c = cv.center();
  Shape body = roundRect(c + vec2(0, 30), vec2(58, 85), 30);
  Shape neck =
      polygon({c + vec2(-22, -58), c + vec2(22, -58), c + vec2(8, -110), c + vec2(-8, -110)});
  // The shadow uses the joined shape, as for the dryer, so that it has an even tone.
  dropShadow(cv, unite(body, neck), vec2(4, 6), 8, 0.3f);
  shadedBlob(cv, neck, c + vec2(0, -80), 40, rgb(kGlueNozzle), true);
  shadedBlob(cv, body, c + vec2(0, 20), 90, t, true);
  cv.fill(roundRect(c + vec2(0, 40), vec2(44, 30), 10), rgb(kGlueNozzle));
  TextPainter::instance().draw(cv, "GLUE", c + vec2(0, 40), 26, rgb(0xFFFFFF));
  return cv.toImage();
}

// Bodies of the hand-held props, wrapped round their turned meshes: u goes round, the picture's
// bottom is the mesh's base and its top the tip.
constexpr int kPropSide = 128;

// A glue bottle: tinted body with an orange label, orange shoulder and nozzle.
engine::Image glueBottleTexture(int k) {
  const Rgba body = rgb(kGlueTints[k]), nozzle = rgb(kGlueNozzle);
  Canvas cv(kPropSide, kPropSide);
  cv.shade([&](vec2 p) {
    const float v = 1.0f - p.y / kPropSide;  // 0 at the base, 1 at the tip
    // The cosine makes one full turn across the width, so left and right edges have the same
    // brightness and no seam shows where they meet. It runs from 1.0 at the edges to 0.7 in the
    // middle.
    const float shade = 0.85f + 0.15f * std::cos(p.x / kPropSide * 2 * kPi);
    // The nozzle colour starts at 0.62 of the height, about 49 pixels from the top. The label is a
    // lighter band between 0.3 and 0.5.
    Rgba c = v > 0.62f ? nozzle : (v > 0.3f && v < 0.5f ? lighten(nozzle, 0.15f) : body);
    // Just the colour is multiplied; alpha is set back to 1 so the shading cannot make the bottle
    // transparent.
    return Rgba(glm::vec3(c) * shade, 1.0f);
  });
  return cv.toImage();
}

// A hair dryer: tinted shell, a dark grille at the back and a dark rim at the mouth.
engine::Image dryerTexture(int k) {
  const Rgba shell = rgb(kDryerTints[k]);
  Canvas cv(kPropSide, kPropSide);
  cv.shade([&](vec2 p) {
    const float v = 1.0f - p.y / kPropSide;  // 0 at the back, 1 at the mouth
    // A stronger swing than on the bottle, from 1.0 at the seam down to 0.6 opposite it, with both
    // edges equal again.
    const float shade = 0.8f + 0.2f * std::cos(p.x / kPropSide * 2 * kPi);
    Rgba c = v < 0.12f || v > 0.9f ? darken(shell, 0.45f) : shell;
    return Rgba(glm::vec3(c) * shade, 1.0f);
  });
  return cv.toImage();
}

// The frame round a selected sticker: a dashed white outline with a soft dark edge.
engine::Image stickerFrame() {
  Canvas cv(kArt, kArt);
  const vec2 c = cv.center();
  const Shape border = outline(roundRect(c, vec2(116), 18), 4);
  cv.fill(grow(border, 2), withAlpha(rgb(0x3A3A48), 0.35f), 3);
  cv.shade([&](vec2 p) {
    const float d = border.sdf(p);
    // The pattern repeats every 48 pixels of x + y, so along a straight side a dash is about 31
    // pixels long and a gap about 17.
    const bool dash = std::fmod((p.x + p.y) / 24.0f, 2.0f) < 1.3f;
    // A negative distance means inside the border. Gaps return a fully transparent colour.
    return dash && d < 0 ? rgb(0xFFFFFF) : Rgba(0.0f);
  });
  return cv.toImage();
}

// ---- interface pictures ----

engine::Image modePicture(int mode) {
  static const uint32_t tints[] = {0xFF8FB1, 0xFFB35C, 0x7FD3F0, 0xA8E05F, 0xC39BF0, 0x5EC8F2};
  Canvas cv(kArt, kArt);
  vec2 c = cv.center();
  // mode must be 0 to 5. The order has to match the names in the \"modes\" job, which numbers the
  // picture and its label alike.
  Rgba t = rgb(tints[mode]);
  Shape tile = roundRect(c, vec2(112), 40);
  dropShadow(cv, tile, vec2(4, 7), 9, 0.3f);
  // The tile spans y = 16 to 240, so the fraction goes from 0 at the top, the lighter end, to 1 at
  // the bottom.
  cv.fill(tile, [&](vec2 p, float) { return mix(lighten(t, 0.45f), t, (p.y - 16) / 224.0f); });
  switch (mode) {
    case 0: {  // spray can
      Shape can = roundRect(c + vec2(0, 20), vec2(42, 70), 14);
      shadedBlob(cv, can, c + vec2(0, 20), 70, rgb(0xFF5C8A), true);
      cv.fill(roundRect(c + vec2(0, -62), vec2(20, 14), 5), rgb(0xF2F2F2));
      cv.fill(roundRect(c + vec2(0, 30), vec2(42, 18), 2), rgb(0xFFFFFF));
      // The middle argument of hash01 separates x, y and size, so the three vary independently for
      // one droplet. They stay to the upper right of the cap.
      for (int i = 0; i < 14; ++i)
        cv.fill(circle(c + vec2(40 + hash01(i, 1, 9) * 50, -80 + hash01(i, 2, 9) * 40),
                       2 + 3 * hash01(i, 3, 9)),
                withAlpha(rgb(0xFF5C8A), 0.8f));
      break;
    }
    case 1: {  // acrylic blob with a brush
      shadedBlob(cv, outlineShape(OutlineKind::Cloud, c + vec2(-10, 25), 70), c + vec2(-10, 25), 70,
                 rgb(0xFFB35C), true);
      cv.fill(capsule(c + vec2(20, -20), c + vec2(80, -90), 8), rgb(0x8B5A2B));
      cv.fill(capsule(c + vec2(5, -5), c + vec2(22, -22), 13), rgb(0xFF6F61));
      break;
    }
    case 2: {  // pop bubbles
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
          vec2 p = c + vec2((x - 1) * 56.0f, (y - 1) * 56.0f);
          // Nine points sampled along one row of the pattern, at 0.0 to 0.8, give each bubble its
          // own colour.
          shadedBlob(cv, circle(p, 24), p, 24, patternPixel(1, vec2(0.1f * (x + y * 3), 0)), true);
        }
      break;
    }
    case 3: {  // stencil
      Shape sheet = roundRect(c, vec2(76, 86), 12);
      cv.fill(sheet, rgb(0xFFFFFF));
      cv.fill(outlineShape(OutlineKind::Star, c + vec2(-22, -24), 36), rgb(0xA8E05F));
      cv.fill(outlineShape(OutlineKind::Heart, c + vec2(26, 34), 30), rgb(0x7FB8E8));
      cv.fill(outline(sheet, 2), darken(t, 0.25f));
      break;
    }
    case 4: {  // watercolour drops in a cup
      cv.fill(roundRect(c + vec2(0, 40), vec2(80, 44), 30), rgb(0xFFFFFF));
      cv.fill(ellipse(c + vec2(0, 10), vec2(76, 20)), patternPixel(9, vec2(0.3f, 0.4f)));
      for (int i = 0; i < 3; ++i) {
        vec2 p = c + vec2((i - 1) * 44.0f, -50.0f - (i % 2) * 18.0f);
        // The drops borrow the tile colours 2, 3 and 4.
        shadedBlob(cv, outlineShape(OutlineKind::Drop, p, 24), p, 24, rgb(tints[(i + 2) % 6]),
                   true);
      }
      break;
    }
    default: {  // syringe with liquid
      cv.fill(roundRect(c + vec2(0, 10), vec2(26, 72), 8), rgb(0xFFFFFF));
      cv.fill(roundRect(c + vec2(0, 38), vec2(22, 42), 6), rgb(0x5EC8F2));
      cv.fill(roundRect(c + vec2(0, -72), vec2(40, 6), 3), rgb(0xB0B0C0));
      cv.fill(capsule(c + vec2(0, 86), c + vec2(0, 112), 3), rgb(0xB0B0C0));
      // The highlight repeats the barrel's shape and follows the liquid, so it looks like glass in
      // front of it.
      blobLight(cv, roundRect(c + vec2(0, 10), vec2(26, 72), 8), c, 80, true);
    }
  }
  return cv.toImage();
}

engine::Image wordPicture(const std::string& text, int w, int h, Rgba fill, Rgba edge) {
  Canvas cv(w, h);
  const TextPainter& tp = TextPainter::instance();
  // The text size is limited by the picture less 24 pixels in width and by 0.7 of its height,
  // which leaves room for the outline and the lowered shadow. At 512 by 160 the limits are 488 and
  // 112.
  float size = tp.fit(text, w - 24.0f, h * 0.7f);
  // The shadow is the same text 4 pixels lower with a slightly heavier edge, drawn first so the
  // real text covers most of it.
  tp.draw(cv, text, vec2(w * 0.5f, h * 0.5f + 4), size, Rgba(0.3f, 0.1f, 0.3f, 0.35f),
          Rgba(0.3f, 0.1f, 0.3f, 0.35f), 6);
  tp.draw(cv, text, vec2(w * 0.5f, h * 0.5f), size, fill, edge, 5);
  return cv.toImage();
}

engine::Image talkBubble(const std::string& text, Rgba accent) {
  constexpr int w = 512, h = 220;
  Canvas cv(w, h);
  // The bubble's body is 472 wide and centred at y = 96; the tail hangs from its lower left. Text
  // kept within 420 has 26 pixels free on each side.
  Shape bubble =
      unite(roundRect({w * 0.5f, 96}, {236, 80}, 44), polygon({{120, 160}, {170, 160}, {96, 214}}));
  dropShadow(cv, bubble, vec2(3, 5), 7, 0.25f);
  cv.fill(bubble, rgb(0xFFFFFF));
  cv.fill(outline(bubble, 3), accent);
  const TextPainter& tp = TextPainter::instance();
  // Two lines at most, split at the space nearest the middle.
  std::vector<std::string> lines = {text};
  // Measured at the largest size used, 40, so short sentences stay on one line.
  if (tp.width(text, 40) > 420) {
    size_t mid = text.size() / 2, cut = text.find(' ', mid);
    size_t back = text.rfind(' ', mid);
    if (back != std::string::npos && (cut == std::string::npos || mid - back < cut - mid))
      cut = back;
    // A text without spaces stays on one line and is made to fit by size alone. The space at the
    // cut is dropped.
    if (cut != std::string::npos) lines = {text.substr(0, cut), text.substr(cut + 1)};
  }
  float size = 40;
  // Both lines take the size of the one that needs the smaller, so they match.
  for (auto& l : lines) size = std::min(size, tp.fit(l, 420, 40));
  // Centres the block on y = 96. Two lines at size 40 land at 73 and 119, a single one at 96.
  for (size_t i = 0; i < lines.size(); ++i)
    tp.draw(cv, lines[i], vec2(w * 0.5f, 96 + (i - (lines.size() - 1) * 0.5f) * size * 1.15f), size,
            rgb(0x4A2A4A));
  return cv.toImage();
}

// The first four names are free-standing pictures; the rest are a white mark on a round tinted
// button. A name has to agree between kIcons, the colour table and its mark below. One that
// matches nothing gives a plain grey button.
void icon(Canvas& cv, const std::string& name) {
  vec2 c = cv.center();
  Rgba ink = rgb(0xFFFFFF);
  if (name == "Coin") {
    shadedBlob(cv, circle(c, 54), c, 54, rgb(0xFFC93C), true);
    cv.fill(ring(c, 40, 4), rgb(0xE89A1E));
    TextPainter::instance().draw(cv, "$", c, 54, rgb(0xE89A1E));
  } else if (name == "Star") {
    shadedBlob(cv, outlineShape(OutlineKind::Star, c, 58), c, 58, rgb(0xFFD24A), true);
  } else if (name == "Heart") {
    shadedBlob(cv, outlineShape(OutlineKind::Heart, c, 54), c, 54, rgb(0xFF5C8A), true);
  } else if (name == "Gem") {
    shadedBlob(cv, outlineShape(OutlineKind::Gem, c, 52), c, 52, rgb(0x9F7BFF), true);
  } else {
    static const std::pair<const char*, uint32_t> tints[] = {
        {"Play", 0x5ED68A},     {"Ok", 0x5ED68A},    {"Close", 0xFF6F61},   {"Lock", 0xB0A8C0},
        {"Settings", 0x8E86A8}, {"Album", 0x7FB8E8}, {"Shop", 0xFF8FB1},    {"SignIn", 0xFFB35C},
        {"Undo", 0x7FD3F0},     {"Video", 0xC39BF0}, {"Hammer", 0xD9A05B},  {"Treasure", 0xE0A060},
        {"Music", 0x9F7BFF},    {"Sound", 0x5BC0EB}, {"Vibrate", 0xFF9E6B}, {"Home", 0xFF8FB1},
        {"Share", 0x5ED68A},    {"Back", 0x7FD3F0},  {"Resize", 0x5BC0EB}};
    uint32_t hex = 0xAAAAAA;
    for (auto& [n, h] : tints)
      if (name == n) hex = h;
    Shape button = circle(c, 56);
    dropShadow(cv, button, vec2(0, 5), 6, 0.3f);
    shadedBlob(cv, button, c, 56, rgb(hex), true);
    if (name == "Play")
      cv.fill(polygon({c + vec2(-16, -24), c + vec2(26, 0), c + vec2(-16, 24)}), ink);
    if (name == "Ok")
      cv.fill(unite(capsule(c + vec2(-24, 2), c + vec2(-6, 20), 6),
                    capsule(c + vec2(-6, 20), c + vec2(26, -18), 6)),
              ink);
    if (name == "Close")
      cv.fill(unite(capsule(c - vec2(20), c + vec2(20), 6),
                    capsule(c + vec2(-20, 20), c + vec2(20, -20), 6)),
              ink);
    // The shaft is drawn first and the two heads cover its ends; the short arc sits in the upper
    // left quarter.
    if (name == "Resize") {  // a two-headed arrow along the diagonal, with a turn mark
      cv.fill(capsule(c + vec2(-18, 18), c + vec2(18, -18), 5), ink);
      cv.fill(polygon({c + vec2(28, -28), c + vec2(4, -24), c + vec2(24, -4)}), ink);
      cv.fill(polygon({c + vec2(-28, 28), c + vec2(-4, 24), c + vec2(-24, 4)}), ink);
      cv.fill(arc(c, 34, -2.6f, -1.1f, 3), ink);
    }
    if (name == "Back")
      cv.fill(unite(capsule(c + vec2(16, -22), c + vec2(-10, 0), 6),
                    capsule(c + vec2(-10, 0), c + vec2(16, 22), 6)),
              ink);
    if (name == "Lock") {
      cv.fill(roundRect(c + vec2(0, 10), vec2(24, 20), 5), ink);
      // The rectangle keeps the upper half of the ring, leaving a shackle whose ends reach the
      // lock's body.
      cv.fill(intersect(ring(c + vec2(0, -8), 16, 5), roundRect(c + vec2(0, -20), vec2(30, 14), 1)),
              ink);
      cv.fill(capsule(c + vec2(0, -12), c + vec2(0, 2), 5), ink);
    }
    if (name == "Settings") {
      // Eight thick spokes under a disc leave just their ends showing as gear teeth. The hole is a
      // small disc in the button's colour, not a real opening.
      for (int i = 0; i < 8; ++i)
        cv.fill(capsule(c, c + vec2(std::cos(i * kPi / 4), std::sin(i * kPi / 4)) * 30.0f, 7), ink);
      cv.fill(circle(c, 22), ink);
      cv.fill(circle(c, 9), rgb(hex));
    }
    if (name == "Album") {
      cv.fill(roundRect(c, vec2(30, 24), 5), ink);
      // Details within the white marks use the button's flat colour, so they look cut out of the
      // mark.
      cv.fill(polygon({c + vec2(-24, 18), c + vec2(-6, -4), c + vec2(8, 10), c + vec2(14, 2),
                       c + vec2(26, 18)}),
              rgb(hex));
      cv.fill(circle(c + vec2(12, -10), 5), rgb(hex));
    }
    if (name == "Shop") {
      cv.fill(roundRect(c + vec2(0, 8), vec2(26, 22), 5), ink);
      cv.fill(
          intersect(ring(c + vec2(0, -12), 14, 4), roundRect(c + vec2(0, -22), vec2(20, 12), 1)),
          ink);
    }
    if (name == "SignIn") {
      cv.fill(roundRect(c + vec2(0, 4), vec2(28, 26), 6), ink);
      cv.fill(roundRect(c + vec2(0, -16), vec2(28, 6), 3), rgb(0xFF6F61));
      cv.fill(unite(capsule(c + vec2(-12, 6), c + vec2(-3, 15), 4),
                    capsule(c + vec2(-3, 15), c + vec2(14, -4), 4)),
              rgb(hex));
    }
    if (name == "Undo") {
      // Runs clockwise from the left over the top and right to the bottom, 252 degrees in all.
      cv.fill(arc(c + vec2(4, 4), 20, -kPi * 0.9f, kPi * 0.5f, 6), ink);
      cv.fill(polygon({c + vec2(-34, -6), c + vec2(-8, -6), c + vec2(-20, -26)}), ink);
    }
    if (name == "Video") {
      cv.fill(roundRect(c + vec2(-6, 0), vec2(22, 16), 5), ink);
      cv.fill(polygon({c + vec2(14, 0), c + vec2(30, -14), c + vec2(30, 14)}), ink);
    }
    if (name == "Hammer") {
      cv.fill(capsule(c + vec2(-14, 26), c + vec2(10, -6), 5), ink);
      cv.fill(roundRect(c + vec2(10, -14), vec2(22, 11), 4), ink);
    }
    if (name == "Treasure") {
      cv.fill(roundRect(c + vec2(0, 8), vec2(30, 20), 4), ink);
      cv.fill(roundRect(c + vec2(0, -14), vec2(30, 9), 8), ink);
      cv.fill(roundRect(c + vec2(0, 0), vec2(6, 8), 2), rgb(0xFFC93C));
    }
    if (name == "Music") {
      cv.fill(circle(c + vec2(-12, 18), 10), ink);
      cv.fill(circle(c + vec2(16, 12), 10), ink);
      cv.fill(capsule(c + vec2(-3, 18), c + vec2(-3, -22), 3.5f), ink);
      cv.fill(capsule(c + vec2(25, 12), c + vec2(25, -28), 3.5f), ink);
      cv.fill(capsule(c + vec2(-3, -22), c + vec2(25, -28), 5), ink);
    }
    if (name == "Sound") {
      cv.fill(polygon({c + vec2(-26, -10), c + vec2(-12, -10), c + vec2(4, -26), c + vec2(4, 26),
                       c + vec2(-12, 10), c + vec2(-26, 10)}),
              ink);
      // Both waves share one centre and the same angles, about 52 degrees either side of straight
      // right.
      cv.fill(arc(c + vec2(4, 0), 14, -0.9f, 0.9f, 3.5f), ink);
      cv.fill(arc(c + vec2(4, 0), 26, -0.9f, 0.9f, 3.5f), ink);
    }
    if (name == "Vibrate") {
      cv.fill(roundRect(c, vec2(14, 24), 5), ink);
      for (float s : {-1.0f, 1.0f})
        cv.fill(capsule(c + vec2(s * 24, -12), c + vec2(s * 24, 12), 3), ink);
    }
    if (name == "Home") {
      cv.fill(polygon({c + vec2(-30, 0), c + vec2(0, -28), c + vec2(30, 0)}), ink);
      cv.fill(roundRect(c + vec2(0, 12), vec2(20, 16), 3), ink);
      cv.fill(roundRect(c + vec2(0, 18), vec2(6, 10), 2), rgb(hex));
    }
    if (name == "Share") {
      for (vec2 p : {vec2(-18, 0), vec2(16, -18), vec2(16, 18)}) cv.fill(circle(c + p, 9), ink);
      cv.fill(capsule(c + vec2(-18, 0), c + vec2(16, -18), 3.5f), ink);
      cv.fill(capsule(c + vec2(-18, 0), c + vec2(16, 18), 3.5f), ink);
    }
  }
}

// The names are also the last part of the texture path, so renaming one changes the asset's path.
const char* const kIcons[] = {"Coin",   "Star",    "Heart", "Gem",      "Play",     "Ok",
                              "Close",  "Back",    "Lock",  "Settings", "Album",    "Shop",
                              "SignIn", "Undo",    "Video", "Hammer",   "Treasure", "Music",
                              "Sound",  "Vibrate", "Home",  "Share",    "Resize"};

// Customers: a friendly figure seen from the front, for billboards and portraits.
struct Look {
  // Chooses the flared body, the long hair and the bow; the colours below apply to either figure.
  bool female;
  uint32_t skin, hair, shirt;
};
const Look kCustomers[] = {
    {false, 0xF6D2B5, 0x4A2E1E, 0x5DB7FF}, {true, 0xF2C9A5, 0xE0A040, 0xFF8FB1},
    {false, 0xC98B5B, 0x1E1A1A, 0x6EDB8F}, {true, 0xFBE0CC, 0x2A1A2A, 0xC39BF0},
    {false, 0xE8B894, 0xB5562A, 0xFFB35C}, {true, 0x8D5A3B, 0x1A1010, 0x5EC8F2}};

engine::Image customer(const Look& l, int k) {
  Canvas cv(256, 512);
  vec2 head(128, 130);
  Rgba skin = rgb(l.skin), hair = rgb(l.hair), shirt = rgb(l.shirt);
  // The figure is built from the ground up and from back to front: ground shadow, legs, shoes,
  // arms, body, neck, hair, head, fringe, face. Moving a step changes what hides what.
  cv.fill(ellipse(vec2(128, 496), vec2(80, 12)), Rgba(0.2f, 0.1f, 0.2f, 0.25f), 6);
  for (float s : {-1.0f, 1.0f})
    cv.fill(capsule(vec2(128 + s * 26, 380), vec2(128 + s * 30, 480), 17), rgb(0x3A3A58));
  for (float s : {-1.0f, 1.0f})
    cv.fill(ellipse(vec2(128 + s * 34, 486), vec2(26, 13)), rgb(0x2A2430));
  Shape body = l.female ? polygon({{80, 230}, {176, 230}, {206, 400}, {50, 400}})
                        : roundRect(vec2(128, 310), vec2(62, 88), 26);
  // Arms come before the body, so the shirt covers their upper ends at the shoulders.
  for (float s : {-1.0f, 1.0f}) {
    cv.fill(capsule(vec2(128 + s * 58, 250), vec2(128 + s * 80, 360), 15), shirt);
    cv.fill(circle(vec2(128 + s * 80, 368), 15), skin);
  }
  shadedBlob(cv, grow(body, 0), vec2(128, 300), 100, shirt, false);
  cv.fill(capsule(vec2(128, 200), vec2(128, 232), 18), skin);
  // This has to fall between neck and head: it hides the neck, and the head then covers its
  // middle.
  if (l.female)  // long hair behind the head
    cv.fill(unite(circle(head, 90), roundRect(head + vec2(0, 70), vec2(86, 70), 44)), hair);
  shadedBlob(cv, circle(head, 78), head, 78, skin, false);
  // A circle 6 pixels larger than the head, cut to its upper part, with a round bite that parts
  // the hair. It stops 22 pixels above the head's centre, clear of the eyes, whose tops are about
  // 13 above it.
  Shape fringe = subtract(
      intersect(circle(head + vec2(0, -4), 84), roundRect(head + vec2(0, -58), vec2(90, 36), 4)),
      circle(head + vec2(30, -8), 30));
  cv.fill(fringe, hair);
  if (l.female) cv.fill(circle(head + vec2(60, -60), 20), rgb(0xFF5C8A));  // a bow
  face(cv, head + vec2(0, 6), 150, k % 3 == 2 ? Mood::Wink : Mood::Happy);
  return cv.toImage();
}

engine::Image expression(Mood m, uint32_t hex) {
  Canvas cv(kArt, kArt);
  vec2 c = cv.center();
  dropShadow(cv, circle(c, 100), vec2(3, 6), 8, 0.3f);
  shadedBlob(cv, circle(c, 100), c, 100, rgb(hex), true);
  face(cv, c, 160, m);
  // Three small hearts step down to the left from the upper right, at (70, -95), (40, -87) and
  // (10, -79) from the centre.
  if (m == Mood::Love)
    for (int i = 0; i < 3; ++i)
      cv.fill(outlineShape(OutlineKind::Heart, c + vec2(70 - i * 30.0f, -95 + i * 8.0f), 14),
              rgb(0xFF3B6B));
  // The tear lies below the left eye and is drawn after the face so that it covers the cheek.
  if (m == Mood::Sad)
    cv.fill(outlineShape(OutlineKind::Drop, c + vec2(-40, 30), 16), rgb(0x7FD3F0));
  return cv.toImage();
}

}  // namespace

// Appends to jobs and leaves existing entries alone. The closures run after the loops have ended,
// so they capture k by value; a reference would point to a variable that is gone. Numbers in asset
// names start at 1 while indices start at 0, hence k + 1.
void addDecorJobs(std::vector<Job>& jobs) {
  for (int k = 0; k < int(stickers().size()); ++k)
    jobs.push_back({"sticker", [k](Pack& p) {
                      p.addTexture(numbered("Texture/Sticker/Sticker", k + 1), sticker(k));
                    }});
  for (int k = 0; k < int(stickers3D().size()); ++k)
    jobs.push_back({"sticker 3d", [k](Pack& p) {
                      p.addTexture(numbered("Texture/Sticker3D/Sticker3D", k + 1),
                                   puffyArt(stickers3D()[k], k, true));
                    }});
  for (int k = 0; k < int(pendants().size()); ++k)
    jobs.push_back({"pendant", [k](Pack& p) {
                      p.addTexture(numbered("Texture/UI/Pendant/Pendant", k + 1),
                                   pendantPicture(pendants()[k]));
                      p.addTexture(numbered("Texture/UI/PendantBack/PendantBack", k + 1),
                                   pendantBack(k));
                      // The charm's mesh texture uses the same layout as a 3D sticker but without
                      // a face.
                      p.addTexture(numbered("Texture/Pendant/Charm", k + 1),
                                   puffyArt(pendants()[k], k, false));
                    }});
  jobs.push_back({"handle stickers", [](Pack& p) {
                    for (int k = 0; k < 6; ++k)
                      p.addTexture(numbered("Texture/HandleSticker/HandleSticker", k + 1),
                                   handleSticker(k));
                  }});
  // One job makes the pictures of all fashion kinds for a number, so the shop picture and the prop
  // with that number take their colour from the same table entry.
  for (int k = 0; k < kFashionPerKind; ++k)
    jobs.push_back({"fashion", [k](Pack& p) {
                      p.addTexture(numbered("Texture/Fashion/TableCloth/TableCloth", k + 1),
                                   clothButton(k));
                      p.addTexture(numbered("Texture/Fashion/TableClothBack/TableClothBack", k + 1),
                                   clothTexture(k));
                      p.addTexture(numbered("Texture/Fashion/Dryer/Dryer", k + 1), dryerPicture(k));
                      p.addTexture(numbered("Texture/Fashion/Glue/Glue", k + 1), gluePicture(k));
                      p.addTexture(numbered("Texture/Props/Dryer/Dryer", k + 1), dryerTexture(k));
                      p.addTexture(numbered("Texture/Props/GlueBottle/GlueBottle", k + 1),
                                   glueBottleTexture(k));
                    }});
  jobs.push_back({"modes", [](Pack& p) {
                    // Same order as the cases in modePicture; label and picture share the number m
                    // + 1.
                    const char* names[] = {"Spray",   "Acrylic",    "Pop It",
                                           "Stencil", "Watercolor", "Liquid"};
                    for (int m = 0; m < 6; ++m) {
                      p.addTexture(numbered("Texture/UI/GameMode/Mode", m + 1), modePicture(m));
                      p.addTexture(numbered("Texture/UI/GameModeName/ModeName", m + 1),
                                   wordPicture(names[m], 320, 96, rgb(0xFFFFFF), rgb(0xFF6F91)));
                    }
                  }});
  jobs.push_back({"icons", [](Pack& p) {
                    for (const char* name : kIcons) {
                      Canvas cv(128, 128);
                      icon(cv, name);
                      p.addTexture(std::string("Texture/UI/Icon/") + name, cv.toImage());
                    }
                    p.addTexture("Texture/UI/StickerFrame", stickerFrame());
                  }});
  jobs.push_back({"words", [](Pack& p) {
                    const char* praise[] = {"Great!", "Awesome!", "Amazing!", "Perfect!"};
                    const uint32_t fills[] = {0xFFD24A, 0x7FD3F0, 0xFF8FB1, 0xA8E05F};
                    for (int i = 0; i < 4; ++i)
                      p.addTexture(numbered("Texture/UI/Praise/Praise", i + 1),
                                   wordPicture(praise[i], 512, 160, rgb(fills[i]), rgb(0x6A2C4F)));
                    // Digits are named by their own value, so this numbering starts at 0, unlike
                    // the others.
                    for (int d = 0; d <= 9; ++d)
                      p.addTexture(
                          numbered("Texture/UI/Digit/Digit", d),
                          wordPicture(std::to_string(d), 64, 80, rgb(0xFFD24A), rgb(0x8A4A1A)));
                  }});
  jobs.push_back({"talk", [](Pack& p) {
                    struct Talk {
                      const char* name;
                      const char* text;
                      uint32_t accent;
                    };
                    // The name becomes the end of the texture path, and the accent colours the
                    // bubble's outline.
                    const Talk talks[] = {
                        {"DIY1", "Could you decorate a phone case for me?", 0xFF8FB1},
                        {"DIY2", "I would love a pretty flat case!", 0xFF8FB1},
                        {"DIY3", "Can you make me a cute phone grip?", 0xFF8FB1},
                        {"VIP1", "Make it extra special, please!", 0xFFC93C},
                        {"VIP2", "Only the best for me!", 0xFFC93C},
                        {"VIP3", "Surprise me with something amazing!", 0xFFC93C},
                        {"Clean1", "My case is so dirty. Can you clean it?", 0x8B5A2B},
                        {"Clean2", "I spilled paint all over my case!", 0x8B5A2B},
                        {"Clean3", "Please make my old case shine again.", 0x8B5A2B},
                        {"Auction1", "I bid 200 coins!", 0x9F7BFF},
                        {"Auction2", "I will pay more than that!", 0x9F7BFF},
                        {"Auction3", "That beauty must be mine!", 0x9F7BFF},
                        {"Auction4", "Here is my offer!", 0x9F7BFF},
                        {"Auction5", "The highest bid is mine!", 0xFFC93C},
                        {"Thank", "Thank you so much! I love it!", 0x5ED68A},
                    };
                    for (auto& t : talks)
                      p.addTexture(std::string("Texture/UI/Talk/") + t.name,
                                   talkBubble(t.text, rgb(t.accent)));
                  }});
  for (int k = 0; k < int(std::size(kCustomers)); ++k)
    jobs.push_back({"customer", [k](Pack& p) {
                      p.addTexture(numbered("Texture/Customer/Customer", k + 1),
                                   customer(kCustomers[k], k));
                    }});
  jobs.push_back(
      {"expressions", [](Pack& p) {
         // Runs in step with hexes below, six entries each. Wink is left out, so it gets no
         // picture of its own.
         const std::pair<const char*, Mood> moods[] = {
             {"Happy", Mood::Happy}, {"Love", Mood::Love},           {"Sad", Mood::Sad},
             {"Angry", Mood::Angry}, {"Surprised", Mood::Surprised}, {"Sick", Mood::Sick}};
         const uint32_t hexes[] = {0xFFD24A, 0xFFB3CF, 0x9AD8FF, 0xFF8A65, 0xFFE08A, 0xB8E07A};
         for (int i = 0; i < 6; ++i)
           p.addTexture(std::string("Texture/Customer/Face/") + moods[i].first,
                        expression(moods[i].second, hexes[i]));
       }});
}

}  // namespace assetgen
