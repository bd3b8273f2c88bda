/*
 * Gives interface tests a world with an event system and a canvas, plus helpers that build
 * elements and feed pointer input. Input helpers hand events to the world's input, and frame()
 * then steps the world, so a test normally pairs each event with a frame. The screen size and the
 * tweens live outside the fixture and outlast a test, which is why SetUp and TearDown both handle
 * them.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::testing {

// A world with a screen-space canvas and an event system, at a chosen screen size.
class UiWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // Screen's size is static and shared by the whole process, so the old values are kept for
    // TearDown to put back.
    savedScreen_ = {Screen::width, Screen::height};
    setScreen(800, 600);
    tweens().clear();
    events = world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    canvas = makeCanvas("Canvas", 0);
  }
  void TearDown() override {
    Screen::width = savedScreen_.x;
    Screen::height = savedScreen_.y;
    // Runs while the world still exists, since the fixture's members are destroyed after TearDown.
    tweens().clear();
  }

  static void setScreen(int w, int h) {
    Screen::width = w;
    Screen::height = h;
  }

  Canvas* makeCanvas(const std::string& name, int sortingOrder) {
    Canvas* c = world.CreateGameObject(name)->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
  }

  // An element with an image under `parent`, anchored at `anchor` with its pivot there too.
  RectTransform* element(const std::string& name, Component* parent, glm::vec2 anchor,
                         glm::vec2 size, glm::vec2 position = glm::vec2(0.0f)) {
    GameObject* o = world.CreateGameObject(name);
    o->transform().SetParent(&parent->transform(), false);
    auto* rt = o->AddComponent<RectTransform>();
    rt->setAnchors(anchor);
    // With the pivot on the anchor, the position is the offset between matching points: anchor {1,
    // 1} and position {-5, -5} leave a 5-pixel gap to the parent's top and right edges.
    rt->pivot = anchor;
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    return rt;
  }
  UiImage* image(const std::string& name, Component* parent, glm::vec2 anchor, glm::vec2 size,
                 glm::vec2 position = glm::vec2(0.0f)) {
    return element(name, parent, anchor, size, position)->gameObject().AddComponent<UiImage>();
  }

  void press(glm::vec2 p) { feed(RawInputEvent::Type::MouseDown, p); }
  void moveTo(glm::vec2 p) { feed(RawInputEvent::Type::MouseMove, p); }
  void release(glm::vec2 p) { feed(RawInputEvent::Type::MouseUp, p); }
  void finger(RawInputEvent::Type type, int id, glm::vec2 p) { feed(type, p, id); }
  // The mouse helpers leave fingerId at 0; finger() passes its own id, so several contacts can be
  // told apart.
  void feed(RawInputEvent::Type type, glm::vec2 p, int fingerId = 0) {
    RawInputEvent e;
    e.type = type;
    e.position = p;
    e.fingerId = fingerId;
    world.input().feed(e);
  }
  // At the default step frame(60) simulates one second; a test of timing can pass another dt.
  void frame(int count = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) world.step(dt);
  }

  World world;
  // The next two point at components of objects in the world and are of use only while those
  // objects live.
  EventSystem* events = nullptr;
  Canvas* canvas = nullptr;

 private:
  glm::ivec2 savedScreen_{0};
};

inline void expectRect(const UiRect& r, glm::vec2 min, glm::vec2 size, const std::string& what) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3) << what;
  EXPECT_NEAR(r.min.y, min.y, 1e-3) << what;
  EXPECT_NEAR(r.size.x, size.x, 1e-3) << what;
  EXPECT_NEAR(r.size.y, size.y, 1e-3) << what;
}

}  // namespace engine::testing
