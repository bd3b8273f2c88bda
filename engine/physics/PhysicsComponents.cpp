/*
 * Ties colliders, rigid bodies and hinges on game objects to a PhysicsWorld that is addressed
 * through ids. New colliders and waiting hinges sit in pending lists; syncPoses, run before a
 * fixed step and before a ray cast, makes the shapes, then the hinges, then pushes moved
 * transforms. The step follows, dynamic bodies are copied back into their transforms, and trigger
 * events become calls on both objects. entries_ leads from ids back to components and remembers
 * the transform version last exchanged, which keeps the two directions of copying from feeding
 * each other.
 */
#include "engine/physics/PhysicsComponents.h"

#include <utility>

#include "engine/platform/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

Pose poseOf(const Transform& t) {
  return {t.position(), t.rotation(), t.lossyScale()};
}

PhysicsScene& PhysicsScene::of(World& world) {
  // Painters cast every frame: remember the scene of each world instead of searching for it.
  static std::map<const World*, Ref<PhysicsScene>> known;
  if (PhysicsScene* s = known[&world].get()) return *s;
  PhysicsScene* scene = world.FindObjectOfType<PhysicsScene>(true);
  if (!scene) {
    GameObject* holder = world.CreateGameObject("Physics");
    world.DontDestroyOnLoad(holder);
    scene = holder->AddComponent<PhysicsScene>();
  }
  // The lookup above left an empty entry for this world, so the sweep drops it as well and the
  // scene has to be stored afterwards.
  std::erase_if(known, [](const auto& entry) { return !entry.second; });  // worlds that are gone
  known[&world] = scene;
  return *scene;
}

void PhysicsScene::awake() {
  world().addHook(
      FramePhase::Physics, [this](World&) { fixedStep(); }, life());
}

void PhysicsScene::add(Collider& c) {
  entries_[c.id()] = {&c, 0};
}

void PhysicsScene::forget(ColliderId id) {
  physics_.remove(id);
  entries_.erase(id);
}

void PhysicsScene::fixedStep() {
  syncPoses();
  physics_.step(world().time().fixedDeltaTime);
  writeBackBodies();
  // Handlers run last, when the transforms already hold the new poses. The events were moved out
  // of physics_, so a handler may add or remove colliders without touching the list being walked.
  for (const TriggerEvent& e : physics_.takeTriggerEvents()) deliver(e);
}

void PhysicsScene::syncPoses() {
  // The list is emptied before the loop, so a collider queued while shapes are made waits for the
  // next sync instead of growing the vector being walked. One queued twice is made once, because
  // the second visit finds an id; one disabled meanwhile is dropped, and onEnable queues it again.
  for (auto pending = std::exchange(pending_, {}); Ref<Collider> & c : pending)
    if (c && c->isActiveAndEnabled() && c->id() == ColliderId::None) c->makeShape();
  // Hinges come after the shapes because make() needs the ids of their bodies. One that still has
  // to wait puts itself into the fresh pendingJoints_.
  for (auto pending = std::exchange(pendingJoints_, {}); Ref<HingeJoint> & j : pending)
    if (j) j->make();
  for (auto& [id, entry] : entries_) {
    Collider* c = entry.collider.get();
    if (!c) continue;
    const Transform& t = c->gameObject().transform();
    // Pushing an unmoved transform would wake a sleeping dynamic body through setPose, so the
    // version decides.
    if (t.version() != entry.transformVersion) {
      physics_.setPose(id, poseOf(t));
      entry.transformVersion = t.version();
    }
    const ColliderInfo* info = physics_.info(id);
    if (info && info->layer != c->gameObject().layer())
      physics_.setLayer(id, c->gameObject().layer());
    if (info && info->tag != c->gameObject().tag()) physics_.setTag(id, c->gameObject().tag());
  }
}

void PhysicsScene::writeBackBodies() {
  for (auto& [id, entry] : entries_) {
    Collider* c = entry.collider.get();
    if (!c) continue;
    auto body = physics_.rigidBody(id);
    if (!body || body->kinematic) continue;
    const Pose pose = physics_.pose(id);
    Transform& t = c->gameObject().transform();
    t.setPosition(pose.position);
    t.setRotation(pose.rotation);
    // Taking the version after the two writes makes the next syncPoses treat this transform as
    // unmoved; otherwise the body would get its own pose back and be woken.
    entry.transformVersion = t.version();
  }
}

void PhysicsScene::deliver(const TriggerEvent& e) {
  auto objectOf = [this](ColliderId id) -> GameObject* {
    // Looked up afresh for each event, because an earlier handler may have removed the collider.
    auto it = entries_.find(id);
    Collider* c = it == entries_.end() ? nullptr : it->second.collider.get();
    return c ? &c->gameObject() : nullptr;
  };
  GameObject* a = objectOf(e.trigger);
  GameObject* b = objectOf(e.other);
  if (!a || !b) return;  // one side is gone: nobody to tell
  // Indexed by the number behind e.phase, so the order here has to follow that enum.
  static constexpr GameObject::TriggerPhase kPhase[] = {GameObject::TriggerPhase::Enter,
                                                        GameObject::TriggerPhase::Stay,
                                                        GameObject::TriggerPhase::Exit};
  const auto phase = kPhase[static_cast<int>(e.phase)];
  a->sendTrigger(phase, b);
  b->sendTrigger(phase, a);
}

std::optional<PhysicsHit> PhysicsScene::withObject(const std::optional<RaycastHit>& hit) {
  if (!hit) return std::nullopt;
  auto it = entries_.find(hit->collider);
  Collider* c = it == entries_.end() ? nullptr : it->second.collider.get();
  if (!c) return std::nullopt;
  return PhysicsHit{*hit, c, &c->gameObject()};
}

std::optional<PhysicsHit> PhysicsScene::Raycast(const Ray& ray, const RayQuery& query) {
  syncPoses();  // a ray sees where objects are now, not where the last fixed step left them
  return withObject(physics_.raycast(ray, query));
}

std::optional<PhysicsHit> PhysicsScene::Raycast(Collider& only, const Ray& ray, float maxDistance) {
  syncPoses();
  return withObject(physics_.raycast(only.id(), ray, maxDistance));
}

std::vector<std::optional<PhysicsHit>> PhysicsScene::RaycastParallel(
    Collider& only, const std::vector<glm::vec3>& origins, glm::vec3 direction, float maxDistance) {
  syncPoses();
  std::vector<std::optional<PhysicsHit>> out;
  out.reserve(origins.size());
  // Misses are kept as empty results, so out[i] belongs to origins[i].
  for (const auto& hit : physics_.raycastParallel(only.id(), origins, direction, maxDistance))
    out.push_back(withObject(hit));
  return out;
}

std::vector<PhysicsHit> PhysicsScene::RaycastAll(const Ray& ray, const RayQuery& query) {
  syncPoses();
  std::vector<PhysicsHit> out;
  for (const RaycastHit& h : physics_.raycastAll(ray, query))
    if (auto hit = withObject(h)) out.push_back(*hit);
  return out;
}

ColliderDesc Collider::desc() const {
  ColliderDesc d;
  d.pose = poseOf(gameObject().transform());
  d.layer = gameObject().layer();
  d.tag = gameObject().tag();
  d.trigger = isTrigger;
  return d;
}

void Collider::onEnable() {
  PhysicsScene& scene = PhysicsScene::of(world());
  scene_ = &scene;
  if (id_ != ColliderId::None)
    scene.physics().setEnabled(id_, true);
  else
    scene.addLater(*this);
}

void Collider::makeShape() {
  PhysicsScene& scene = *scene_;
  id_ = make(scene.physics(), desc());
  if (id_ == ColliderId::None) {
    logError("{} on \"{}\": the shape could not be made", typeName(), gameObject().name());
    return;
  }
  scene.add(*this);
  // A Rigidbody that started before the shape existed could not apply its settings; this does it
  // now that id_ is set.
  if (auto* body = gameObject().GetComponent<Rigidbody>()) body->apply();
}

void Collider::onDisable() {
  // The shape stays in the physics while switched off, which lets its body and hinges survive
  // until the next enable.
  if (PhysicsScene* scene = scene_.get(); scene && id_ != ColliderId::None)
    scene->physics().setEnabled(id_, false);
}

void Collider::onDestroy() {
  if (PhysicsScene* scene = scene_.get(); scene && id_ != ColliderId::None) scene->forget(id_);
  id_ = ColliderId::None;
}

void Collider::setTrigger(bool trigger) {
  isTrigger = trigger;
  if (PhysicsScene* scene = scene_.get(); scene && id_ != ColliderId::None)
    scene->physics().setTrigger(id_, trigger);
}

void Collider::rebuild() {
  PhysicsScene* scene = scene_.get();
  if (!scene || id_ == ColliderId::None) return;  // made on the next enable
  // Removing the old shape also removes the hinges attached to it; the new shape gets a new id at
  // the next sync.
  scene->forget(id_);
  id_ = ColliderId::None;
  if (isActiveAndEnabled()) onEnable();
}

void MeshCollider::setMesh(const Mesh& mesh) {
  shape_ = MeshShape::create(mesh);
  rebuild();
}

ColliderId MeshCollider::make(PhysicsWorld& physics, const ColliderDesc& desc) {
  if (!shape_) return ColliderId::None;
  return physics.addMesh(shape_, desc);
}

Collider* Rigidbody::collider() const {
  return gameObject().GetComponent<Collider>();
}

void Rigidbody::start() {
  apply();
}

void Rigidbody::apply() {
  Collider* c = collider();
  if (!c) {
    logWarn("Rigidbody on \"{}\": no collider to move", gameObject().name());
    return;
  }
  PhysicsScene* scene = c->scene_.get();
  if (!scene || c->id() == ColliderId::None) return;  // applied when the shape is made
  // Replaces the whole description, so the body's speed becomes settings.velocity, not the speed
  // it had in the simulation.
  scene->physics().setRigidBody(c->id(), settings);
}

void Rigidbody::setVelocity(glm::vec3 v) {
  // Kept in settings too, so a velocity set before the shape exists takes effect when it is made.
  settings.velocity = v;
  if (Collider* c = collider(); c && c->scene_ && c->id() != ColliderId::None)
    c->scene_->physics().setVelocity(c->id(), v);
}

glm::vec3 Rigidbody::velocity() const {
  Collider* c = collider();
  if (!c || !c->scene_ || c->id() == ColliderId::None) return settings.velocity;
  auto body = c->scene_->physics().rigidBody(c->id());
  return body ? body->velocity : settings.velocity;
}

namespace {

// A body whose collider will have a shape but has none yet.
bool shapeToCome(const Rigidbody* body) {
  const Collider* c = body ? body->gameObject().GetComponent<Collider>() : nullptr;
  return c && c->id() == ColliderId::None && c->isActiveAndEnabled();
}

}  // namespace

void HingeJoint::start() {
  scene_ = &PhysicsScene::of(world());
  make();
}

void HingeJoint::make() {
  Rigidbody* own = gameObject().GetComponent<Rigidbody>();
  if (shapeToCome(own) || shapeToCome(connectedBody.get())) {
    scene_->addLater(*this);
    return;
  }
  auto bodyId = [](Rigidbody* body) {
    if (!body) return ColliderId::None;
    // addHinge refuses a body that is not dynamic yet, and the Rigidbody may not have started, so
    // its settings go in first. A missing connected body gives None, which hinges to the world.
    body->apply();
    Collider* c = body->gameObject().GetComponent<Collider>();
    return c ? c->id() : ColliderId::None;
  };
  HingeDesc d;
  d.body = bodyId(own);
  d.connected = bodyId(connectedBody.get());
  const Transform& t = gameObject().transform();
  d.anchor = t.TransformPoint(anchor);
  d.axis = t.TransformDirection(axis);
  d.limits = limits;
  d.motor = motor;
  joint_ = scene_->physics().addHinge(d);
  if (joint_ == JointId::None)
    logError("HingeJoint on \"{}\": the hinge could not be made", gameObject().name());
}

void HingeJoint::onDestroy() {
  if (PhysicsScene* scene = scene_.get(); scene && joint_ != JointId::None)
    scene->physics().removeJoint(joint_);
  joint_ = JointId::None;
}

std::optional<float> HingeJoint::angle() const {
  PhysicsScene* scene = scene_.get();
  if (!scene || joint_ == JointId::None) return std::nullopt;
  return scene->physics().hingeAngle(joint_);
}

}  // namespace engine
