/*
 * Builds the shop's customers from simple meshes and supplies the clips that move them. A table
 * row gives each customer colours and a hair style, and the builder hangs limbs, head, face and
 * effects on a tree of named parts. Clips address those parts by name, so the names in the clip
 * tables and in the builder must agree. One set of clips is made on first use and shared by all
 * figures. Templates for the camera flash and a shop digit are registered along with the
 * customers.
 */
#include "assets/templates/CustomerTemplates.h"

#include <array>
#include <initializer_list>

#include <fmt/format.h>

#include "assets/pages/PageParts.h"
#include "assets/templates/TemplateParts.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "game/content/TemplateIndex.h"
#include "game/shop/AnimationEvent.h"
#include "game/shop/RoleAnimation.h"

namespace assets {
namespace {

using game::AnimationClip;
using game::AnimationClips;
using game::PartKey;
using glm::vec3;

enum class Hair { Short, Spiky, Bun, Pigtails, Long, Bald };

// Colours are written 0xRRGGBB. For women `bottom` colours the skirt and the legs take the skin
// colour; for men it colours both legs and belt.
struct Look {
  const char* name;
  bool female;
  uint32_t skin, hair, top, bottom, shoes;
  Hair style;
};

// In the order they come to the shop; ids 1, 5, 9 and 13 are the VIPs (they wear a crown), and
// id 2 is the slow customer who holds a dirty phone in her own hand.
constexpr std::array<Look, kCustomerCount> kLooks = {{
    {"Leo", false, 0xF6D2B5, 0x4A2E1E, 0x5DB7FF, 0x3A4A78, 0x2A2430, Hair::Short},
    {"Mia", true, 0xF2C9A5, 0xE0A040, 0xFF8FB1, 0xFFFFFF, 0xD0406A, Hair::Pigtails},
    {"Grandma Rose", true, 0xEBC3A4, 0xD8D8E0, 0xA680D8, 0x6A4A8A, 0x4A3A3A, Hair::Bun},
    {"Omar", false, 0xC98B5B, 0x1E1A1A, 0x6EDB8F, 0x4A3A2A, 0x2A2430, Hair::Spiky},
    {"Yuki", true, 0xFBE0CC, 0x2A1A2A, 0xC39BF0, 0x3A3A58, 0x2A2A3A, Hair::Long},
    {"Max", false, 0xE8B894, 0xB5562A, 0xFFB35C, 0x2F5E8E, 0x5A3A2A, Hair::Short},
    {"Amara", true, 0x8D5A3B, 0x1A1010, 0x5EC8F2, 0xFFD24A, 0xFFFFFF, Hair::Bun},
    {"Ben", false, 0xF3CFB3, 0xE8C070, 0xFF6F6F, 0x3A3A3A, 0x8A4A2A, Hair::Spiky},
    {"Lina", true, 0xF0C8A8, 0x7A3A1A, 0x7FE0C8, 0xFF8FB1, 0x5A3A4A, Hair::Long},
    {"Victor", false, 0xD9A27A, 0x2A2A2A, 0x2E3A5A, 0x1E2436, 0x101010, Hair::Bald},
    {"Zoe", true, 0xFFE0CC, 0xFF7FA0, 0xFFE066, 0x6A8AD8, 0xFF6F91, Hair::Pigtails},
    {"Sam", false, 0xB07850, 0x3A2010, 0xA8E05F, 0x5A5A7A, 0x3A3A3A, Hair::Short},
    {"Nora", true, 0xF6D2B5, 0xC05A2A, 0xFF9F7F, 0x4A6A4A, 0x3A2A2A, Hair::Long},
    {"Kenji", false, 0xF0D0B0, 0x101018, 0xFFFFFF, 0xB03A3A, 0x2A2430, Hair::Spiky},
    {"Ivy", true, 0xC89070, 0x3A2A1A, 0x8FD14F, 0xE6E6F0, 0x4A7A3A, Hair::Bun},
    {"Hugo", false, 0xF3C7A0, 0x8A8A8A, 0xC07A40, 0x3A3A2A, 0x1A1A1A, Hair::Bald},
}};

// Takes a byte per channel and divides by 255, with alpha fixed at one: 0xFFC93C has bytes 255,
// 201 and 60 and gives about (1.0, 0.79, 0.24, 1.0).
constexpr glm::vec4 colour(uint32_t hex) {
  return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, 1.0f};
}

bool isVip(int index) {
  return index % 4 == 1;
}

// ---- clips ----

// A part's keys as (time, turn) pairs; shifts come with the hips' bob.
game::PartTrack turn(const char* part, std::initializer_list<std::pair<float, vec3>> keys) {
  // The part name must be one that buildCustomer gives to a node. Keys are listed in rising time
  // and end at the clip's length; keep to that when adding some.
  game::PartTrack track{part, {}};
  for (const auto& [t, e] : keys) track.keys.push_back({t, e, vec3(0.0f)});
  return track;
}

game::PartTrack bob(std::initializer_list<std::pair<float, float>> keys) {
  // Moving the hips moves the whole figure, since each other body part hangs below them.
  game::PartTrack track{"Hips", {}};
  for (const auto& [t, y] : keys) track.keys.push_back({t, vec3(0.0f), vec3(0.0f, y, 0.0f)});
  return track;
}

// Arms hang down; x below zero swings an arm forward, z raises ArmL outwards (ArmR mirrored).
AnimationClips makeClips() {
  const vec3 rest(0.0f);
  // The three talking clips share one head movement and differ in which arms gesture. With both,
  // the arms alternate: at 0 s the left is at -35 and the right at -60 degrees, and at 0.6 s they
  // have changed over.
  auto talk = [&](const char* state, bool left, bool right) {
    AnimationClip c{state, 1.2f, true, "Talk", {}, {}};
    c.tracks.push_back(
        turn("Head",
             {{0.0f, rest}, {0.3f, {-7, 0, 3}}, {0.6f, rest}, {0.9f, {-4, 0, -3}}, {1.2f, rest}}));
    if (left)
      c.tracks.push_back(
          turn("ArmL", {{0.0f, {-35, 0, 15}}, {0.6f, {-60, 0, 25}}, {1.2f, {-35, 0, 15}}}));
    if (right)
      c.tracks.push_back(
          turn("ArmR", {{0.0f, {-60, 0, -25}}, {0.6f, {-35, 0, -15}}, {1.2f, {-60, 0, -25}}}));
    return c;
  };
  // In clips whose third value is true, each track ends on the pose it began with, so a repeat
  // shows no jump. Walk sets each arm against the leg on its side (left leg 28, left arm -25) and
  // lifts the hips twice per cycle, midway between the strides. "TurnRound" ends at 180 degrees,
  // just where "TurnRound 1" begins, so the second undoes the first. Effects come in pairs of
  // events, such as PhotoLight at 1.2 s and PhotoLightEnds at 1.5 s; a start without its end would
  // have nothing in the clip to close it.
  AnimationClips clips = {
      {"Idle1",
       2.4f,
       true,
       "Happy",
       {bob({{0.0f, 0.0f}, {1.2f, -0.006f}, {2.4f, 0.0f}}),
        turn("Body", {{0.0f, {0, 0, -2}}, {1.2f, {0, 0, 2}}, {2.4f, {0, 0, -2}}}),
        turn("ArmL", {{0.0f, {0, 0, 4}}, {1.2f, {0, 0, 7}}, {2.4f, {0, 0, 4}}}),
        turn("ArmR", {{0.0f, {0, 0, -4}}, {1.2f, {0, 0, -7}}, {2.4f, {0, 0, -4}}})},
       {}},
      {"Idle2",
       2.0f,
       true,
       "Happy",
       {turn("Head", {{0.0f, rest}, {1.0f, {4, 0, 8}}, {2.0f, rest}}),
        turn("ArmL", {{0.0f, {0, 0, 5}}, {2.0f, {0, 0, 5}}}),
        turn("ArmR", {{0.0f, {-20, 0, -12}}, {1.0f, {-25, 0, -15}}, {2.0f, {-20, 0, -12}}})},
       {}},
      {"Idle3",
       3.0f,
       true,
       "Happy",
       {turn("Head",
             {{0.0f, rest}, {0.8f, {0, 18, 0}}, {1.5f, rest}, {2.3f, {0, -18, 0}}, {3.0f, rest}}),
        bob({{0.0f, 0.0f}, {1.5f, -0.005f}, {3.0f, 0.0f}})},
       {}},
      talk("IdleTalk1", true, false),
      talk("IdleTalk2", true, true),
      talk("IdleTalk3", false, true),
      {"Eyes",
       1.6f,
       true,
       "Wink",
       {turn("Head", {{0.0f, rest}, {0.8f, {0, 0, 12}}, {1.6f, rest}})},
       {}},
      {"Walk",
       0.7f,
       true,
       "Happy",
       {turn("LegL", {{0.0f, {28, 0, 0}}, {0.35f, {-28, 0, 0}}, {0.7f, {28, 0, 0}}}),
        turn("LegR", {{0.0f, {-28, 0, 0}}, {0.35f, {28, 0, 0}}, {0.7f, {-28, 0, 0}}}),
        turn("ArmL", {{0.0f, {-25, 0, 6}}, {0.35f, {25, 0, 6}}, {0.7f, {-25, 0, 6}}}),
        turn("ArmR", {{0.0f, {25, 0, -6}}, {0.35f, {-25, 0, -6}}, {0.7f, {25, 0, -6}}}),
        bob({{0.0f, 0.0f}, {0.175f, 0.018f}, {0.35f, 0.0f}, {0.525f, 0.018f}, {0.7f, 0.0f}})},
       {{0.0f, "Walk"}}},
      {"take",
       1.0f,
       false,
       "Surprised",
       {turn("ArmR", {{0.0f, rest}, {0.5f, {-85, 0, 8}}, {1.0f, {-70, 0, 5}}}),
        turn("ArmL", {{0.0f, rest}, {0.5f, {-80, 0, -8}}, {1.0f, {-20, 0, 5}}}),
        turn("Body", {{0.0f, rest}, {0.5f, {12, 0, 0}}, {1.0f, rest}})},
       {}},
      {"Shoupeng",
       2.0f,
       true,
       "Sad",
       {turn("ArmL", {{0.0f, {-75, 0, -5}}, {1.0f, {-70, 0, -5}}, {2.0f, {-75, 0, -5}}}),
        turn("ArmR", {{0.0f, {-75, 0, 5}}, {1.0f, {-70, 0, 5}}, {2.0f, {-75, 0, 5}}}),
        turn("Head", {{0.0f, {6, 0, 0}}, {1.0f, {8, 0, 4}}, {2.0f, {6, 0, 0}}})},
       {}},
      {"Paizhao",
       3.0f,
       false,
       "Happy",
       {turn("ArmR", {{0.0f, {-70, 0, 5}},
                      {0.8f, {-110, 0, 15}},
                      {2.4f, {-110, 0, 15}},
                      {3.0f, {-70, 0, 5}}}),
        turn("ArmL", {{0.0f, rest}, {0.8f, {-100, 0, -15}}, {2.4f, {-100, 0, -15}}, {3.0f, rest}}),
        turn("Head", {{0.0f, rest}, {0.8f, {-8, 0, 0}}, {3.0f, rest}})},
       {{1.2f, "PhotoLight"},
        {1.5f, "PhotoLightEnds"},
        {2.0f, "PhotoLight"},
        {2.3f, "PhotoLightEnds"}}},
      {"Wave",
       1.0f,
       true,
       "Happy",
       {turn("ArmR", {{0.0f, {0, 0, -130}}, {0.5f, {0, 0, -160}}, {1.0f, {0, 0, -130}}}),
        turn("Head", {{0.0f, {0, 0, 4}}, {0.5f, {0, 0, -4}}, {1.0f, {0, 0, 4}}})},
       {}},
      {"TurnRound 0",
       0.8f,
       false,
       "Happy",
       {turn("Body", {{0.0f, rest}, {0.4f, {38, 0, 0}}, {0.8f, rest}}),
        turn("Head", {{0.0f, rest}, {0.4f, {12, 0, 0}}, {0.8f, rest}})},
       {}},
      {"Vomiting",
       4.0f,
       false,
       "Sick",
       {turn("Body", {{0.0f, rest}, {0.6f, {40, 0, 0}}, {3.4f, {40, 0, 0}}, {4.0f, rest}}),
        turn("ArmL", {{0.0f, rest}, {0.6f, {-50, 0, -30}}, {3.4f, {-50, 0, -30}}, {4.0f, rest}}),
        turn("ArmR", {{0.0f, rest}, {0.6f, {-50, 0, 30}}, {3.4f, {-50, 0, 30}}, {4.0f, rest}})},
       {{0.8f, "ShowVomit"}, {3.4f, "VomitEnds"}}},
      {"Chushou",
       1.0f,
       false,
       "Talk",
       {turn("ArmR", {{0.0f, rest}, {0.4f, {-10, 0, -170}}, {1.0f, {-10, 0, -165}}})},
       {}},
      {"TurnRound", 0.6f, false, "Sad", {turn("Hips", {{0.0f, rest}, {0.6f, {0, 180, 0}}})}, {}},
      {"TurnRound 1",
       0.6f,
       false,
       "Happy",
       {turn("Hips", {{0.0f, {0, 180, 0}}, {0.6f, rest}})},
       {}},
      {"Guzhang",
       0.5f,
       true,
       "Happy",
       {turn("ArmL", {{0.0f, {-65, 0, -28}}, {0.25f, {-65, 0, -5}}, {0.5f, {-65, 0, -28}}}),
        turn("ArmR", {{0.0f, {-65, 0, 28}}, {0.25f, {-65, 0, 5}}, {0.5f, {-65, 0, 28}}})},
       {{0.25f, "ClapStart"}}},
      {"Sit01",
       0.5f,
       false,
       "Happy",
       {turn("LegL", {{0.0f, rest}, {0.5f, {-90, 0, 0}}}),
        turn("LegR", {{0.0f, rest}, {0.5f, {-90, 0, 0}}}), bob({{0.0f, 0.0f}, {0.5f, -0.2f}})},
       {}},
  };
  return clips;
}

// ---- figures ----

engine::GameObject* part(engine::World& world, engine::GameObject& parent, const char* name,
                         vec3 at, const char* mesh, glm::vec4 tint, vec3 scale = vec3(1.0f)) {
  engine::GameObject* o = makeChild(world, parent, name);
  // This point is the joint: turning the part swings its mesh and all its children about it.
  o->transform().setLocalPosition(at);
  // Without a mesh name the part is a bare joint, as the hips are.
  if (!mesh) return o;
  engine::GameObject* shape = o;
  if (scale != vec3(1.0f)) {
    // The scale stays on its own child, so parts and anchors under `o` keep their sizes.
    shape = makeChild(world, *o, std::string(name) + "Shape");
    shape->transform().setLocalScale(scale);
  }
  // A mesh missing from the pack leaves the node in place, so clips and children still find it.
  if (auto m = engine::resources().mesh(mesh)) {
    engine::Material material("lit");
    material.properties.setColor(engine::kBaseColor, tint);
    showMesh(*shape, m, std::move(material));
  }
  // The result is the unscaled node even when the mesh sits on a scaled child, so callers can turn
  // it or hang more parts on it.
  return o;
}

void addHair(engine::World& world, engine::GameObject& head, const Look& l) {
  const glm::vec4 hair = colour(l.hair);
  // Tipped back, so the fringe sits above the eyes.
  auto cap = [&](vec3 at, const char* mesh, vec3 scale = vec3(1.0f)) {
    // The tilt goes on the part and not on its scaled shape, so a flattened cap is squashed along
    // its own axes and then tipped.
    part(world, head, "Hair", at, mesh, hair, scale)->transform().setLocalEulerAngles({-25, 0, 0});
  };
  switch (l.style) {
    case Hair::Bald:
      // Bald heads still get a low rim of hair: the short hair mesh at 0.45 of its height, set
      // further back.
      cap({0, 0.02f, -0.03f}, "Mesh/Customer/HairShort", {1.02f, 0.45f, 1.02f});
      return;
    case Hair::Short:
      cap({0, 0.0f, -0.01f}, "Mesh/Customer/HairShort");
      return;
    case Hair::Spiky:
      cap({0, 0.01f, -0.01f}, "Mesh/Customer/HairShort");
      // Three spikes side by side, at x -0.05, 0 and 0.05.
      for (int i = -1; i <= 1; ++i)
        part(world, head, "Spike", {0.05f * i, 0.13f, 0.02f}, "Mesh/Customer/Ball", hair,
             {0.7f, 1.1f, 0.7f});
      return;
    case Hair::Long:
      cap({0, 0.0f, -0.04f}, "Mesh/Customer/HairLong", {1.05f, 1.0f, 0.9f});
      return;
    case Hair::Bun:
      cap({0, 0.0f, -0.01f}, "Mesh/Customer/HairShort");
      part(world, head, "Bun", {0, 0.15f, -0.05f}, "Mesh/Customer/Ball", hair, vec3(1.3f));
      return;
    case Hair::Pigtails:
      cap({0, 0.0f, -0.01f}, "Mesh/Customer/HairShort");
      // The sign mirrors the pair, at 0.15 to either side of the head.
      for (float s : {-1.0f, 1.0f})
        part(world, head, "Pigtail", {0.15f * s, -0.03f, -0.03f}, "Mesh/Customer/Ball", hair,
             {0.9f, 1.4f, 0.9f});
      return;
  }
}

engine::GameObject* buildFace(engine::World& world, engine::GameObject& head,
                              game::RoleAnimator& animator) {
  engine::GameObject* face = makeChild(world, head, "Face");
  // Positive z is the front of the figure, so this lays the face just before the head's surface.
  face->transform().setLocalPosition({0.0f, -0.01f, 0.135f});
  // These are the expression names the clips ask for. A picture that is not found is left out of
  // the map instead of being stored as null, so a new expression needs both its name here and its
  // picture in the pack.
  for (const char* name : {"Happy", "Talk", "Surprised", "Sick", "Sad", "Wink"})
    if (engine::Image* picture = shownPicture(fmt::format("Texture/Customer/Expression/{}", name)))
      animator.faces[name] = picture;
  if (auto m = engine::resources().mesh("Mesh/Customer/Face")) {
    engine::Material material("transparent");
    // Looked up with find, because indexing the map would add an empty "Happy" entry when the
    // picture is missing.
    auto it = animator.faces.find("Happy");
    if (it != animator.faces.end()) material.properties.setTexture(engine::kBaseMap, it->second);
    // The animator keeps this renderer so that it can change the picture later; with no face mesh
    // it is left unset.
    animator.face = showMesh(*face, m, std::move(material));
  }
  return face;
}

// A puff of light or sickness in front of the figure, hidden until its clip event.
engine::GameObject* effectQuad(engine::World& world, engine::GameObject& parent, const char* name,
                               vec3 at, const char* picture) {
  engine::GameObject* o = makeChild(world, parent, name);
  o->transform().setLocalPosition(at);
  if (auto m = engine::resources().mesh("Mesh/Customer/Flash")) {
    engine::Material material("transparent");
    if (engine::Image* image = shownPicture(picture))
      material.properties.setTexture(engine::kBaseMap, image);
    showMesh(*o, m, std::move(material));
  }
  // Handed back inactive, so a caller that wants it seen at once must switch it on.
  o->SetActive(false);
  return o;
}

// The index counts from 0 and is not checked, so it must be below kCustomerCount. Object names
// count from 1: index 2 is "Role3" with roleId 2.
engine::GameObject* buildCustomer(engine::World& world, int index) {
  const Look& l = kLooks[index];
  engine::GameObject* root = world.CreateGameObject(fmt::format("Role{}", index + 1));
  auto* role = root->AddComponent<game::RoleAnimation>();
  role->roleId = index;
  role->sexIndex = l.female ? 1 : 0;

  engine::GameObject* model = makeChild(world, *root, "Model");
  auto* animator = model->AddComponent<game::RoleAnimator>();
  // The clips are shared, not copied, so a customer adds no clip data of its own.
  animator->clips = customerClips();
  auto* events = model->AddComponent<game::AnimationEvent>();
  // The event receiver and the role point at the same animator, which lives on the figure's
  // "Model" child, so all three go together with the figure.
  events->animator = animator;
  role->animator = animator;

  const glm::vec4 skin = colour(l.skin), top = colour(l.top), bottom = colour(l.bottom);
  // The root of the moving parts, 0.31 above the floor. The leg joint is 0.01 higher and the shoe
  // 0.29 below that, so the shoe's centre ends 0.03 above the floor.
  engine::GameObject* hips = part(world, *model, "Hips", {0, 0.31f, 0}, nullptr, {});
  // Minus is the figure's right side, here and for the arms below; the clips depend on LegR and
  // ArmR being at negative x.
  for (float s : {-1.0f, 1.0f}) {
    engine::GameObject* leg = part(world, *hips, s < 0 ? "LegR" : "LegL", {0.055f * s, 0.01f, 0},
                                   "Mesh/Customer/Leg", l.female ? skin : bottom);
    part(world, *leg, "Shoe", {0, -0.29f, 0.025f}, "Mesh/Customer/Ball", colour(l.shoes),
         {1.0f, 0.6f, 1.5f});
  }
  // Arms, neck and head hang on the body, so a bend in a clip carries them along while the legs
  // stay put. The belt or skirt below reuses this mesh, flattened and slightly widened so that it
  // shows outside it.
  engine::GameObject* body = part(world, *hips, "Body", {0, 0.0f, 0},
                                  l.female ? "Mesh/Customer/Dress" : "Mesh/Customer/Torso", top);
  if (!l.female)  // a belt line where the shirt meets the trousers
    part(world, *body, "Belt", {0, 0.0f, 0}, "Mesh/Customer/Torso", bottom, {1.03f, 0.12f, 1.03f});
  else
    part(world, *body, "Skirt", {0, 0.0f, 0}, "Mesh/Customer/Dress", bottom, {1.04f, 0.3f, 1.04f});
  for (float s : {-1.0f, 1.0f}) {
    engine::GameObject* arm = part(world, *body, s < 0 ? "ArmR" : "ArmL", {0.135f * s, 0.27f, 0},
                                   "Mesh/Customer/Arm", top);
    part(world, *arm, "Hand", {0, -0.245f, 0}, "Mesh/Customer/Ball", skin, vec3(0.8f));
    // The anchor is a child of the arm, so whatever is held follows the arm's swing.
    engine::GameObject* hold = makeChild(world, *arm, s < 0 ? "HandR" : "HandL");
    hold->transform().setLocalPosition({0.0f, -0.27f, 0.03f});
    hold->transform().setLocalScale(vec3(1.6f));  // the cases are shown larger than life
    // Phones and handles both go to the right hand. Only index 2 also gets a link to the left
    // hand, through phoneTransform17; for the others the left anchor exists but is not linked.
    if (s < 0) {
      role->phoneTransform = hold;
      role->handleTransform = hold;
    } else if (index == 2) {
      role->phoneTransform17 = hold;
    }
  }
  part(world, *body, "Neck", {0, 0.30f, 0}, "Mesh/Customer/Ball", skin, {0.8f, 0.8f, 0.8f});
  // The joint is 0.43 above the body's, which makes 0.74 above the floor.
  engine::GameObject* head = part(world, *body, "Head", {0, 0.43f, 0}, "Mesh/Customer/Head", skin);
  addHair(world, *head, l);
  buildFace(world, *head, *animator);
  // The crown is three balls across the top of the head, the middle one at height 0.165 and the
  // outer two at 0.15.
  if (isVip(index))
    for (int i = -1; i <= 1; ++i)
      part(world, *head, "Crown", {0.04f * i, 0.15f + (i == 0 ? 0.015f : 0.0f), 0.02f},
           "Mesh/Customer/Ball", colour(0xFFC93C), {0.5f, 0.9f, 0.5f});
  // Hung on the head so that the cloud stays at the mouth while the body bends forward.
  events->skeletonAnimation =
      effectQuad(world, *head, "Vomit", {0.0f, -0.12f, 0.2f}, "Texture/Customer/SickCloud");
  // Only the template's path is stored here; no light is built along with the customer.
  role->photoLightPrefab = kPhotoLight;
  return root;
}

engine::GameObject* buildPhotoLight(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("PhotoLight");
  // Switched on again because effectQuad hides what it makes, and this flash has to show as soon
  // as the template is instantiated.
  effectQuad(world, *root, "Flash", {0.0f, 0.05f, 0.05f}, "Texture/Customer/Flash")
      ->SetActive(true);
  return root;
}

engine::GameObject* buildDigit(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("Digit");
  // The digit is an interface element, so its size is in canvas units, unlike the figures above.
  root->AddComponent<engine::RectTransform>()->sizeDelta = {48.0f, 60.0f};
  root->AddComponent<engine::UiImage>();
  // Built inactive and with no picture, so it shows nothing until its user sets both.
  root->SetActive(false);
  return root;
}

}  // namespace

// Registration uses this function too, so the path asked for and the path registered cannot drift
// apart: index 0 gives "Role1" in the customer folder.
std::string customerTemplate(int index) {
  return fmt::format("{}/Role{}", kCustomerFolder, index + 1);
}

std::shared_ptr<const game::AnimationClips> customerClips() {
  // Made on the first call and kept until the program ends. The clips are const because a change
  // made for one customer would show on all.
  static const auto clips = std::make_shared<const game::AnimationClips>(makeClips());
  return clips;
}

void registerCustomerTemplates(engine::World& world) {
  // The lambda below copies i, because the template is built long after the loop variable is gone.
  for (int i = 0; i < kCustomerCount; ++i)
    game::addTemplate(world, customerTemplate(i),
                      [i](engine::World& w) { return buildCustomer(w, i); });
  game::addTemplate(world, kPhotoLight, buildPhotoLight);
  game::addTemplate(world, kShopDigit, buildDigit);
}

}  // namespace assets
