#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/geometry/Mesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;
class HingeJoint;
class Rigidbody;

// A ray cast's hit with the collider and object it struck.
struct PhysicsHit {
  RaycastHit hit;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  glm::vec3 point() const { return hit.point; }
  glm::vec3 normal() const { return hit.normal; }
  glm::vec2 textureCoord() const { return hit.textureCoord; }
};

// The physics of one world, on a kept object of its own. Each fixed step it copies moved
// transforms (and their object's layer and tag) into the Bullet world, steps it, writes dynamic
// bodies back to their transforms and sends the trigger contacts to both objects.
class PhysicsScene : public Component {
 public:
  static PhysicsScene& of(World& world);

  PhysicsWorld& physics() { return physics_; }
  std::optional<PhysicsHit> Raycast(const Ray& ray, const RayQuery& query = {});
  std::optional<PhysicsHit> Raycast(Collider& only, const Ray& ray, float maxDistance = kUnlimited);
  std::vector<PhysicsHit> RaycastAll(const Ray& ray, const RayQuery& query = {});
  // Parallel rays from many origins against one collider, as Raycast(only, ...) each.
  std::vector<std::optional<PhysicsHit>> RaycastParallel(Collider& only,
                                                         const std::vector<glm::vec3>& origins,
                                                         glm::vec3 direction,
                                                         float maxDistance = kUnlimited);

  void awake() override;

 private:
  friend class Collider;
  friend class HingeJoint;
  friend class Rigidbody;
  struct Entry {
    Ref<Collider> collider;
    uint64_t transformVersion = 0;
  };
  void add(Collider& c);
  void addLater(Collider& c) { pending_.emplace_back(&c); }
  void addLater(HingeJoint& j) { pendingJoints_.emplace_back(&j); }
  void forget(ColliderId id);
  void fixedStep();
  void syncPoses();
  void writeBackBodies();
  void deliver(const TriggerEvent& e);
  std::optional<PhysicsHit> withObject(const std::optional<RaycastHit>& hit);

  PhysicsWorld physics_;
  std::map<ColliderId, Entry> entries_;
  std::vector<Ref<Collider>> pending_;          // enabled, shape not made yet
  std::vector<Ref<HingeJoint>> pendingJoints_;  // started, their bodies' shapes not made yet
};

// The pose a collider takes from its object's transform.
Pose poseOf(const Transform& t);

// A shape on its object. It joins the physics when enabled, leaves it (with trigger exits) when
// disabled, and is removed when destroyed. The shape is made at the next fixed step or ray cast
// after the first enable, so fields set right after AddComponent count; after that, call rebuild()
// for a change of size and setTrigger() for a change of kind.
class Collider : public Component {
 public:
  bool isTrigger = false;

  ColliderId id() const { return id_; }
  void setTrigger(bool trigger);
  void rebuild();

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  virtual ColliderId make(PhysicsWorld& physics, const ColliderDesc& desc) = 0;

 private:
  friend class PhysicsScene;
  friend class Rigidbody;
  ColliderDesc desc() const;
  void makeShape();
  ColliderId id_ = ColliderId::None;
  Ref<PhysicsScene> scene_;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};

 protected:
  ColliderId make(PhysicsWorld& physics, const ColliderDesc& desc) override {
    return physics.addBox(size, center, desc);
  }
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  glm::vec3 center{0.0f};

 protected:
  ColliderId make(PhysicsWorld& physics, const ColliderDesc& desc) override {
    return physics.addSphere(radius, center, desc);
  }
};

// A triangle surface whose ray hits carry texture coordinates.
class MeshCollider : public Collider {
 public:
  void setMesh(const Mesh& mesh);
  const std::shared_ptr<MeshShape>& shape() const { return shape_; }

 protected:
  ColliderId make(PhysicsWorld& physics, const ColliderDesc& desc) override;

 private:
  std::shared_ptr<MeshShape> shape_;
};

// Moves the collider of its object by simulation (or, kinematic, only where it is put).
class Rigidbody : public Component {
 public:
  RigidBodyDesc settings;

  void start() override;
  void apply();  // after changing settings
  void setVelocity(glm::vec3 v);
  glm::vec3 velocity() const;

 private:
  Collider* collider() const;
};

// A hinge between this object's body and another body (or the world). Anchor and axis are in
// this object's local space. It is made when it starts, or, while a body's shape is still to be
// made, right after the shapes at the next fixed step or ray cast, so a joint added with its
// bodies holds from their first step.
class HingeJoint : public Component {
 public:
  Ref<Rigidbody> connectedBody;
  glm::vec3 anchor{0.0f};
  glm::vec3 axis{0.0f, 0.0f, 1.0f};
  std::optional<HingeDesc::Limits> limits;
  std::optional<HingeDesc::Motor> motor;

  void start() override;
  void onDestroy() override;
  std::optional<float> angle() const;

 private:
  friend class PhysicsScene;
  void make();
  JointId joint_ = JointId::None;
  Ref<PhysicsScene> scene_;
};

}  // namespace engine
