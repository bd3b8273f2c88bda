/*
 * Collapses a mesh into a small ball, then moves its vertices back out under the finger and counts
 * those that have arrived. start() or Init() must run first, since they size the per-vertex
 * arrays, which share one index. Each frame Touch() counts arrivals and adds velocity, then
 * Spring() turns velocity into movement and writes the mesh; displacedVertices is the working copy
 * in between.
 */
#include "game/paint/Deformation_Custom.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/paint/PaintGameLinks.h"

namespace game {

void Deformation_Custom::start() {
  if (mesh_) return;
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (!renderer || !renderer->mesh) {
    engine::logWarn("Deformation_Custom on {}: no blob mesh to spread; nothing to do", name());
    return;
  }
  // The blob is edited every frame: this instance gets its own copy of the authored mesh.
  auto own = std::make_shared<engine::Mesh>(*renderer->mesh);
  renderer->mesh = own;
  Init(own, game::modeIndex());
}

void Deformation_Custom::Init(std::shared_ptr<engine::Mesh> mesh, int modeIndex) {
  mesh_ = std::move(mesh);
  originalVertices = mesh_ ? mesh_->positions : std::vector<glm::vec3>{};
  displacedVertices = originalVertices;
  verticesCount = static_cast<int>(originalVertices.size());
  vertexVelocities.assign(verticesCount, glm::vec3(0.0f));
  arr_correct_point.assign(verticesCount, 0);
  arr_ori_distance.assign(verticesCount, 0.0f);
  // Needs the arrays sized above: it fills displacedVertices and the start distances, and writes
  // the collapsed shape to the mesh at once.
  ChangeToCircle(circle_R);
  if (modeIndex == 1) tagOri_distance = 0.05f;
}

void Deformation_Custom::flatten(glm::vec3& v) const {
  if (toX) v.x = x;
  if (toY) v.y = y;
  if (toZ) v.z = z;
}

void Deformation_Custom::recordStartDistances() {
  // The count and the flags are reset together, as the count must equal the number of flags set.
  sum_coorrect_Point = 0;
  for (int i = 0; i < verticesCount; ++i) {
    flatten(displacedVertices[i]);
    arr_ori_distance[i] = glm::distance(originalVertices[i], displacedVertices[i]);
    arr_correct_point[i] = 0;
  }
  writeMesh();
}

void Deformation_Custom::ChangeToCircle(float r) {
  for (int i = 0; i < verticesCount; ++i) {
    const glm::vec3& o = originalVertices[i];
    const float len = glm::length(o);
    // A vertex further out than r lands on the sphere of radius r along its own direction: with r
    // = 0.001, (0.3, 0.4, 0) has length 0.5 and becomes (0.0006, 0.0008, 0). The len <= r case
    // also keeps a vertex at the origin from dividing by zero.
    displacedVertices[i] = len <= r ? o : o / len * r;
  }
  recordStartDistances();
}

void Deformation_Custom::ChangeSize(float size) {
  for (int i = 0; i < verticesCount; ++i)
    displacedVertices[i] = originalVertices[i] * size + changeOffset;
  recordStartDistances();
}

float Deformation_Custom::CalPercent() const {
  if (verticesCount == 0) return 0.0f;
  return static_cast<float>(sum_coorrect_Point) / static_cast<float>(verticesCount);
}

void Deformation_Custom::playLoop() {
  if (isSoundPlay) return;
  isSoundPlay = true;
  if (playSound) playSound();
}

void Deformation_Custom::OffSound() {
  isSoundPlay = false;
  if (pauseSound) pauseSound();
}

void Deformation_Custom::push(int i, float factor, float dt) {
  const glm::vec3 toHome = originalVertices[i] - displacedVertices[i];
  const float len = glm::length(toHome);
  // The direction is normalised, so the push does not grow with distance; a vertex exactly home
  // has no direction and is skipped.
  if (len > 0.0f) vertexVelocities[i] += toHome / len * (tooFarPower * dt * factor);
}

void Deformation_Custom::Touch(std::optional<glm::vec3> hit, float dt) {
  if (!hit || verticesCount == 0) return;
  dt = std::clamp(dt, 0.0f, kMaxFrame);
  const glm::mat4 toWorld = transform().localToWorldMatrix();
  const float reach2 = beForceDistance * beForceDistance;
  for (int i = 0; i < verticesCount; ++i) {
    const float d = glm::distance(originalVertices[i], displacedVertices[i]);
    // Arrival is tested for every vertex, not just those in reach, but needs a ray hit this frame.
    // The flag latches, so a vertex that drifts away again stays counted once.
    if (d <= tagOri_distance && !arr_correct_point[i]) {
      arr_correct_point[i] = 1;
      ++sum_coorrect_Point;
    }
    // The reach is measured in world space, unlike d, so scaling the object changes how many
    // vertices one touch covers.
    const glm::vec3 world = glm::vec3(toWorld * glm::vec4(displacedVertices[i], 1.0f));
    const glm::vec3 off = *hit - world;
    if (glm::dot(off, off) >= reach2) continue;
    playLoop();
    if (d <= blink_distance) {
      displacedVertices[i] = originalVertices[i];
      vertexVelocities[i] = glm::vec3(0.0f);
    } else if (arr_correct_point[i]) {
      push(i, 1.0f, dt);
    } else if (d > std::min(0.1f * arr_ori_distance[i], tagOri_distance)) {
      // Past a tenth of its way but outside the placing distance (the flat cases' is small), a
      // vertex left unpushed would never be placed and the spreading never done.
      // Integer division: the push grows elevenfold only once every vertex is placed.
      push(i, static_cast<float>(sum_coorrect_Point / verticesCount * 10 + 1), dt);
    }
  }
}

void Deformation_Custom::Spring(float dt) {
  dt = std::clamp(dt, 0.0f, kMaxFrame);
  // A dt of 0.02 is 2.4 longest steps, so it runs 3 substeps of about 0.0067; with damping 5 each
  // keeps about 0.967 of the velocity. The minimum of 1 avoids dividing by zero when dt is 0.
  const int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxStep)));
  const float h = dt / static_cast<float>(steps);
  const float keep = 1.0f - damping * h;
  const float pull = springForce * h;
  for (int s = 0; s < steps; ++s)
    for (int i = 0; i < verticesCount; ++i) {
      glm::vec3& v = vertexVelocities[i];
      v += (originalVertices[i] - displacedVertices[i]) * pull;
      v *= keep;
      displacedVertices[i] += v * h;
    }
  writeMesh();
}

void Deformation_Custom::writeMesh() {
  if (!mesh_) return;
  mesh_->positions = displacedVertices;
  mesh_->recalculateNormals();  // marks the mesh changed for the renderer
}

void Deformation_Custom::update() {
  if (!mesh_) return;
  const float dt = world().time().deltaTime;
  const engine::Input& in = world().input();
  if (CanDraw && in.GetMouseButton(0)) {
    std::optional<glm::vec3> hit;
    if (engine::CameraComponent* cam = engine::CameraComponent::main(world())) {
      auto h = engine::PhysicsScene::of(world()).Raycast(cam->ScreenPointToRay(in.mousePosition()));
      if (h) hit = h->point();
    }
    Touch(hit, dt);
  }
  // Runs with or without a touch, and after Touch() so that this frame's pushes reach the mesh.
  Spring(dt);
  if (CanDraw && in.GetMouseButtonUp(0)) OffSound();
}

}  // namespace game
