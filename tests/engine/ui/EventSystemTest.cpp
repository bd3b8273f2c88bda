/*
 * Drives the interface with simulated mouse and finger input and checks what is hit and which
 * handlers run. A test places elements on the fixture's canvas, queues input with press, moveTo,
 * release or finger, and calls frame() to have it handled; the outcome is then read from a click
 * counter, an event log or the widget itself. Down and up are put in separate frames so that the
 * state between them can be checked. Hit tests can also ask the event system directly, without
 * input.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

using Type = RawInputEvent::Type;

// Writes every pointer event it receives, tagged with its object's name.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IPointerEnterHandler,
                  IPointerExitHandler {
  // Not owned. note() writes through it unchecked, so it has to be set before the first event
  // reaches this component.
  std::vector<std::string>* log = nullptr;
  void note(const char* what) { log->push_back(gameObject().name() + ":" + what); }
  void OnPointerDown(PointerEventData&) override { note("down"); }
  void OnPointerUp(PointerEventData&) override { note("up"); }
  void OnPointerClick(PointerEventData&) override { note("click"); }
  void OnPointerEnter(PointerEventData&) override { note("enter"); }
  void OnPointerExit(PointerEventData&) override { note("exit"); }
};

std::vector<std::string> names(const std::vector<RaycastResult>& hits) {
  std::vector<std::string> out;
  for (const auto& h : hits) out.push_back(h.gameObject->name());
  return out;
}

using HitTesting = UiWorld;

TEST_F(HitTesting, TopmostFirstByCanvasOrderThenHierarchy) {
  Canvas* front = makeCanvas("Front", 5);  // made first, still drawn over the default canvas
  image("popup", front, {.5f, .5f}, {100, 100});
  UiImage* panel = image("panel", canvas, {.5f, .5f}, {300, 300});
  image("icon", panel, {.5f, .5f}, {200, 200});
  image("label", panel, {.5f, .5f}, {200, 200})->raycastTarget = false;
  image("hidden", panel, {.5f, .5f}, {200, 200})->gameObject().SetActive(false);
  image("off", panel, {.5f, .5f}, {200, 200})->setEnabled(false);

  // The popup covers x 350..450, the icon 300..500 and the panel 250..550, so moving right along y
  // = 300 leaves them one by one. A child comes before its parent because it is drawn over it. The
  // label, hidden and off images cover the icon's area too, and their absence shows that each way
  // of switching an image off works.
  struct Case {
    glm::vec2 point;
    std::vector<std::string> expected;
  } cases[] = {
      {{400, 300}, {"popup", "icon", "panel"}},
      {{480, 300}, {"icon", "panel"}},
      {{540, 300}, {"panel"}},
      {{10, 10}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(names(events->RaycastAll(c.point)), c.expected) << c.point.x << "," << c.point.y;
}

TEST_F(HitTesting, MaskClipsWhatCanBeHit) {
  UiImage* view = image("view", canvas, {.5f, .5f}, {100, 100});
  view->gameObject().AddComponent<RectMask>();
  // Spans x 250..550 while the view spans 350..450, so x = 420 is inside both and x = 520 is
  // inside the item alone.
  image("item", view, {.5f, .5f}, {300, 100});
  EXPECT_EQ(names(events->RaycastAll({420, 300})), (std::vector<std::string>{"item", "view"}));
  EXPECT_TRUE(events->RaycastAll({520, 300}).empty()) << "the item sticks out of the mask there";
}

TEST_F(HitTesting, PointerOverAnElementForMouseAndFingers) {
  image("button", canvas, {.5f, .5f}, {100, 100});
  image("corner", canvas, {0, 0}, {50, 50});
  frame();
  EXPECT_FALSE(events->IsPointerOverGameObject()) << "an unused mouse is not over the corner";
  moveTo({400, 300});
  finger(Type::FingerDown, 3, {700, 500});
  frame();
  EXPECT_TRUE(events->IsPointerOverGameObject());
  EXPECT_FALSE(events->IsPointerOverGameObject(3));
  EXPECT_FALSE(events->IsPointerOverGameObject(7)) << "no such finger";
  // Mouse and finger trade places, which shows that the two are tracked separately and that the
  // call without an id means the mouse.
  moveTo({700, 300});
  finger(Type::FingerMove, 3, {400, 300});
  frame();
  EXPECT_FALSE(events->IsPointerOverGameObject());
  EXPECT_TRUE(events->IsPointerOverGameObject(3));
  EXPECT_EQ(EventSystem::current(world), events);
}

class Clicks : public UiWorld {
 protected:
  void SetUp() override {
    // Has to come first, as the button is placed on the canvas of the base fixture.
    UiWorld::SetUp();
    button = image("Button", canvas, {.5f, .5f}, {100, 60})->gameObject().AddComponent<Button>();
    button->onClick.addListener([this] { ++clicks; });
  }
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(Clicks, MousePressAndReleaseOverTheButtonClick) {
  press({400, 300});
  frame();
  EXPECT_EQ(clicks, 0) << "a press alone does not click";
  release({400, 300});
  frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Clicks, TouchTapClicks) {
  finger(Type::FingerDown, 1, {420, 310});
  frame();
  finger(Type::FingerUp, 1, {420, 310});
  frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Clicks, NoClickWhenReleasedElsewhereOrNotInteractable) {
  press({400, 300});
  frame();
  release({700, 300});
  frame();
  EXPECT_EQ(clicks, 0) << "released off the button";
  button->setInteractable(false);
  press({400, 300});
  frame();
  release({400, 300});
  frame();
  EXPECT_EQ(clicks, 0) << "not interactable";
}

TEST_F(Clicks, ScriptedInputClicksLikeLiveInput) {
  // A line starts with the frame in which it takes effect, so eight frames play the whole script:
  // one mouse click and one finger tap. The finger is lifted without a position, so the tap relies
  // on where it went down.
  world.input().loadScript(
      "2 down 400 300\n4 up 400 300\n6 finger 2 down 400 300\n7 finger 2 up\n");
  frame(8);
  EXPECT_EQ(clicks, 2);
}

TEST_F(Clicks, DraggingAListThatStartsOnAButtonDoesNotClickIt) {
  // A scroll view under the button takes the drag.
  UiImage* view = image("View", canvas, {.5f, .5f}, {600, 200});
  RectTransform* content = element("Content", view, {0, .5f}, {1200, 200});
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->vertical = false;
  button->transform().SetParent(&content->transform(), false);
  button->GetComponent<RectTransform>()->setAnchors({0, .5f});
  button->GetComponent<RectTransform>()->anchoredPosition = {300, 0};  // screen x 400
  // The button starts at screen x 100 + 300 = 400 and moves with the content. After a drag of 100
  // pixels its centre is at 300, right under the pointer, so the release happens over the button
  // and it is the drag itself that must suppress the click.
  press({400, 300});
  frame();
  moveTo({360, 300});
  frame();
  moveTo({300, 300});
  frame();
  release({300, 300});
  frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_LE(content->anchoredPosition.x, -100 + 1e-3) << "followed the pointer, then glides on";
  EXPECT_GT(content->anchoredPosition.x, -200);
}

TEST_F(Clicks, ColourTintFeedbackDarkensWhilePressedAndRestores) {
  auto* graphic = button->GetComponent<UiImage>();
  graphic->color = {1, 0.5f, 1, 1};
  press({400, 300});
  // Twenty frames give the colour fade time to finish. Starting from a green of 0.5 shows that the
  // tint multiplies the graphic's own colour, 0.5 * 0.78 = 0.39, instead of replacing it.
  frame(20);
  EXPECT_NEAR(graphic->color.g, 0.5f * 0.78f, 1e-3);
  release({400, 300});
  frame(20);
  EXPECT_NEAR(graphic->color.g, 0.5f, 1e-3);
}

TEST_F(Clicks, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  button->onClick.addListener([] { throw std::runtime_error("broken page"); });
  int after = 0;
  // Added after the throwing listener, so it is reached only if the exception is caught for that
  // one listener and the rest of the list goes on.
  button->onClick.addListener([&] { ++after; });
  LogCapture log;
  press({400, 300});
  frame();
  release({400, 300});
  frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(log.contains("broken page"));
}

TEST_F(Clicks, ListenerOfAnEndedOwnerIsDropped) {
  int owned = 0;
  {
    Lifetime owner;
    button->onClick.addListener([&] { ++owned; }, owner.ref());
  }
  // The owner is gone by now. The click must skip its listener and also remove it, which leaves
  // the fixture's own listener as the one counted below.
  press({400, 300});
  frame();
  release({400, 300});
  frame();
  EXPECT_EQ(owned, 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->onClick.listenerCount(), 1u);
}

using PointerEvents = UiWorld;

TEST_F(PointerEvents, EnterDownUpClickExitInOrderAndBubbleToTheHandlersParent) {
  std::vector<std::string> log;
  UiImage* card = image("card", canvas, {.5f, .5f}, {200, 200});
  card->gameObject().AddComponent<Recorder>()->log = &log;
  // It is the topmost hit at the pointer, so the events have to climb to the card to be recorded.
  image("picture", card, {.5f, .5f}, {100, 100});  // no handler of its own
  moveTo({400, 300});
  frame();
  press({400, 300});
  frame();
  release({400, 300});
  frame();
  moveTo({10, 10});
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"card:enter", "card:down", "card:up", "card:click",
                                           "card:exit"}));
}

using Sliders = UiWorld;

TEST_F(Sliders, PressAndDragSetTheValueAlongTheBar) {
  UiImage* bar = image("bar", canvas, {0, 0}, {200, 20}, {100, 290});  // x 100..300, y 290..310
  auto* slider = bar->gameObject().AddComponent<Slider>();
  RectTransform* fill = element("fill", bar, {0, 0}, {0, 0});
  // Together with the zero size this makes the fill's width depend on its anchors alone: none at
  // the start, and the bar's full 200 pixels at the maximum value.
  fill->anchorMax = {0, 1};
  RectTransform* handle = element("handle", bar, {0, .5f}, {20, 20});
  handle->pivot = {.5f, .5f};
  slider->fillRect = fill;
  slider->handleRect = handle;
  slider->minValue = 0;
  slider->maxValue = 10;
  std::vector<float> seen;
  slider->onValueChanged.addListener([&](float v) { seen.push_back(v); });

  // The value follows the pointer's share of the bar: (150 - 100) / 200 = 0.25, and 0.25 of the
  // range 0..10 is 2.5. The release later on adds no notification, as the value has not changed.
  press({150, 300});
  frame();
  EXPECT_NEAR(slider->value(), 2.5f, 1e-4);
  moveTo({250, 300});
  frame();
  EXPECT_NEAR(slider->value(), 7.5f, 1e-4);
  moveTo({900, 300});
  frame();
  EXPECT_NEAR(slider->value(), 10.0f, 1e-4) << "clamped at the end";
  release({900, 300});
  frame();
  EXPECT_EQ(seen, (std::vector<float>{2.5f, 7.5f, 10.0f}));
  EXPECT_NEAR(fill->screenRect().size.x, 200, 1e-3);
  EXPECT_NEAR(handle->screenRect().center().x, 300, 1e-3);

  slider->wholeNumbers = true;
  slider->setValue(3.4f);
  EXPECT_EQ(slider->value(), 3.0f);
  slider->setValueWithoutNotify(6.0f);
  EXPECT_EQ(seen.back(), 3.0f) << "no notification";
}

}  // namespace
}  // namespace engine::testing
