// Customers: the body parts of the shop's figures (each part a mesh in its final size, posed by
// the character rigs) and the faces they show.
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/Generators.h"
#include "tools/assetgen/MeshBuild.h"

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265f;

// A closed surface of revolution from a list of (radius, height) points, top to bottom.
Mesh solid(std::vector<glm::vec2> profile, int segments = 24) {
  return lathe(profile, segments);
}

Mesh ball(float r, int rings = 12) {
  std::vector<glm::vec2> p;
  for (int i = 0; i <= rings; ++i) {
    const float a = kPi * i / rings;
    p.push_back({r * std::sin(a), r * std::cos(a)});
  }
  return solid(p);
}

// A rounded rod hanging down from its pivot at the top.
Mesh limb(float r, float length, float taper = 1.0f) {
  std::vector<glm::vec2> p;
  for (int i = 0; i <= 6; ++i) {
    const float a = kPi * 0.5f * i / 6;
    p.push_back({r * std::sin(a), -r + r * std::cos(a)});
  }
  const float end = r * taper;
  for (int i = 0; i <= 6; ++i) {
    const float a = kPi * 0.5f * i / 6;
    p.push_back({end * std::cos(a), -length + end - end * std::sin(a)});
  }
  return solid(p);
}

// A torso from the shoulders (y = height) to the hips (y = 0); a dress flares to `hem`.
Mesh torso(float shoulder, float waist, float hem, float height) {
  return solid({{0.0f, height},
                {shoulder * 0.55f, height},
                {shoulder * 0.92f, height - 0.02f},
                {shoulder, height - 0.06f},
                {waist, height * 0.45f},
                {hem, 0.02f},
                {hem * 0.96f, 0.0f},
                {0.0f, 0.0f}});
}

// The hair over the top and back of a head of radius r, open at the face.
Mesh hairCap(float r, float down) {
  std::vector<glm::vec2> p;
  const float last = kPi * 0.5f + down;
  for (int i = 0; i <= 10; ++i) {
    const float a = last * i / 10;
    p.push_back({r * std::sin(a), r * std::cos(a)});
  }
  p.push_back({r * 0.9f * std::sin(last), r * std::cos(last)});
  return solid(p);
}

// ---- faces ----

const Rgba kInk = rgb(0x3A2632);

Shape arc(vec2 c, float r, float a0, float a1, float width) {
  Shape s = circle(c + vec2(std::cos(a0), std::sin(a0)) * r, width);
  for (int i = 0; i < 12; ++i) {
    const float t0 = a0 + (a1 - a0) * i / 12, t1 = a0 + (a1 - a0) * (i + 1) / 12;
    s = unite(s, capsule(c + vec2(std::cos(t0), std::sin(t0)) * r,
                         c + vec2(std::cos(t1), std::sin(t1)) * r, width));
  }
  return s;
}

enum class Face { Happy, Talk, Surprised, Sick, Sad, Wink };

// Eyes, cheeks and mouth on a clear background; rows top-down, the face fills the picture.
engine::Image face(Face f) {
  Canvas cv(256, 256);
  const vec2 c = cv.center();
  const vec2 le = c + vec2(-52, -6), re = c + vec2(52, -6);
  for (vec2 e : {le, re})
    cv.fill(ellipse(e + vec2(e.x < c.x ? -16 : 16, 40), vec2(24, 13)), rgb(0xFF7C93, 0.5f), 4);
  if (f == Face::Sick) {
    for (vec2 e : {le, re}) cv.fill(capsule(e + vec2(-18, 0), e + vec2(18, 0), 6), kInk);
  } else if (f == Face::Wink) {
    cv.fill(ellipse(le, vec2(13, 18)), kInk);
    cv.fill(circle(le + vec2(-4, -7), 5), rgb(0xFFFFFF));
    cv.fill(arc(re, 15, kPi * 1.1f, kPi * 1.9f, 5), kInk);
  } else {
    const vec2 eye = f == Face::Surprised ? vec2(15, 21) : vec2(13, 18);
    for (vec2 e : {le, re}) {
      cv.fill(ellipse(e, eye), kInk);
      cv.fill(circle(e + vec2(-4, -7), 5), rgb(0xFFFFFF));
    }
  }
  if (f == Face::Sad)
    for (vec2 e : {le, re})
      cv.fill(capsule(e + vec2(-16, -30 - (e.x < c.x ? -6 : 6)),
                      e + vec2(16, -30 + (e.x < c.x ? -6 : 6)), 4),
              kInk);
  const vec2 m = c + vec2(0, 46);
  switch (f) {
    case Face::Happy:
    case Face::Wink:
      cv.fill(arc(m + vec2(0, -14), 24, kPi * 0.15f, kPi * 0.85f, 5), kInk);
      break;
    case Face::Talk:
      cv.fill(ellipse(m, vec2(18, 14)), rgb(0x8A2E3E));
      cv.fill(ellipse(m + vec2(0, 7), vec2(10, 5)), rgb(0xFF8FA3));
      break;
    case Face::Surprised:
      cv.fill(ellipse(m, vec2(11, 15)), rgb(0x8A2E3E));
      break;
    case Face::Sick:
      cv.fill(arc(m + vec2(0, 14), 20, kPi * 1.15f, kPi * 1.85f, 5), rgb(0x4E7A2E));
      cv.fill(ellipse(m + vec2(0, 4), vec2(14, 8)), rgb(0x9BD46A));
      break;
    case Face::Sad:
      cv.fill(arc(m + vec2(0, 16), 20, kPi * 1.15f, kPi * 1.85f, 5), kInk);
      break;
  }
  return cv.toImage();
}

// A soft puff for the camera flash and the sick cloud.
engine::Image puff(Rgba colour) {
  Canvas cv(128, 128);
  cv.fill(circle(cv.center(), 56), [colour, c = cv.center()](vec2 p, float) {
    const float t = glm::length(p - c) / 56.0f;
    return withAlpha(colour, std::max(0.0f, 1.0f - t * t) * colour.a);
  });
  return cv.toImage();
}

}  // namespace

void addCustomerJobs(std::vector<Job>& jobs) {
  jobs.push_back({"customer meshes", [](Pack& p) {
                    p.addMesh("Mesh/Customer/Head", ball(0.13f));
                    p.addMesh("Mesh/Customer/Ball", ball(0.05f, 8));
                    p.addMesh("Mesh/Customer/Torso", torso(0.115f, 0.10f, 0.11f, 0.30f));
                    p.addMesh("Mesh/Customer/Dress", torso(0.10f, 0.085f, 0.17f, 0.30f));
                    p.addMesh("Mesh/Customer/Arm", limb(0.034f, 0.25f, 0.9f));
                    p.addMesh("Mesh/Customer/Leg", limb(0.045f, 0.30f, 0.85f));
                    p.addMesh("Mesh/Customer/HairShort", hairCap(0.138f, 0.25f));
                    p.addMesh("Mesh/Customer/HairLong", hairCap(0.142f, 0.9f));
                    p.addMesh("Mesh/Customer/Face", engine::makeQuad(0.2f, 0.2f));
                    p.addMesh("Mesh/Customer/Flash", engine::makeQuad(0.16f, 0.16f));
                  }});
  jobs.push_back(
      {"customer faces", [](Pack& p) {
         const std::pair<const char*, Face> faces[] = {
             {"Happy", Face::Happy}, {"Talk", Face::Talk}, {"Surprised", Face::Surprised},
             {"Sick", Face::Sick},   {"Sad", Face::Sad},   {"Wink", Face::Wink}};
         for (const auto& [name, f] : faces)
           p.addTexture(std::string("Texture/Customer/Expression/") + name, face(f));
         p.addTexture("Texture/Customer/Flash", puff(rgb(0xFFFFF0, 0.95f)));
         p.addTexture("Texture/Customer/SickCloud", puff(rgb(0x8FD14F, 0.9f)));
       }});
}

}  // namespace assetgen
