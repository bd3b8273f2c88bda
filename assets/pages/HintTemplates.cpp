/*
 * Builds the hint templates, which share one picture and tint and differ in size and offset. Each
 * is an unparented root of fixed size with one image child that lets touches through, and the code
 * that instantiates it decides where it goes.
 */
#include "assets/pages/HintTemplates.h"

#include "assets/pages/PageParts.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace assets {
namespace {

constexpr glm::vec4 kPointerTint{1.0f, 0.85f, 0.35f, 1.0f};
constexpr const char* kPointerPicture = "Texture/UI/Icon/Star";

engine::GameObject* element(engine::World& world, const char* name, glm::vec2 size) {
  engine::GameObject* root = world.CreateGameObject(name);
  root->AddComponent<engine::RectTransform>()->sizeDelta = size;
  return root;
}

// An image that takes no clicks, so a hint never swallows the touch it asks for.
engine::UiImage* hintPicture(engine::World& world, const char* name, engine::GameObject& parent,
                             glm::vec2 size, glm::vec2 position = glm::vec2(0.0f)) {
  // The position is the offset of the picture's centre from the root's centre, since anchor and
  // pivot are both the middle.
  engine::UiImage* image =
      makeImage(world, name, parent, {{0.5f, 0.5f}, size, position}, kPointerPicture, kPointerTint);
  image->raycastTarget = false;
  return image;
}

engine::GameObject* circlePointer(engine::World& world) {
  engine::GameObject* root = element(world, "CirclePointer", {120.0f, 120.0f});
  hintPicture(world, "Hand", *root, {120.0f, 120.0f});
  return root;
}

// The hand is the first child; it sits a little below the tapped spot.
engine::GameObject* tapPointer(engine::World& world) {
  // The 140-unit hand is moved by (40, -60), so it spans -30 to 110 across and -130 to 10 in
  // height and still touches the root's centre.
  engine::GameObject* root = element(world, "TapPointer", {160.0f, 160.0f});
  hintPicture(world, "Hand", *root, {140.0f, 140.0f}, {40.0f, -60.0f});
  return root;
}

engine::GameObject* idleHint(engine::World& world) {
  // The root is larger than its hand: 160 in 220 leaves 30 units on each side.
  engine::GameObject* root = element(world, "IdleHint", {220.0f, 220.0f});
  hintPicture(world, "Hand", *root, {160.0f, 160.0f});
  return root;
}

engine::GameObject* star(engine::World& world) {
  engine::GameObject* root = element(world, "Star", {200.0f, 200.0f});
  hintPicture(world, "Glow", *root, {200.0f, 200.0f});
  return root;
}

}  // namespace

void registerHintTemplates(engine::World& world) {
  world.templates().add(kCirclePointerTemplate, circlePointer);
  world.templates().add(kTapPointerTemplate, tapPointer);
  world.templates().add(kIdleHintTemplate, idleHint);
  world.templates().add(kStarTemplate, star);
}

}  // namespace assets
