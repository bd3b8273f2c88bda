/*
 * Puts up a short-lived strip with one line of text, but only while the preference store is
 * read-only. The canvas sits on the root, the strip hangs under the root and the text under the
 * strip, and the timed destroy is asked for the root.
 */
#include "game/core/SaveNotice.h"

#include "engine/platform/PreferenceStore.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

constexpr int kAbovePages = 1000;
constexpr float kBarHeight = 44.0f;

engine::GameObject* child(engine::World& world, const char* name, engine::GameObject& parent) {
  engine::GameObject* o = world.CreateGameObject(name);
  o->transform().SetParent(&parent.transform(), false);
  return o;
}

}  // namespace

void ShowSaveNotice(engine::World& world) {
  if (!engine::prefs().readOnly()) return;
  engine::GameObject* root = world.CreateGameObject("SaveNotice");
  root->AddComponent<engine::Canvas>()->sortingOrder = kAbovePages;
  world.DontDestroyOnLoad(root);

  engine::GameObject* bar = child(world, "Bar", *root);
  auto* place = bar->AddComponent<engine::RectTransform>();
  place->anchorMin = {0.0f, 0.0f};
  place->anchorMax = {1.0f, 0.0f};
  place->pivot = {0.5f, 0.0f};
  // The anchors already span the parent's width, so an x of 0 adds nothing to it; the bar is 44
  // units high, growing up from the bottom edge.
  place->sizeDelta = {0.0f, kBarHeight};
  auto* shade = bar->AddComponent<engine::UiImage>();
  shade->color = {0.1f, 0.1f, 0.1f, 0.85f};
  // Neither the strip nor its text takes raycasts, so taps still reach the page below.
  shade->raycastTarget = false;

  engine::GameObject* line = child(world, "Text", *bar);
  line->AddComponent<engine::RectTransform>()->stretch();
  auto* text = line->AddComponent<engine::Text>();
  text->text = engine::PreferenceStore::kReadOnlyNotice;
  text->fontSize = 20.0f;
  text->color = {1.0f, 0.85f, 0.4f, 1.0f};
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->raycastTarget = false;

  world.Destroy(root, kSaveNoticeSeconds);
}

}  // namespace game
