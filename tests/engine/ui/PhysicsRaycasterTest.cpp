/*
 * Places one flat box collider under a downward-facing camera and drives it with synthetic pointer
 * input. Each test turns a world point into a screen point, feeds a press and release there and
 * steps a frame after each event. The box's trigger listeners write event names into a shared log,
 * and the tests compare that log with the sequence they expect. The last test covers the box with
 * a panel, then switches the raycaster off, and expects an empty log both times.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/physics/PhysicsComponents.h"
#include "engine/render/SceneRendering.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

// A camera looking down at a box lying on the ground; pointer events reach the box through the
// camera's raycaster, and whatever the interface covers stays the interface's.
class ObjectPointerEvents : public UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    GameObject* camera = world.CreateGameObject("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({0, 5, 0});
    // A quarter turn about x takes +z to -y, so from five units up the view points straight down
    // at the origin.
    camera->transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    cam = camera->AddComponent<CameraComponent>();
    raycaster = camera->AddComponent<PhysicsRaycaster>();
    box = world.CreateGameObject("Box");
    box->AddComponent<BoxCollider>()->size = {1, 0.2f, 1};
    auto* trigger = box->AddComponent<EventTrigger>();
    for (auto [event, name] : {std::pair{&trigger->pointerDown, "down"},
                               {&trigger->pointerUp, "up"},
                               {&trigger->pointerClick, "click"},
                               {&trigger->beginDrag, "begin"},
                               {&trigger->drag, "drag"},
                               {&trigger->endDrag, "end"}}) {
      event->addListener([this, name = std::string(name)](PointerEventData&) {
        // Consecutive repeats collapse into one entry, so the four moves of the drag test still
        // log a single "drag" and the expected list does not depend on the frame count.
        if (log.empty() || log.back() != name) log.push_back(name);
      });
    }
  }
  glm::vec2 screenOf(glm::vec3 p) const {
    glm::vec3 s = cam->WorldToScreenPoint(p);
    return {s.x, s.y};
  }

  CameraComponent* cam = nullptr;
  PhysicsRaycaster* raycaster = nullptr;
  GameObject* box = nullptr;
  std::vector<std::string> log;
};

TEST_F(ObjectPointerEvents, APressAndDragOnTheObjectReachIt) {
  const glm::vec2 at = screenOf({0, 0, 0});
  press(at);
  frame();
  EXPECT_FALSE(events->IsPointerOverGameObject()) << "a 3D object is not the interface";
  // Moves 8 pixels per frame up to 32, the same offset at which the pointer is released.
  for (int i = 1; i <= 4; ++i) {
    moveTo(at + glm::vec2(8.0f * i, 0));
    frame();
  }
  release(at + glm::vec2(32, 0));
  frame();
  // Pressed and dragged on the same object: released over it, it is clicked too.
  EXPECT_EQ(log, (std::vector<std::string>{"down", "begin", "drag", "up", "click", "end"}));
}

TEST_F(ObjectPointerEvents, ATapClicksAndAMissReachesNothing) {
  press(screenOf({0.2f, 0, 0.2f}));
  frame();
  release(screenOf({0.2f, 0, 0.2f}));
  frame();
  // The collider is one unit wide, reaching x = 0.5, so a press at x = 3 passes beside it and the
  // log keeps just the first tap's entries.
  press(screenOf({3, 0, 0}));
  frame();
  release(screenOf({3, 0, 0}));
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(ObjectPointerEvents, TheInterfaceCoversObjectsAndADisabledRaycasterSeesNone) {
  const glm::vec2 at = screenOf({0, 0, 0});
  // At 2000 x 2000 the panel is larger than the 800 x 600 screen, so the press point over the box
  // also lies on the panel.
  image("panel", canvas, {0, 0}, {2000, 2000});
  press(at);
  frame();
  release(at);
  frame();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(events->IsPointerOverGameObject());
  // With the panel gone, nothing of the interface covers the box, so the second empty log can come
  // only from the disabled raycaster.
  world.Destroy(&canvas->gameObject());
  frame();
  raycaster->setEnabled(false);
  press(at);
  frame();
  release(at);
  frame();
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace engine::testing
