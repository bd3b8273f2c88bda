/*
 * Turns the world's input, clock and main camera into the plain values a hand tool works with, and
 * starts a tool from its scene object. Without a main camera both functions still return, but with
 * less set up.
 */
#include "game/paint/HandToolInput.h"

#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"

namespace game {

PropFrame readPropFrame(engine::World& world) {
  const engine::Input& in = world.input();
  PropFrame frame;
  frame.dt = world.time().deltaTime;
  frame.pressBegan = in.GetMouseButtonDown(0);
  frame.held = in.GetMouseButton(0);
  frame.released = in.GetMouseButtonUp(0);
  if (engine::CameraComponent* cam = engine::CameraComponent::main(world)) {
    const glm::vec2 pointer = in.mousePosition();
    // The pointer position is copied, but the camera is held by address, so the frame must not
    // outlive it.
    frame.fingerAtDepth = [cam, pointer](float depth) {
      return cam->ScreenToWorldPoint({pointer.x, pointer.y, depth});
    };
  }
  return frame;
}

void startHandTool(DaojuBase& tool, const engine::GameObject& object) {
  // Set before Start, because a tool's Start may read it.
  tool.position = object.transform().position();
  if (engine::CameraComponent* cam = engine::CameraComponent::main(object.world())) {
    tool.Start(cam->transform().position());
  } else {
    engine::logWarn("hand tool '{}': no main camera, it follows the finger at depth 0",
                    object.name());
  }
}

}  // namespace game
