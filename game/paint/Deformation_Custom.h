#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/geometry/Mesh.h"
#include "engine/scene/Component.h"

namespace game {

// The acrylic blob: the authored mesh is the spread shape. At start every vertex is pulled into a
// tiny ball; a finger near a vertex pushes it back toward its spread position while a spring
// pulls every vertex home. The share of vertices that have come close to home is the progress,
// counted as they arrive so that reading it costs nothing.
class Deformation_Custom : public engine::Component {
 public:
  // Longest spring step: the damping factor 1 - damping x dt turns negative (and the blob
  // explodes) once a frame lasts longer than 1/damping, as on a load hitch.
  static constexpr float kMaxStep = 1.0f / 120.0f;
  // Frame time taken at most; a longer hitch is not caught up.
  static constexpr float kMaxFrame = 0.1f;

  float springForce = 20.0f;
  float damping = 5.0f;
  float tooFarPower = 1.0f;
  float tagOri_distance = 0.5f;   // local units; 0.05 for flat cases
  float blink_distance = 0.01f;   // local units
  float beForceDistance = 0.02f;  // world units (content)
  float circle_R = 0.001f;
  float smallCircle_R = 0.001f;
  float custom_size = 0.5f;
  glm::vec3 changeOffset{0.0f};
  bool toX = false, toY = false, toZ = false;  // content: flatten one axis onto x, y or z
  float x = 0.0f, y = 0.0f, z = 0.0f;
  bool CanDraw = true;
  bool isSoundPlay = false;

  // The looping "Propylene" clip; the scene wires them to its effect player.
  std::function<void()> playSound, pauseSound;

  // Takes the blob's mesh (from the renderer on this object unless one is given) and collapses it.
  void start() override;
  void update() override;

  // Start on a given mesh: the mesh's vertices are the spread shape; it is edited in place.
  void Init(std::shared_ptr<engine::Mesh> mesh, int modeIndex);
  void ChangeToCircle(float r);
  void ChangeSize(float size);
  // One frame of the finger held with its ray hitting world point `hit` (none: a miss).
  void Touch(std::optional<glm::vec3> hit, float dt);
  // One frame of the spring, sub-stepped; then the mesh is rewritten with fresh normals.
  void Spring(float dt);
  void OffSound();

  float CalPercent() const;
  int placedCount() const { return sum_coorrect_Point; }
  int vertexCount() const { return verticesCount; }
  const std::vector<glm::vec3>& spread() const { return originalVertices; }
  const std::vector<glm::vec3>& current() const { return displacedVertices; }
  const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }

 private:
  void flatten(glm::vec3& v) const;
  void recordStartDistances();
  void push(int i, float factor, float dt);
  void writeMesh();
  void playLoop();

  std::shared_ptr<engine::Mesh> mesh_;
  std::vector<glm::vec3> originalVertices, displacedVertices, vertexVelocities;
  std::vector<uint8_t> arr_correct_point;
  std::vector<float> arr_ori_distance;
  int verticesCount = 0;
  int sum_coorrect_Point = 0;
};

}  // namespace game
