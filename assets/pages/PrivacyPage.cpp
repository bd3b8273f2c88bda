/*
 * Builds the privacy consent panel as a UI tree and hands its builder to the template index under
 * the key that PrivacyPanel names. One PrivacyPanel component sits on the canvas root; the builder
 * gives it the main, content and check areas, and each button calls one of its methods through a
 * member pointer. The builder only lays out and wires, and hides none of the three areas itself. A
 * scene listener, added in the same registration, asks PrivacyPanel to show itself once at the
 * start if the setting allows it.
 */
#include "assets/pages/PrivacyPage.h"

#include <memory>
#include <string>

#include "assets/pages/PageParts.h"
#include "engine/platform/Settings.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/content/TemplateIndex.h"
#include "game/kit/PrivacyPanel.h"
#include "game/widgets/UIBtnScaleEffect.h"

namespace assets {
namespace {

// Used as the sorting order of the panel's own canvas, so it has to stay higher than the orders of
// the pages, such as the 30 of the reward page.
constexpr int kPrivacySortingOrder = 50;  // above the pages and the ad cards
constexpr glm::vec4 kVeil{0.10f, 0.08f, 0.14f, 0.75f};
constexpr glm::vec4 kPanel{1.0f, 0.97f, 0.95f, 1.0f};
constexpr glm::vec4 kInk{0.30f, 0.22f, 0.30f, 1.0f};
constexpr glm::vec4 kAccept{0.35f, 0.70f, 0.45f, 1.0f};
constexpr glm::vec4 kRefuse{0.70f, 0.70f, 0.74f, 1.0f};
constexpr glm::vec4 kLink{0.35f, 0.50f, 0.90f, 1.0f};

constexpr const char* kSummary =
    "We keep your saved progress on this device.\nThe publisher's kit reports levels and ad "
    "events.";
constexpr const char* kAgreement =
    "Privacy agreement\n\nThe game saves its progress in your data folder.\nLevel and ad reports "
    "go to the publisher's\nanalytics server when one is configured.\nNo personal data is "
    "collected.";
constexpr const char* kCheck = "The game needs your consent to run.\nRead the agreement again?";

using Handler = void (game::PrivacyPanel::*)();

// Makes a coloured face with a white label and binds its click to a method of the panel. The
// handler is a pointer to a member function without arguments, so one helper serves accept,
// refuse, link and back. The label is as large as the face but is no raycast target, so the touch
// lands on the face that holds the Button.
void button(engine::World& world, engine::GameObject& parent, game::PrivacyPanel& panel,
            const char* name, const char* label, glm::vec4 color, const Place& place,
            Handler handler) {
  engine::UiImage* face = makeImage(world, name, parent, place, "", color);
  makeText(world, "Label", face->gameObject(), {{0.5f, 0.5f}, place.size, {}}, label, 48.0f,
           glm::vec4(1.0f))
      ->raycastTarget = false;
  face->gameObject().AddComponent<game::UIBtnScaleEffect>();
  auto* b = face->gameObject().AddComponent<engine::Button>();
  // The listener keeps a Ref instead of the raw pointer and tests it at each click, so a click
  // with an empty Ref does nothing. The listener itself is tied to the life of the button.
  engine::Ref<game::PrivacyPanel> target(&panel);
  b->onClick.addListener(
      [target, handler] {
        if (target) (target.get()->*handler)();
      },
      b->life());
}

engine::GameObject& panelArea(engine::World& world, engine::GameObject& root, const char* name,
                              glm::vec2 size) {
  return makeImage(world, name, root, {{0.5f, 0.5f}, size, {}}, "", kPanel)->gameObject();
}

// Order matters in two places: the component must exist before the first button is made, since
// each button binds to it, and its subject and email must be set before the agreement text is put
// together.
engine::GameObject* buildPrivacyPanel(engine::World& world) {
  engine::GameObject& root =
      makeCanvasRoot(world, "PrivacyPanel", kPrivacySortingOrder)->gameObject();
  makeStretched(world, "Veil", root)->gameObject().AddComponent<engine::UiImage>()->color = kVeil;
  auto* panel = root.AddComponent<game::PrivacyPanel>();
  panel->subject = "casecraft";
  panel->email = "privacy contact: see the game's README";

  engine::GameObject& main = panelArea(world, root, "mainPanel", {900, 760});
  makeText(world, "Title", main, {{0.5f, 1.0f}, {860, 120}, {0, -80}}, "Privacy", 72.0f, kInk);
  makeText(world, "Summary", main, {{0.5f, 0.5f}, {860, 260}, {0, 80}}, kSummary, 38.0f, kInk);
  // The two answer buttons get a holder of their own, which the component receives as btnView, so
  // they can be switched apart from the title, the summary and the link.
  engine::GameObject& btnView =
      makeElement(world, "btnView", main, {{0.5f, 0.0f}, {860, 300}, {0, 0}})->gameObject();
  button(world, main, *panel, "linkDesc", "Read the agreement", kLink,
         {{0.5f, 0.5f}, {560, 90}, {0, -90}}, &game::PrivacyPanel::linkDesc);
  button(world, btnView, *panel, "BtnOK", "Accept", kAccept, {{0.5f, 0.5f}, {340, 110}, {200, 0}},
         &game::PrivacyPanel::BtnOK);
  button(world, btnView, *panel, "BtnCancel", "Refuse", kRefuse,
         {{0.5f, 0.5f}, {340, 110}, {-200, 0}}, &game::PrivacyPanel::BtnCancel);

  engine::GameObject& content = panelArea(world, root, "contentPanel", {900, 1200});
  // The text is joined once, here, from the constant and the two fields, so a later change of
  // subject or email does not reach the label.
  makeText(world, "Agreement", content, {{0.5f, 0.5f}, {860, 900}, {0, 80}},
           std::string(kAgreement) + "\n\n" + panel->subject + "\n" + panel->email, 40.0f, kInk);
  button(world, content, *panel, "BtnCloseContent", "Back", kLink,
         {{0.5f, 0.0f}, {340, 110}, {0, 90}}, &game::PrivacyPanel::BtnCloseContent);

  // The second question reuses linkDesc and BtnCancel, so both handlers can be called from the
  // main area and from this one.
  engine::GameObject& check = panelArea(world, root, "checkPanel", {900, 600});
  makeText(world, "Check", check, {{0.5f, 0.5f}, {860, 240}, {0, 100}}, kCheck, 42.0f, kInk);
  button(world, check, *panel, "linkDesc", "Read it", kLink, {{0.5f, 0.0f}, {340, 110}, {200, 90}},
         &game::PrivacyPanel::linkDesc);
  button(world, check, *panel, "BtnCancel", "Leave", kRefuse,
         {{0.5f, 0.0f}, {340, 110}, {-200, 90}}, &game::PrivacyPanel::BtnCancel);

  panel->mainPanel = &main;
  panel->contentPanel = &content;
  panel->checkPanel = &check;
  panel->btnView = &btnView;
  return &root;
}

// The flag is shared through a pointer, so copies of the listener still see one value. It is set
// before the setting is read: with scenes 0, 3 and 5 loaded in turn, scene 0 is skipped, scene 3
// uses up the one chance, and scene 5 returns at once even if the setting has been turned on
// since.
void showAtStart(engine::World& world) {
  world.onSceneLoaded(
      [opened = std::make_shared<bool>(false)](const engine::SceneInfo& scene) {
        if (*opened || scene.buildIndex == 0) return;
        *opened = true;
        if (engine::settings().getBool("kit.privacy_panel", false))
          game::PrivacyPanel::showPrivacyPanel(false);
      },
      engine::LifetimeRef::unowned());
}

}  // namespace

void registerPrivacyPage(engine::World& world) {
  game::addTemplate(world, game::PrivacyPanel::kTemplate, buildPrivacyPanel);
  showAtStart(world);
}

}  // namespace assets
