/*
 * Makes the pictures, meshes and bubble layout data of the blank models, together with the small
 * meshes and tool props. addModelJobs only queues jobs; when run, a model's job draws its picture
 * and builds its mesh from the same catalog entry, so the two agree in shape. Outlines pass
 * through unitOutline, which lets one shape serve both at pixel scale and in metres. bubbleLayout
 * feeds the bubble cases' pictures as well as the layout text, so it must give the same result
 * each time for the same index. Jobs may run side by side, so they only read the catalog lists.
 */
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/MeshBuild.h"

namespace assetgen {
namespace {

using glm::mat4;

constexpr int kPicture = 256;
constexpr float kCaseDepth = 0.012f;
constexpr float kHandleSize = 0.021f;  // half extent of a grip disc
constexpr float kBubbleRadius = 0.0037f;
constexpr float kBubblePitch = 0.0086f;

// Divides by the outline's own radius, so that callers can give the wanted size directly as a
// scale. The radius must not be zero.
Outline unitOutline(OutlineKind kind) {
  Outline o = makeOutline(kind);
  float r = outlineRadius(o);
  for (auto& p : o) p /= r;
  return o;
}

// Flips y, because outlines have y up while pictures count it downwards.
std::vector<vec2> toPixels(const Outline& o, vec2 c, float scale) {
  std::vector<vec2> pts;
  for (auto& p : o) pts.push_back(c + vec2(p.x, -p.y) * scale);
  return pts;
}

// The catalog gives the opening as fractions of the case, with 0.5 in the middle, while CaseShape
// wants metres from the centre and half extents. For a width of 0.078, holeX 0.25 becomes -0.0195.
// Wall, back and bevel keep CaseShape's defaults.
CaseShape caseShape(const CaseModel& m) {
  CaseShape s;
  s.width = m.width, s.height = m.height, s.corner = m.corner, s.depth = kCaseDepth;
  s.hole = glm::vec4((m.holeX - 0.5f) * m.width, (m.holeY - 0.5f) * m.height,
                     m.holeW * m.width * 0.5f, m.holeH * m.height * 0.5f);
  return s;
}

// Bubble centres on the back of a bubble case, in the case's metres (z on the back surface).
std::vector<vec3> bubbleLayout(int k, const CaseModel& m) {
  static const OutlineKind motif[] = {OutlineKind::RoundSquare, OutlineKind::Heart,
                                      OutlineKind::Circle, OutlineKind::Star, OutlineKind::Gem};
  Outline o = unitOutline(motif[k % 5]);
  float scale = m.width * 0.46f;
  // The motif sits below the middle, away from the camera opening.
  vec2 centre(0.0f, -m.height * 0.08f);
  Shape inside = polygon([&] {
    std::vector<vec2> pts;
    for (auto& p : o) pts.push_back(centre + p * scale);
    return pts;
  }());
  std::vector<vec3> out;
  for (int row = -12; row <= 12; ++row)
    for (int col = -6; col <= 6; ++col) {
      // Odd rows shift by half a pitch; row % 2 is -1 for negative odd rows, which still counts as
      // true. Rows 0.87 of a pitch apart make the triangles nearly equilateral, so neighbours are
      // about 0.0086 apart in each direction. With bubbles 0.0074 wide, this leaves a gap of about
      // 1.2 mm.
      vec2 p(col * kBubblePitch + (row % 2 ? kBubblePitch * 0.5f : 0.0f),
             centre.y + row * kBubblePitch * 0.87f);
      // Centres keep 8 mm from the case's edges and from the lower edge of the opening. That is
      // more than twice the bubble radius, so a whole bubble fits beside either.
      bool inCase = std::abs(p.x) < m.width * 0.5f - 0.008f &&
                    std::abs(p.y) < m.height * 0.5f - 0.008f &&
                    p.y < (m.holeY - 0.5f - m.holeH * 0.5f) * m.height - 0.008f;
      // The centre must lie about 1.1 mm inside the motif, so a bubble may reach over the motif's
      // edge by up to 0.7 of its radius. The z value is the painted back, half the depth above the
      // middle as in phoneCase.
      if (inCase && inside.sdf(p) < -kBubbleRadius * 0.3f) out.emplace_back(p, kCaseDepth * 0.5f);
    }
  return out;
}

// ---- pictures ----

void drawCamera(Canvas& cv, vec2 c, vec2 half) {
  cv.fill(roundRect(c, half, std::min(half.x, half.y) * 0.9f), rgb(0x2D2A35));
  bool wide = half.x >= half.y;
  float longHalf = wide ? half.x : half.y, r = std::min(half.x, half.y) * 0.62f;
  // Three lenses need a long side of more than about 1.6 times the short one. Half extents of (40,
  // 20) give r = 12.4 and a limit of 32.2, so three are drawn.
  int lenses = longHalf > r * 2.6f ? 3 : longHalf > r * 1.3f ? 2 : 1;
  vec2 axis = wide ? vec2(1, 0) : vec2(0, 1);
  for (int i = 0; i < lenses; ++i) {
    // Splits the long side into equal cells and puts a lens in the middle of each. For a half
    // length of 40 and three lenses, the offsets are -26.7, 0 and 26.7.
    vec2 p = c + axis * ((i - (lenses - 1) * 0.5f) * (longHalf * 2.0f / lenses));
    cv.fill(circle(p, r * 0.85f), rgb(0x4A4656));
    cv.fill(circle(p, r * 0.5f), rgb(0x14121A));
    cv.fill(circle(p + vec2(-r * 0.18f), r * 0.14f), Rgba(1, 1, 1, 0.7f));
  }
}

// `bubbles` may be null, as it is for plain phone cases. The points are in the case's metres, and
// the same scale takes them and the body to pixels.
engine::Image casePicture(const CaseModel& m, const std::vector<vec3>* bubbles) {
  Canvas cv(kPicture, kPicture);
  // Each case is drawn 220 pixels high whatever its real height, which leaves room in the 256 for
  // the shadow.
  float scale = 220.0f / m.height;
  vec2 c = cv.center() + vec2(0, -2), half = vec2(m.width, m.height) * 0.5f * scale;
  Shape body = roundRect(c, half, m.corner * scale);
  Rgba base = rgb(m.hex);
  dropShadow(cv, body, vec2(5, 6), 8, 0.3f);
  cv.fill(body, [&](vec2 p, float d) {
    float t = (p.x - c.x) / half.x;
    Rgba col = mix(lighten(base, 0.15f), darken(base, 0.12f), t * 0.5f + 0.5f);
    // d is the signed distance to the body's edge, so the outermost 3 pixels form a darker rim
    // around the gradient.
    return d > -3.0f ? darken(base, 0.25f) : col;
  });
  cv.fill(intersect(body,
                    polygon({c + vec2(-half.x, -half.y * 0.2f), c + vec2(half.x, -half.y * 0.75f),
                             c + vec2(half.x, -half.y * 0.45f), c + vec2(-half.x, half.y * 0.1f)})),
          Rgba(1, 1, 1, 0.25f));
  // The same placement as in caseShape, in pixels and with y flipped; change both together, or
  // picture and mesh will show the opening in different places.
  vec2 hc = c + vec2((m.holeX - 0.5f) * 2 * half.x, -(m.holeY - 0.5f) * 2 * half.y);
  drawCamera(cv, hc, vec2(m.holeW, m.holeH) * vec2(half.x, half.y));
  if (bubbles)
    for (auto& b : *bubbles) {
      vec2 p = c + vec2(b.x, -b.y) * scale;
      float r = kBubbleRadius * scale;
      // The colour depends on b.y alone, so all bubbles of one row match. A row 0.05 above the
      // middle reads the pattern at v = 0.4.
      Rgba col = patternPixel(1, vec2(0.5f, 0.5f - b.y * 2.0f));  // rainbow rows
      shadedBlob(cv, circle(p, r), p, r, col, true);
    }
  return cv.toImage();
}

engine::Image flatPicture(const FlatModel& m) {
  Canvas cv(kPicture, kPicture);
  float scale = 215.0f / m.height;
  // Shifted up and left to balance the edge and shadow, which stick out at the lower right.
  vec2 c = cv.center() + vec2(-3, -3), half = vec2(m.width, m.height) * 0.5f * scale;
  Shape body = roundRect(c, half, m.corner * scale);
  Rgba base = rgb(m.hex);
  dropShadow(cv, body, vec2(6, 7), 8, 0.3f);
  // Sampling the distance at p - 5 moves the shape by +5, and its bounds have to move along. The
  // body is painted over it, so only a strip at the right and bottom stays visible as the slab's
  // thickness.
  Shape edge{[f = body.sdf](vec2 p) { return f(p - vec2(5, 5)); }, body.lo + 5.0f, body.hi + 5.0f};
  cv.fill(edge, darken(base, 0.2f));
  cv.fill(body, [&](vec2 p, float) {
    return mix(lighten(base, 0.2f), base, (p.y - c.y) / half.y * 0.5f + 0.5f);
  });
  cv.fill(outline(grow(body, -6), 1.0f), Rgba(1, 1, 1, 0.5f));
  return cv.toImage();
}

engine::Image handlePicture(const HandleModel& m) {
  Canvas cv(kPicture, kPicture);
  vec2 c = cv.center();
  Shape disc = polygon(toPixels(unitOutline(m.outline), c, 100));
  Rgba base = rgb(m.hex);
  dropShadow(cv, disc, vec2(5, 7), 9, 0.3f);
  shadedBlob(cv, disc, c, 100, base, true);
  cv.fill(ring(c, 30, 3), withAlpha(darken(base, 0.15f), 0.6f), 2.0f);
  return cv.toImage();
}

// g indexes the catalog's handle list directly, so it must be within that list.
Shape handleShape(int g, vec2 c, float r) {
  return polygon(toPixels(unitOutline(handleModels()[g].outline), c, r));
}

// The grip under every core picture of handle g.
Canvas coreBase(int g) {
  // The grip is drawn once per job. corePicture takes the canvas by value, so each core is painted
  // on its own copy and the base stays as it was.
  Canvas cv(kPicture, kPicture);
  vec2 c = cv.center();
  Shape disc = handleShape(g, c, 104);
  dropShadow(cv, disc, vec2(4, 6), 8, 0.25f);
  shadedBlob(cv, disc, c, 104, rgb(handleModels()[g].hex), false);
  return cv;
}

// Handle core k of handle g: the insert's design inside the grip's outline.
engine::Image corePicture(Canvas cv, int g, int k) {
  vec2 c = cv.center();
  Shape core = handleShape(g, c, 66);
  // A core radius of 66 over 140 pixels keeps the pattern coordinates between about 0.03 and 0.97,
  // inside the 0..1 that patternPixel expects. k is passed as the pattern number, so it must stay
  // below kPatternLooks.
  cv.fill(core, [k, c](vec2 p, float) { return patternPixel(k, (p - c) / 140.0f + 0.5f); });
  blobLight(cv, core, c, 66, true);
  return cv.toImage();
}

engine::Image coreTexture(int k) {
  // The bare pattern over the full square, without grip or light. It depends on k alone, so core k
  // has the same texture for every handle.
  Canvas cv(kPicture, kPicture);
  cv.shade([k](vec2 p) { return patternPixel(k, p / float(kPicture)); });
  return cv.toImage();
}

engine::Image handleBack(int g) {
  Canvas cv(kPicture, kPicture);
  vec2 c = cv.center();
  Rgba base = lighten(rgb(handleModels()[g].hex), 0.3f);
  cv.fill(circle(c, 118),
          [&](vec2 p, float) { return mix(rgb(0xFFFFFF), base, glm::length(p - c) / 118.0f); });
  for (int i = 0; i < 6; ++i) {
    // 1.047 is about 60 degrees, so the six sparkles are evenly spread.
    float a = i * 1.047f + 0.3f;
    sparkle(cv, c + vec2(std::cos(a), std::sin(a)) * 95.0f, 9, rgb(0xFFFFFF));
  }
  return cv.toImage();
}

// ---- meshes ----

Mesh handleMesh(const HandleModel& m) {
  Outline o = unitOutline(m.outline);
  Mesh mesh = puffy(o, kHandleSize, 0.004f, 0.0025f);
  // Turned by 90 degrees about x, the profile's y becomes z, so the stem runs from -0.012 to 0.
  // Its upper end is left open, because it lies inside the grip, whose back is at -0.002.
  Mesh stem = lathe({{0.0f, -0.012f}, {0.0055f, -0.012f}, {0.0055f, -0.012f}, {0.0055f, 0.0f}});
  append(mesh, transformed(stem, glm::rotate(mat4(1), glm::radians(90.0f), vec3(1, 0, 0))));
  Mesh base = puffy(unitOutline(OutlineKind::Circle), 0.011f, 0.002f, 0.0005f);
  // The foot is 0.002 thick, so moving it to -0.013 puts its front edge at -0.012, where the stem
  // ends.
  append(mesh, transformed(base, glm::translate(mat4(1), vec3(0, 0, -0.013f))));
  // Maps the joined mesh once more, so that stem and foot also take their colour from the grip's
  // picture by x and y instead of keeping their own coordinates.
  planarUv(mesh, vec2(-kHandleSize), vec2(kHandleSize));
  return mesh;
}

Mesh coreMesh(const HandleModel& m) {
  Mesh core = puffy(unitOutline(m.outline), kHandleSize * 0.62f, 0.0008f, 0.0012f);
  // Puts the core's back at 0.0038. At 0.62 of the grip's radius the dome is about 0.00396 high,
  // so the core's rim sinks in slightly and leaves no gap. If the grip's thickness or bulge
  // changes, this offset must follow.
  return transformed(core, glm::translate(mat4(1), vec3(0, 0, 0.002f + 0.0022f)));
}

Mesh charmMesh(const Decoration& d) {
  Outline o = unitOutline(d.outline);
  Mesh m = puffy(o, 0.010f, 0.003f, 0.002f, 0.42f);
  float top = 0.0f;
  // The highest point differs between outlines, so it is searched for to place the ring.
  for (auto& p : o) top = std::max(top, p.y);
  // The turn comes first and stands the ring in the yz plane, then the shift lifts it. Its tube
  // reaches 0.0023 below its centre, which is only 0.0016 above the top, so the two overlap by 0.7
  // mm.
  append(m, transformed(torus(0.0018f, 0.0005f, 24, 8),
                        glm::translate(mat4(1), vec3(0, top * 0.010f + 0.0016f, 0)) *
                            glm::rotate(mat4(1), glm::radians(90.0f), vec3(0, 1, 0))));
  return m;
}

// Tool props, upright along +y, in metres.
Mesh sprayCan() {
  // Profiles start on the axis at the bottom, climb the outside and return to the axis, as lathe's
  // normals require. Points listed twice keep a crisp edge; the others are shaded smoothly.
  Mesh m = lathe({{0, 0},
                  {0.026f, 0},
                  {0.026f, 0},
                  {0.027f, 0.004f},
                  {0.027f, 0.11f},
                  {0.022f, 0.125f},
                  {0.012f, 0.13f},
                  {0.012f, 0.13f},
                  {0.014f, 0.132f},
                  {0.014f, 0.145f},
                  {0, 0.147f}});
  // The quarter turn about z points the nozzle along +x. It starts at 0.012, inside the cap's
  // radius of 0.014, so that no gap shows.
  append(m, transformed(lathe({{0, 0}, {0.003f, 0}, {0.003f, 0.012f}, {0, 0.012f}}, 12),
                        glm::translate(mat4(1), vec3(0.012f, 0.14f, 0)) *
                            glm::rotate(mat4(1), glm::radians(-90.0f), vec3(0, 0, 1))));
  return m;
}
Mesh glueBottle() {
  return lathe({{0, 0},
                {0.022f, 0},
                {0.022f, 0},
                {0.024f, 0.01f},
                {0.024f, 0.07f},
                {0.016f, 0.085f},
                {0.008f, 0.09f},
                {0.008f, 0.09f},
                {0.0075f, 0.105f},
                {0.002f, 0.125f},
                {0, 0.126f}});
}
Mesh marker() {
  // The tip is at the origin, so a marker placed at a point touches it with its tip.
  return lathe({{0, 0},
                {0.001f, 0},
                {0.004f, 0.012f},
                {0.006f, 0.02f},
                {0.006f, 0.02f},
                {0.0075f, 0.022f},
                {0.0075f, 0.13f},
                {0.0065f, 0.136f},
                {0, 0.137f}});
}
Mesh syringe() {
  // The thin end is at the origin, as with the marker. The barrel's two ends are doubled so that
  // its wall shades as a straight cylinder.
  Mesh m = lathe({{0, 0},
                  {0.0008f, 0},
                  {0.0008f, 0.02f},
                  {0.002f, 0.022f},
                  {0.009f, 0.026f},
                  {0.009f, 0.026f},
                  {0.009f, 0.11f},
                  {0.009f, 0.11f},
                  {0.016f, 0.112f},
                  {0.016f, 0.116f},
                  {0.004f, 0.116f},
                  {0.004f, 0.15f},
                  {0.012f, 0.15f},
                  {0.012f, 0.156f},
                  {0, 0.156f}});
  return m;
}
Mesh cup(float radius, float height) {
  // The profile goes up the outside, across the lip and down the inside, so the inner wall's
  // normals face the axis. The inner floor is at 0.006, so `height` must be greater than that.
  return lathe({{0, 0},
                {radius * 0.85f, 0},
                {radius * 0.85f, 0},
                {radius, height},
                {radius, height},
                {radius * 0.92f, height},
                {radius * 0.92f, height},
                {radius * 0.78f, 0.006f},
                {0, 0.006f}},
               40);
}
Mesh dryer() {
  // The turn about x lays the barrel along +z, with its narrow end in front.
  Mesh m = transformed(lathe({{0, 0},
                              {0.035f, 0},
                              {0.04f, 0.02f},
                              {0.04f, 0.06f},
                              {0.028f, 0.1f},
                              {0.022f, 0.14f},
                              {0.022f, 0.14f},
                              {0.018f, 0.14f},
                              {0, 0.141f}}),
                       glm::rotate(mat4(1), glm::radians(90.0f), vec3(1, 0, 0)));
  Mesh handle = engine::makeBox(vec3(0.026f, 0.11f, 0.03f));
  append(m, transformed(handle, glm::translate(mat4(1), vec3(0, -0.075f, 0.035f)) *
                                    glm::rotate(mat4(1), glm::radians(-12.0f), vec3(1, 0, 0))));
  return m;
}

std::string layoutJson() {
  // The ordered type writes keys in the order given here, so the text stays the same from run to
  // run.
  nlohmann::ordered_json cases = nlohmann::ordered_json::array();
  const auto& models = bubbleModels();
  for (int k = 0; k < int(models.size()); ++k) {
    // Made an array explicitly, so a case without bubbles is written as an empty list rather than
    // null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Each bubble becomes a list of x, y and z, rounded to a hundredth of a millimetre, which
    // keeps float noise out of the text.
    for (auto& b : bubbleLayout(k, models[k]))
      list.push_back(
          {std::round(b.x * 1e5) / 1e5, std::round(b.y * 1e5) / 1e5, std::round(b.z * 1e5) / 1e5});
    // The name must be the one addModelJobs gives this body's mesh, with the same k + 1.
    cases.push_back({{"body", numbered("Mesh/PopBubbles/Body", k + 1)}, {"bubbles", list}});
  }
  return nlohmann::ordered_json{{"radius", std::round(kBubbleRadius * 1e5) / 1e5},
                                {"bubble", "Mesh/PopBubbles/Bubble"},
                                {"pressed", "Mesh/PopBubbles/BubblePressed"},
                                {"cases", cases}}
             .dump(1) +
         "\n";
}

}  // namespace

void addModelJobs(std::vector<Job>& jobs) {
  // The jobs run after this function has returned, so they refer to the catalog's own list, which
  // must still exist then. k is a loop variable and is captured by value.
  const auto& phones = phoneModels();
  for (int k = 0; k < int(phones.size()); ++k)
    jobs.push_back(
        {"phone " + std::to_string(k), [&phones, k](Pack& p) {
           p.addTexture(numbered("Texture/UI/Phone/sjk_", k + 1), casePicture(phones[k], nullptr));
           p.addMesh(numbered("Mesh/Model/Phone/Phone", k + 1), phoneCase(caseShape(phones[k])));
         }});
  const auto& flats = flatModels();
  for (int k = 0; k < int(flats.size()); ++k)
    jobs.push_back({"flat " + std::to_string(k), [&flats, k](Pack& p) {
                      p.addTexture(numbered("Texture/UI/Flat/Flat", k + 1), flatPicture(flats[k]));
                      p.addMesh(numbered("Mesh/Model/Flat/Flat", k + 1),
                                slab(flats[k].width, flats[k].height, 0.004f, flats[k].corner));
                    }});
  const auto& handles = handleModels();
  for (int g = 0; g < int(handles.size()); ++g)
    jobs.push_back(
        {"handle " + std::to_string(g), [&handles, g](Pack& p) {
           p.addTexture(numbered("Texture/UI/Handle/Handle", g + 1), handlePicture(handles[g]));
           p.addMesh(numbered("Mesh/Model/Handle/Handle", g + 1), handleMesh(handles[g]));
           p.addMesh(numbered("Mesh/Model/HandleCore/Core", g + 1), coreMesh(handles[g]));
           p.addTexture(numbered("Texture/UI/HandleCore/HandleBack/HandleBack", g + 1),
                        handleBack(g));
         }});
  // Two jobs per handle share the cores: half 0 takes k = 0, 2, 4 and so on, half 1 the odd ones,
  // so neither adds an entry of the other.
  for (int g = 0; g < int(handles.size()); ++g)
    for (int half = 0; half < 2; ++half)
      jobs.push_back({"handle cores " + std::to_string(g), [g, half](Pack& p) {
                        // The group in the path counts from 0 while the core number counts from 1,
                        // so the first picture is Handle0/Core1.
                        std::string group = std::to_string(g);
                        Canvas base = coreBase(g);
                        for (int k = half; k < kHandleCoresPerGroup; k += 2) {
                          p.addTexture("Texture/UI/HandleCore/Handle" + group + "/" +
                                           numbered("Core", k + 1),
                                       corePicture(base, g, k));
                          p.addTexture("Texture/UI/HandleCore/HandleMats/HandleMat " + group + "/" +
                                           numbered("CoreMat", k + 1),
                                       coreTexture(k));
                        }
                      }});
  const auto& bubbles = bubbleModels();
  for (int k = 0; k < int(bubbles.size()); ++k)
    jobs.push_back({"bubble case " + std::to_string(k), [&bubbles, k](Pack& p) {
                      // The same call that layoutJson makes, so the painted bubbles match the
                      // positions in the layout text.
                      auto layout = bubbleLayout(k, bubbles[k]);
                      p.addTexture(numbered("Texture/UI/PopBubbles/PopBubbles", k + 1),
                                   casePicture(bubbles[k], &layout));
                      p.addMesh(numbered("Mesh/PopBubbles/Body", k + 1),
                                phoneCase(caseShape(bubbles[k])));
                    }});
  jobs.push_back(
      {"small meshes", [](Pack& p) {
         p.addMesh("Mesh/PopBubbles/Bubble",
                   puffy(unitOutline(OutlineKind::Circle), kBubbleRadius, 0.001f, 0.004f));
         // Same radius and thickness as the raised bubble, so one can replace the other; the
         // negative bulge turns the dome into a dent.
         p.addMesh("Mesh/PopBubbles/BubblePressed",
                   puffy(unitOutline(OutlineKind::Circle), kBubbleRadius, 0.001f, -0.0015f));
         // The layout covers all bubble cases in one entry, so it is written here once and not in
         // the jobs of the single cases.
         p.addText("Data/PopBubbles/Layout", layoutJson());
         p.addMesh("Mesh/Sticker/Quad", engine::makeQuad(0.02f, 0.02f));
         for (int k = 0; k < int(stickers3D().size()); ++k)
           p.addMesh(numbered("Mesh/Sticker3D/Sticker3D", k + 1),
                     puffy(unitOutline(stickers3D()[k].outline), 0.012f, 0.002f, 0.004f, 0.42f));
         for (int k = 0; k < int(pendants().size()); ++k)
           p.addMesh(numbered("Mesh/Pendant/Charm", k + 1), charmMesh(pendants()[k]));
         p.addMesh("Mesh/Pendant/Link", torus(0.0022f, 0.0006f, 24, 8));
         p.addMesh("Mesh/Pendant/Anchor",
                   puffy(unitOutline(OutlineKind::Circle), 0.003f, 0.0015f, 0.001f));
         p.addMesh("Mesh/Tool/SprayCan", sprayCan());
         p.addMesh("Mesh/Tool/GlueBottle", glueBottle());
         p.addMesh("Mesh/Tool/Marker", marker());
         p.addMesh("Mesh/Tool/Syringe", syringe());
         p.addMesh("Mesh/Tool/PaintPot", cup(0.03f, 0.035f));
         p.addMesh("Mesh/Tool/DyeCup", cup(0.07f, 0.06f));
         p.addMesh("Mesh/Tool/Glass", cup(0.035f, 0.1f));
         p.addMesh("Mesh/Tool/Dryer", dryer());
         p.addMesh(
             "Mesh/Tool/Stick",
             lathe({{0, 0}, {0.003f, 0}, {0.003f, 0}, {0.003f, 0.15f}, {0.003f, 0.15f}, {0, 0.15f}},
                   12));
         p.addMesh("Mesh/Tool/Sponge", engine::makeBox(vec3(0.07f, 0.025f, 0.045f)));
         p.addMesh("Mesh/Scene/Table", engine::makeBox(vec3(1.6f, 0.05f, 0.9f)));
       }});
}

}  // namespace assetgen
