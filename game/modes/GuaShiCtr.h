#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CameraComponent;
class Collider;
class HingeJoint;
class Rigidbody;
}  // namespace engine

namespace game {

// The anchor of a pendant (child 0 of its template): the player drags it over the case while the
// chain swings; the case does not turn during a drag; at the end the chain is frozen.
class GuaShiCtr : public engine::Component {
 public:
  static constexpr int kCaseLayer = 9;
  static constexpr int kPendantLayer = 10;  // the layer named "guashi"
  static constexpr int kUiLayer = 5;        // the layer named "UI"
  static constexpr float kRayLength = 1000.0f;
  static constexpr float kFreezeDelay = 1.0f;

  engine::Ref<engine::CameraComponent> cam;
  float zOffset = 0;
  float zOffset2 = 0;
  uint32_t layerMask = 1u << kCaseLayer;
  float oriz = 0;
  bool canDrag = true;
  bool startDrag = false;
  glm::vec3 m_MousePos{0.0f};
  bool isMoved = false;
  std::vector<engine::Ref<engine::Collider>> colliders;
  std::vector<engine::Ref<engine::HingeJoint>> hingeJoints;
  std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;

  void start() override;
  void update() override;
  void onDestroy() override;

  // Puts the anchor back on the case after a drag; with isClose the chain freezes a second later.
  void AttractWait(bool isClose);

 private:
  bool pointerOverInterface() const;
  // The anchor under the last pointer point, in its parent's space.
  void placeAtPointer();
  engine::Routine freezeLater();
  void freezeChain();
};

}  // namespace game
