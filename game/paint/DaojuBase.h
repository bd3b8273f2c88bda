#pragma once

#include <functional>
#include <glm/vec3.hpp>

namespace game {

// What a hand tool learns of one frame (or one physics step) of pointer input.
struct PropFrame {
  float dt = 0;
  bool pressBegan = false;  // the finger went down on this frame
  bool held = false;
  bool released = false;  // let go on this frame
  // The world point under the finger at a distance in front of the camera.
  std::function<glm::vec3(float depth)> fingerAtDepth;
};

// Base of the hand tools: the tool follows the finger at a fixed depth below the camera, shifted by
// positionShift, and ignores the finger while it is over an on-screen control.
class DaojuBase {
 public:
  // pointerOverUI: on a phone whether the first touch is over an on-screen element, elsewhere
  // whether the mouse pointer is.
  explicit DaojuBase(std::function<bool()> pointerOverUI)
      : pointerOverUI_(std::move(pointerOverUI)) {}
  virtual ~DaojuBase() = default;

  // zOffset becomes the camera's height above the tool, once; a tool with more to set up at its
  // start (the stirring stick's circle) extends it.
  virtual void Start(const glm::vec3& cameraPosition);
  // The world point under the finger at depth zOffset from the camera, plus positionShift.
  glm::vec3 FingerPoint(const PropFrame& frame) const;
  bool CheckClickUI() const { return pointerOverUI_ && pointerOverUI_(); }

  glm::vec3 position{0.0f};  // the tool's world position
  glm::vec3 positionShift{0.0f};
  float zOffset = 0;
  int layerMask = 1 << 9;

 private:
  std::function<bool()> pointerOverUI_;
};

}  // namespace game
