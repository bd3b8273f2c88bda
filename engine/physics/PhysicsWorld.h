#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry/Mesh.h"
#include "engine/geometry/Ray.h"

namespace engine {

// Handles into a PhysicsWorld. Zero never names anything; a handle of a removed collider or
// joint stays invalid (ids are not reused).
enum class ColliderId : uint32_t { None = 0 };
enum class JointId : uint32_t { None = 0 };

// Where a collider sits: world position, rotation and scale of the object that carries it. The
// shape's own size and centre are given in that object's local space and scaled with it.
struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// What the game hangs on a collider so that hits and trigger events lead back to its object.
struct ColliderUser {
  void* pointer = nullptr;
  uint64_t id = 0;
};

// Settings shared by every collider kind.
struct ColliderDesc {
  Pose pose;
  int layer = 0;  // 0..31
  std::string tag;
  bool trigger = false;
  bool enabled = true;
  ColliderUser user;
};

struct ColliderInfo {
  ShapeKind kind = ShapeKind::Box;
  int layer = 0;
  std::string tag;
  bool trigger = false;
  bool enabled = true;
  ColliderUser user;
  bool hasBody = false;  // a rigid body (dynamic or kinematic) moves it
};

// A triangle mesh prepared for ray casts and contacts. It keeps its own copy of positions, UVs and
// normals so that a hit's triangle gives the interpolated texture coordinate and normal. Many
// colliders may share one shape, each with its own scale.
class MeshShape {
 public:
  // Nothing (logged) for a mesh without triangles or with indices past its vertices.
  static std::shared_ptr<MeshShape> create(const Mesh& mesh);
  ~MeshShape();
  MeshShape(const MeshShape&) = delete;
  MeshShape& operator=(const MeshShape&) = delete;

  const std::string& name() const { return name_; }
  size_t triangleCount() const { return indices_.size() / 3; }
  glm::uvec3 triangle(size_t t) const {
    return {indices_[3 * t], indices_[3 * t + 1], indices_[3 * t + 2]};
  }
  const std::vector<glm::vec3>& positions() const { return positions_; }
  const std::vector<glm::vec2>& uvs() const { return uvs_; }          // one per vertex, or empty
  const std::vector<glm::vec3>& normals() const { return normals_; }  // one per vertex, or empty

  struct Native;
  Native& native() const { return *native_; }

 private:
  MeshShape() = default;
  std::string name_;
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec2> uvs_;
  std::vector<glm::vec3> normals_;
  std::vector<uint32_t> indices_;
  std::unique_ptr<Native> native_;
};

inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();
inline constexpr uint32_t kAllLayers = 0xffffffffu;

struct RayQuery {
  float maxDistance = kUnlimited;
  uint32_t layerMask = kAllLayers;  // bit n lets layer n be hit
  bool hitTriggers = true;
};

// A ray's hit. For mesh colliders textureCoord and normal are interpolated over the hit triangle
// from its vertices (the face normal where the mesh has no normals); for other shapes
// textureCoord is (0, 0), triangleIndex is -1 and normal is the surface normal.
struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  glm::vec2 textureCoord{0.0f};
  int triangleIndex = -1;
  ColliderId collider = ColliderId::None;
};

// Rigid-body settings. Rotation and position can be frozen per world axis.
enum Freeze : uint8_t {
  FreezeNone = 0,
  FreezePositionX = 1 << 0,
  FreezePositionY = 1 << 1,
  FreezePositionZ = 1 << 2,
  FreezeRotationX = 1 << 3,
  FreezeRotationY = 1 << 4,
  FreezeRotationZ = 1 << 5,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

struct RigidBodyDesc {
  float mass = 1.0f;
  bool kinematic = false;  // moved only by setPose, pushes dynamic bodies
  bool useGravity = true;
  glm::vec3 velocity{0.0f};
  glm::vec3 angularVelocity{0.0f};  // radians per second
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  uint8_t freeze = FreezeNone;
};

// A hinge between a dynamic body and another body, or the world when `connected` is None. Anchor
// and axis are in world space at the moment the joint is made.
struct HingeDesc {
  ColliderId body = ColliderId::None;
  ColliderId connected = ColliderId::None;
  glm::vec3 anchor{0.0f};
  glm::vec3 axis{0.0f, 0.0f, 1.0f};
  struct Limits {
    float minDegrees = 0.0f;
    float maxDegrees = 0.0f;
  };
  std::optional<Limits> limits;
  struct Motor {
    float targetDegreesPerSecond = 0.0f;
    float maxImpulse = 1.0f;
  };
  std::optional<Motor> motor;
};

enum class TriggerPhase { Enter, Stay, Exit };

// One overlapping pair in one fixed step. `trigger` is a trigger collider; `other` is a solid
// collider or, for two triggers, the one with the larger id (each pair is reported once; both sides
// should hear of it). The user refs are copied so that an exit for a removed collider still says
// whose it was.
struct TriggerEvent {
  TriggerPhase phase = TriggerPhase::Enter;
  ColliderId trigger = ColliderId::None;
  ColliderId other = ColliderId::None;
  ColliderUser triggerUser;
  ColliderUser otherUser;
};

// A Bullet world of colliders, rigid bodies and hinges.
//
// Triggers: every step(dt) finds the pairs in which at least one collider is a trigger and the
// shapes overlap (trigger vs solid and trigger vs trigger both count), at the poses they have once
// the step has moved the bodies. A pair's first step gives Enter, each later step while it lasts
// gives Stay, the first step without it gives Exit. Removing or disabling a collider ends its pairs
// at once with Exit. Mesh colliders are surfaces: a volume wholly inside a closed mesh touches
// nothing, and two mesh colliders never touch each other. Events queue up until drained with
// takeTriggerEvents(), or, when a callback is set, are handed to it at the end of each step.
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Shapes are in the carrier's local space: a box of `size` centred on `center`, a sphere, a
  // capsule along local Y (height includes both caps). Scale: a box scales per axis, a sphere by
  // the largest axis, a capsule's radius by the larger of X and Z and its height by Y.
  ColliderId addBox(glm::vec3 size, glm::vec3 center, const ColliderDesc& desc);
  ColliderId addSphere(float radius, glm::vec3 center, const ColliderDesc& desc);
  ColliderId addCapsule(float radius, float height, glm::vec3 center, const ColliderDesc& desc);
  // Mesh colliders scale per axis without rebuilding the triangle tree. None when the mesh is
  // unusable (logged).
  ColliderId addMesh(const Mesh& mesh, const ColliderDesc& desc);
  ColliderId addMesh(std::shared_ptr<MeshShape> shape, const ColliderDesc& desc);
  // Also removes its joints and ends its trigger pairs. False for an unknown id.
  bool remove(ColliderId id);
  bool contains(ColliderId id) const;
  size_t colliderCount() const;

  // nullptr for an unknown id.
  const ColliderInfo* info(ColliderId id) const;
  std::shared_ptr<MeshShape> meshShape(ColliderId id) const;  // nullptr unless a mesh collider

  // Cheap enough for every frame: moves the shape and, when the scale changed, rescales it.
  void setPose(ColliderId id, const Pose& pose);
  Pose pose(ColliderId id) const;  // after step(), dynamic bodies report where they went
  void setEnabled(ColliderId id, bool enabled);
  void setTrigger(ColliderId id, bool trigger);
  void setLayer(ColliderId id, int layer);
  void setTag(ColliderId id, std::string tag);
  void setUser(ColliderId id, ColliderUser user);

  // Gives the collider a rigid body (mesh colliders cannot be dynamic). False, logged, on failure.
  bool setRigidBody(ColliderId id, const RigidBodyDesc& desc);
  void removeRigidBody(ColliderId id);  // back to a collider that stays where it is put
  std::optional<RigidBodyDesc> rigidBody(ColliderId id) const;  // velocities as of now
  void setVelocity(ColliderId id, glm::vec3 velocity);
  void setAngularVelocity(ColliderId id, glm::vec3 radiansPerSecond);
  void setFreeze(ColliderId id, uint8_t freeze);
  void setKinematic(ColliderId id, bool kinematic);
  void setUseGravity(ColliderId id, bool useGravity);

  JointId addHinge(const HingeDesc& desc);
  bool removeJoint(JointId id);
  // The hinge angle in degrees, 0 where it was made; nothing for an unknown id.
  std::optional<float> hingeAngle(JointId id) const;

  void setGravity(glm::vec3 gravity);
  glm::vec3 gravity() const;

  // One fixed step: moves the bodies by dt seconds, then updates the trigger pairs.
  void step(float dt);

  // Closest hit among enabled colliders that pass the query.
  std::optional<RaycastHit> raycast(const Ray& ray, const RayQuery& query = {}) const;
  // Against one collider only (nothing when it is disabled); layer mask and trigger flag of the
  // query are not applied.
  std::optional<RaycastHit> raycast(ColliderId id, const Ray& ray,
                                    float maxDistance = kUnlimited) const;
  // The closest hit on each collider the ray meets, nearest first.
  std::vector<RaycastHit> raycastAll(const Ray& ray, const RayQuery& query = {}) const;
  // Many parallel rays against one collider: hits[i] is what raycast(id, {origins[i], direction},
  // maxDistance) finds. For a mesh the triangles are binned once for the whole set (a tool's path
  // sampled finely casts hundreds of rays a step), so each ray tests only the few beneath it.
  std::vector<std::optional<RaycastHit>> raycastParallel(ColliderId id,
                                                         const std::vector<glm::vec3>& origins,
                                                         glm::vec3 direction,
                                                         float maxDistance = kUnlimited) const;

  std::vector<TriggerEvent> takeTriggerEvents();
  void setTriggerCallback(std::function<void(const TriggerEvent&)> callback);
  // Pairs overlapping after the last step, trigger first.
  std::vector<std::pair<ColliderId, ColliderId>> triggerPairs() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
