/*
 * Runs collision, triggers and ray casts on a Bullet dynamics world behind plain ids. A collider
 * is a Record owning its shape and one rigid body, which has mass 0 until a dynamic description is
 * set. Changes of kind, trigger or enabled state take the body out and put it back with new flags
 * and groups, its hinges unhooked before and hooked up after. step() moves the bodies, then
 * compares touching trigger pairs with the previous set to queue events. Ray casts turn Bullet's
 * raw hits into exact points and normals; parallel rays on a mesh use a grid instead.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "engine/platform/Log.h"

namespace engine {

// The tree reads its triangles through array, so array is declared first and destroyed last.
struct MeshShape::Native {
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

// Defined here, where Native is a complete type; the unique_ptr to it could not be destroyed from
// the header.
MeshShape::~MeshShape() = default;

std::shared_ptr<MeshShape> MeshShape::create(const Mesh& mesh) {
  // Indices left over after the last full triangle are dropped: 8 indices give 2 triangles and use
  // 6.
  size_t triangles = mesh.indices.size() / 3;
  if (triangles == 0 || mesh.positions.empty()) {
    logError("cannot make mesh collider {}: the mesh has no triangles", mesh.name);
    return nullptr;
  }
  // Bullet follows the indices without checking them, so one past the end would read foreign
  // memory while the tree is built.
  for (size_t i = 0; i < triangles * 3; ++i) {
    if (mesh.indices[i] >= mesh.positions.size()) {
      logError("cannot make mesh collider {}: index {} points past {} vertices", mesh.name,
               mesh.indices[i], mesh.positions.size());
      return nullptr;
    }
  }
  for (const auto& p : mesh.positions) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      logError("cannot make mesh collider {}: a vertex is not a finite number", mesh.name);
      return nullptr;
    }
  }
  std::shared_ptr<MeshShape> shape(new MeshShape());
  shape->name_ = mesh.name;
  shape->positions_ = mesh.positions;
  shape->indices_.assign(mesh.indices.begin(), mesh.indices.begin() + triangles * 3);
  // Hits look UVs and normals up by vertex index, so either list is kept just when it has one
  // entry per vertex. Without normals a hit reports the normal of the triangle's plane.
  if (mesh.uvs.size() == mesh.positions.size()) {
    shape->uvs_ = mesh.uvs;
  } else {
    logWarn("mesh collider {}: {} UVs for {} vertices, texture coordinates will read (0, 0)",
            mesh.name, mesh.uvs.size(), mesh.positions.size());
  }
  if (mesh.normals.size() == mesh.positions.size()) shape->normals_ = mesh.normals;

  shape->native_ = std::make_unique<Native>();
  // Bullet keeps pointers into these vectors instead of copying them, which is why the shape holds
  // its own copies. They must not be resized or reassigned while native_ exists. The strides are
  // the byte sizes of one triangle's indices and of one vertex.
  shape->native_->array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(triangles), reinterpret_cast<int*>(shape->indices_.data()),
      static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(shape->positions_.size()),
      reinterpret_cast<btScalar*>(shape->positions_.data()), static_cast<int>(sizeof(glm::vec3)));
  shape->native_->bvh = std::make_unique<btBvhTriangleMeshShape>(shape->native_->array.get(), true);
  return shape;
}

namespace {

// Bullet keeps a box's rounded margin inside its extents; a fixed 0.04 would swallow the small
// props of this game, so the margin follows the box size.
constexpr float kMaxBoxMargin = 0.04f;
constexpr float kMinScale = 1e-6f;

// A capsule whose radius and straight part can be set after scaling; Bullet's own scaling reads the
// radius from the X axis only.
class ScalableCapsule : public btCapsuleShape {
 public:
  // The base class takes the full length of the straight part, hence the doubling, while resize()
  // below writes the half length that Bullet stores.
  ScalableCapsule(float radius, float halfStraight) : btCapsuleShape(radius, 2.0f * halfStraight) {}
  void resize(float radius, float halfStraight) {
    // Y is the capsule's long axis, so the half length sits in the middle. The margin of a Bullet
    // capsule is its radius, and the two have to change together.
    m_implicitShapeDimensions.setValue(radius, halfStraight, radius);
    m_collisionMargin = radius;
  }
};

btVector3 bt(glm::vec3 v) {
  return {v.x, v.y, v.z};
}
glm::vec3 toGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
btQuaternion bt(glm::quat q) {
  return {q.x, q.y, q.z, q.w};
}
glm::quat toGlm(const btQuaternion& q) {
  // The glm constructor takes w first, Bullet's takes it last.
  return {q.w(), q.x(), q.y(), q.z()};
}

float maxAbs(glm::vec3 v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// A zero scale would divide by zero inside Bullet's scaled shapes.
glm::vec3 safeScale(glm::vec3 s) {
  // Non-finite parts become 1 and tiny ones are pushed away from zero with their sign kept: (0,
  // -1e-9, 2) turns into (1e-6, -1e-6, 2). refineMeshHit and raycastParallel divide by the scale
  // too and rely on this.
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(s[i])) s[i] = 1.0f;
    if (std::abs(s[i]) < kMinScale) s[i] = s[i] < 0.0f ? -kMinScale : kMinScale;
  }
  return s;
}

// The layer is used as a shift count in RayCollector::needsCollision, so it has to stay within 32
// bits.
bool validLayer(int layer) {
  return layer >= 0 && layer < 32;
}

// State of one collider. The sizes, centre and pose are kept unscaled and applyScale derives the
// Bullet shape from them. The body points to the shape and a mesh shape to the shared tree, so
// mesh, shape and body are declared in that order and destroyed in reverse. The body exists even
// without a rigid description, and inWorld tells whether Bullet currently holds a pointer to it.
struct Record {
  ColliderId id = ColliderId::None;
  ColliderInfo info;
  Pose pose;
  glm::vec3 center{0.0f};
  glm::vec3 boxSize{1.0f};
  float radius = 0.5f;
  float height = 2.0f;
  std::shared_ptr<MeshShape> mesh;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> body;
  std::optional<RigidBodyDesc> rigid;
  std::vector<JointId> joints;
  bool inWorld = false;

  bool dynamic() const { return rigid && !rigid->kinematic; }
  bool kinematic() const { return rigid && rigid->kinematic; }
};

// add() sets the pointer. It stays good while the map changes, because records live on the heap
// behind unique_ptr.
Record* recordOf(const btCollisionObject* o) {
  return static_cast<Record*>(o->getUserPointer());
}

// A hinge between collider a and collider b, where b None means the world. The constraint refers
// to both bodies, so it has to leave the world before either of them goes.
struct Joint {
  JointId id = JointId::None;
  ColliderId a = ColliderId::None, b = ColliderId::None;
  std::unique_ptr<btHingeConstraint> constraint;
  bool inWorld = false;
};

// Transform of the Bullet object: the carrier's pose moved by the shape's scaled centre.
btTransform objectTransform(const Record& r) {
  // With position (5, 0, 0), no rotation, scale 2 and centre (0, 1, 0), the origin is (5, 2, 0).
  // PhysicsWorld::pose() undoes this offset and must change along with it.
  glm::vec3 origin = r.pose.position + r.pose.rotation * (r.pose.scale * r.center);
  return btTransform(bt(r.pose.rotation), bt(origin));
}

// Rebuilds the shape's size from the unscaled values in the record, so repeated calls do not add
// up. Boxes, spheres and capsules use the size of the scale without its sign; a mesh gets the sign
// as well and is mirrored by a negative one.
void applyScale(Record& r) {
  glm::vec3 s = r.pose.scale;
  switch (r.info.kind) {
    case ShapeKind::Box: {
      auto* box = static_cast<btBoxShape*>(r.shape.get());
      glm::vec3 half = glm::abs(s) * r.boxSize * 0.5f;
      box->setLocalScaling(bt(glm::abs(s)));
      // A box with sides of 1 gets min(0.04, 0.05) = 0.04, one with sides of 0.1 gets 0.005.
      box->setMargin(std::min(kMaxBoxMargin, 0.1f * std::min({half.x, half.y, half.z})));
      break;
    }
    case ShapeKind::Sphere:
      // A sphere cannot become an ellipsoid, so the largest axis wins: radius 0.5 at scale (1, 3,
      // 2) gives 1.5.
      static_cast<btSphereShape*>(r.shape.get())->setUnscaledRadius(r.radius * maxAbs(s));
      break;
    case ShapeKind::Capsule: {
      // The caps grow with X and Z, the total height with Y. Radius 0.5 and height 2 at scale (1,
      // 2, 1) give radius 0.5 and a straight part of 4 - 1 = 3; at scale (3, 1, 1) the radius is
      // 1.5, the straight part is cut to 0 and a ball remains.
      float radius = r.radius * std::max(std::abs(s.x), std::abs(s.z));
      float straight = std::max(0.0f, r.height * std::abs(s.y) - 2.0f * radius);
      static_cast<ScalableCapsule*>(r.shape.get())->resize(radius, 0.5f * straight);
      break;
    }
    case ShapeKind::Mesh:
      r.shape->setLocalScaling(bt(s));
      break;
  }
}

struct RayPlan {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f};  // unit
  float length = 0.0f;
};

// A hit as Bullet reports it: fraction is the share of the planned ray length, and triangle stays
// -1 when the shape names none.
struct RawHit {
  const btCollisionObject* object = nullptr;
  float fraction = 1.0f;
  btVector3 normal{0, 0, 0};
  int triangle = -1;
};

// Collects the closest hit, or the closest hit per collider, of a Bullet ray test.
class RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(bool all, const RayQuery* filter) : all_(all), filter_(filter) {
    // Mesh triangles are one-sided like the rendered surface: a ray that starts inside a closed
    // mesh does not hit its far wall from behind.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }

  // Layers and the trigger option are applied here, before Bullet tests the shape itself. A mask
  // of 5 lets layers 0 and 2 through. Without a filter nothing is held back.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!filter_) return true;
    const Record* r = recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!r) return false;
    if (r->info.trigger && !filter_->hitTriggers) return false;
    return (filter_->layerMask >> r->info.layer) & 1u;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
    RawHit hit{result.m_collisionObject, result.m_hitFraction, result.m_hitNormalLocal,
               result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1};
    // The returned fraction is where Bullet cuts the ray from now on. Returning the hit's own
    // fraction leaves just nearer hits to be reported, so the last one stored is the closest.
    if (!all_) {
      m_closestHitFraction = hit.fraction;
      m_collisionObject = hit.object;
      hits.assign(1, hit);
      return hit.fraction;
    }
    // A mesh can report several triangles, but a collider gets one slot, which keeps its nearest
    // hit: 0.4 after 0.6 replaces it. m_closestHitFraction is left alone here, so colliders
    // further along the ray are still found.
    auto [it, added] = index_.emplace(hit.object, hits.size());
    if (added) {
      hits.push_back(hit);
    } else if (hit.fraction < hits[it->second].fraction) {
      hits[it->second] = hit;
    }
    m_collisionObject = hit.object;
    return m_closestHitFraction;
  }

  std::vector<RawHit> hits;

 private:
  bool all_;
  const RayQuery* filter_;
  std::unordered_map<const btCollisionObject*, size_t> index_;
};

// Fills in point, texture coordinate and normal from the hit triangle, intersected again in the
// mesh's own space so that the answer does not depend on the length the ray was cast with.
bool refineMeshHit(const Record& r, const RayPlan& plan, int triangle, RaycastHit& hit) {
  // A false return means the triangle gives no usable answer: makeHit then falls back to Bullet's
  // fraction, and raycastParallel reports a miss. The pose is used without a centre, as addMesh
  // leaves that at zero.
  const MeshShape& m = *r.mesh;
  if (triangle < 0 || static_cast<size_t>(triangle) >= m.triangleCount()) return false;
  glm::uvec3 t = m.triangle(static_cast<size_t>(triangle));
  const auto& P = m.positions();
  glm::vec3 a = P[t.x], b = P[t.y], c = P[t.z];
  glm::quat inv = glm::inverse(r.pose.rotation);
  glm::vec3 s = r.pose.scale;
  glm::vec3 lo = (inv * (plan.origin - r.pose.position)) / s;
  // The direction is not normalized after the division, so a step of 1 along ld is still a world
  // distance of 1. At scale 2 the unit direction (1, 0, 0) becomes (0.5, 0, 0).
  glm::vec3 ld = (inv * plan.direction) / s;
  glm::vec3 n = glm::cross(b - a, c - a);
  float denom = glm::dot(n, ld);
  // The ray runs within the triangle's plane, or the triangle has no area, so there is no single
  // crossing point.
  if (std::abs(denom) < 1e-20f) return false;
  glm::vec3 p = lo + ld * (glm::dot(n, a - lo) / denom);

  glm::vec3 e0 = b - a, e1 = c - a, e2 = p - a;
  // Solves for the weights of the three corners from dot products. For corners (0, 0, 0), (1, 0,
  // 0), (0, 1, 0) and p = (0.25, 0.5, 0), det is 1, d20 is 0.25 and d21 is 0.5, which gives w =
  // (0.25, 0.25, 0.5).
  float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
  float d20 = glm::dot(e2, e0), d21 = glm::dot(e2, e1);
  float det = d00 * d11 - d01 * d01;
  if (det <= 0.0f) return false;
  glm::vec3 w;
  w.y = (d11 * d20 - d01 * d21) / det;
  w.z = (d00 * d21 - d01 * d20) / det;
  w.x = 1.0f - w.y - w.z;
  // Bullet found the hit inside the triangle; rounding may put it a hair outside.
  w = glm::clamp(w, 0.0f, 1.0f);
  // Clamping can change the sum, so it is brought back to 1. It cannot be zero here: the weights
  // summed to 1 before, so one of them was positive.
  w /= (w.x + w.y + w.z);
  p = a * w.x + b * w.y + c * w.z;

  hit.point = r.pose.position + r.pose.rotation * (p * s);
  hit.distance = glm::dot(hit.point - plan.origin, plan.direction);
  if (!m.uvs().empty()) {
    hit.textureCoord = m.uvs()[t.x] * w.x + m.uvs()[t.y] * w.y + m.uvs()[t.z] * w.z;
  }
  glm::vec3 local = m.normals().empty()
                        ? n
                        : m.normals()[t.x] * w.x + m.normals()[t.y] * w.y + m.normals()[t.z] * w.z;
  // Normals are divided by the scale, not multiplied, to stay perpendicular to a stretched
  // surface: at scale (2, 1, 1) the direction (1, 1, 0) turns into (0.5, 1, 0).
  glm::vec3 world = r.pose.rotation * (local / s);
  float len = glm::length(world);
  // Vertex normals that cancel out leave no direction, and the triangle's own normal steps in.
  hit.normal = len > 0.0f ? world / len : r.pose.rotation * glm::normalize(n / s);
  hit.triangleIndex = triangle;
  return true;
}

RaycastHit makeHit(const Record& r, const RayPlan& plan, const RawHit& raw) {
  RaycastHit hit;
  hit.collider = r.id;
  if (r.info.kind == ShapeKind::Mesh && refineMeshHit(r, plan, raw.triangle, hit)) return hit;
  // For shapes other than meshes, and for meshes whose triangle could not be refined. The fraction
  // counts along plan.length, so it must be the same plan the ray was cast with.
  hit.distance = raw.fraction * plan.length;
  hit.point = plan.origin + plan.direction * hit.distance;
  glm::vec3 n = toGlm(raw.normal);
  float len = glm::length(n);
  hit.normal = len > 0.0f ? n / len : -plan.direction;
  return hit;
}

using PairKey = std::pair<ColliderId, ColliderId>;

// Trigger pairs are left out of the solver's narrowphase; updatePairs tests them itself.
class Dispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  // configureBody sets the flag that makes hasContactResponse() false for triggers. Their
  // broadphase pairs still exist, and updatePairs reads them from there.
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return a->hasContactResponse() && b->hasContactResponse() &&
           btCollisionDispatcher::needsCollision(a, b);
  }
};

struct OverlapProbe : btCollisionWorld::ContactResultCallback {
  bool touching = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // A point may be reported across a small gap; the shapes count as touching from distance 0 on
    // down.
    if (cp.getDistance() <= 0.0f) touching = true;
    return 0;
  }
};

}  // namespace

// The Bullet world uses the members declared above it, so it must stay after them. records and
// joints come later and are therefore destroyed before the world, which is why the destructor
// empties the world by hand.
struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::map<ColliderId, std::unique_ptr<Record>> records;
  std::map<JointId, Joint> joints;
  uint32_t nextCollider = 1;
  uint32_t nextJoint = 1;

  std::set<PairKey> pairs;  // trigger pairs overlapping after the last step
  std::vector<TriggerEvent> events;
  std::function<void(const TriggerEvent&)> callback;

  Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Poses change only through setPose, which refreshes the bounds of what it moves.
    world.setForceUpdateAllAabbs(false);
  }

  // Constraints leave first because they refer to the bodies, then the bodies leave while their
  // records are still alive.
  ~Impl() {
    for (auto& [id, j] : joints) {
      if (j.inWorld) world.removeConstraint(j.constraint.get());
    }
    joints.clear();
    for (auto& [id, r] : records) {
      if (r->inWorld) world.removeRigidBody(r->body.get());
    }
  }

  Record* find(ColliderId id) const {
    auto it = records.find(id);
    return it == records.end() ? nullptr : it->second.get();
  }

  Record* findOrWarn(ColliderId id, const char* what) const {
    Record* r = find(id);
    if (!r) logWarn("physics: {} on unknown collider {}", what, static_cast<uint32_t>(id));
    return r;
  }

  // For calls that change r->rigid: a null return covers both an unknown id and a collider without
  // a description, so callers can use r->rigid unchecked afterwards.
  Record* findBody(ColliderId id, const char* what) const {
    Record* r = findOrWarn(id, what);
    if (r && !r->rigid) {
      logWarn("physics: {} on collider {} without a rigid body", what, static_cast<uint32_t>(id));
      return nullptr;
    }
    return r;
  }

  ColliderId add(std::unique_ptr<Record> r, const ColliderDesc& desc) {
    r->id = ColliderId{nextCollider++};
    r->info.layer = desc.layer;
    if (!validLayer(desc.layer)) {
      logWarn("physics: layer {} is outside 0..31, collider goes on layer 0", desc.layer);
      r->info.layer = 0;
    }
    r->info.tag = desc.tag;
    r->info.trigger = desc.trigger;
    r->info.enabled = desc.enabled;
    r->info.user = desc.user;
    r->pose = desc.pose;
    r->pose.scale = safeScale(desc.pose.scale);
    r->pose.rotation = glm::normalize(desc.pose.rotation);
    // The shape must have its final size before the body is made from it. Mass 0 below makes the
    // collider static until setRigidBody describes something else.
    applyScale(*r);
    btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, r->shape.get());
    ci.m_startWorldTransform = objectTransform(*r);
    r->body = std::make_unique<btRigidBody>(ci);
    r->body->setUserPointer(r.get());
    r->body->setUserIndex(static_cast<int>(r->id));
    ColliderId id = r->id;
    // Taken before the move, after which r is empty; the record itself does not change its
    // address.
    Record& ref = *r;
    records.emplace(id, std::move(r));
    insert(ref);
    return id;
  }

  void configureBody(Record& r) {
    btRigidBody& b = *r.body;
    // Starts from cleared flags, so calling this again after a change leaves nothing of the old
    // kind behind.
    int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                          btCollisionObject::CF_KINEMATIC_OBJECT);
    if (r.info.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (r.kinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    // Mass 0 tells Bullet not to move the body by forces, which holds for static and kinematic
    // colliders alike. The velocities are cleared so that a formerly dynamic body does not carry
    // its speed along.
    if (!r.dynamic()) {
      b.setMassProps(0.0f, btVector3(0, 0, 0));
      b.setLinearVelocity(btVector3(0, 0, 0));
      b.setAngularVelocity(btVector3(0, 0, 0));
      b.updateInertiaTensor();
      return;
    }
    const RigidBodyDesc& d = *r.rigid;
    btVector3 inertia(0, 0, 0);
    // The inertia comes from the shape at its current size, so applyScale has to run before this.
    r.shape->calculateLocalInertia(d.mass, inertia);
    b.setMassProps(d.mass, inertia);
    b.updateInertiaTensor();
    b.setDamping(d.linearDamping, d.angularDamping);
    if (!d.useGravity) b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    applyFreeze(r);
  }

  // Factors of 0 keep Bullet from moving or turning the body on frozen axes. The stored velocity
  // then overwrites the body's own, without the frozen parts: (1, 2, 3) with Y frozen becomes (1,
  // 0, 3). Callers that want to keep the simulated speed call captureVelocity first.
  void applyFreeze(Record& r) {
    uint8_t f = r.rigid->freeze;
    glm::vec3 linear((f & FreezePositionX) ? 0 : 1, (f & FreezePositionY) ? 0 : 1,
                     (f & FreezePositionZ) ? 0 : 1);
    glm::vec3 angular((f & FreezeRotationX) ? 0 : 1, (f & FreezeRotationY) ? 0 : 1,
                      (f & FreezeRotationZ) ? 0 : 1);
    r.body->setLinearFactor(bt(linear));
    r.body->setAngularFactor(bt(angular));
    r.body->setLinearVelocity(bt(r.rigid->velocity * linear));
    r.body->setAngularVelocity(bt(r.rigid->angularVelocity * angular));
  }

  // Broadphase groups: solid static colliders never pair with each other; triggers pair with all.
  void insert(Record& r) {
    // Flags and mass have to be set before Bullet takes the body in, since it reads them when
    // adding it. A disabled collider is configured as well but stays outside, and so do its
    // hinges.
    configureBody(r);
    if (!r.info.enabled) return;
    using F = btBroadphaseProxy::CollisionFilterGroups;
    // Two colliders pair up when each one's group is in the other's mask. A kinematic body thus
    // meets dynamic ones and triggers but not static or other kinematic ones. The trigger test
    // comes first, so a trigger with a rigid body still counts as a trigger.
    int group = F::StaticFilter, mask = F::AllFilter ^ F::StaticFilter;
    if (r.info.trigger) {
      group = F::SensorTrigger;
      mask = F::AllFilter;
    } else if (r.dynamic()) {
      group = F::DefaultFilter;
      mask = F::AllFilter;
    } else if (r.kinematic()) {
      group = F::KinematicFilter;
      mask = F::AllFilter ^ F::StaticFilter ^ F::KinematicFilter;
    }
    world.addRigidBody(r.body.get(), group, mask);
    r.inWorld = true;
    // A kinematic body is kept from falling asleep, as it has to go on pushing when its pose
    // changes. A dynamic one is merely woken and may sleep again later.
    if (r.kinematic()) {
      r.body->forceActivationState(DISABLE_DEACTIVATION);
    } else if (r.dynamic()) {
      r.body->forceActivationState(ACTIVE_TAG);
    }
    // The flag stops Bullet from giving the body the world's gravity, but a value from an earlier
    // stay in the world would remain, so it is zeroed.
    if (r.dynamic() && !r.rigid->useGravity) r.body->setGravity(btVector3(0, 0, 0));
    // A hinge goes in once both ends are in the world, so the end inserted last is the one that
    // attaches it.
    for (JointId j : r.joints) attachJoint(joints.at(j));
  }

  void detach(Record& r) {
    for (JointId j : r.joints) detachJoint(joints.at(j));
    if (r.inWorld) world.removeRigidBody(r.body.get());
    r.inWorld = false;
  }

  // Re-registers a collider after its kind of body, trigger flag or enabled flag changed.
  void reinsert(Record& r) {
    // The speed must be saved before the body leaves, because insert() writes the stored velocity
    // back into it.
    captureVelocity(r);
    detach(r);
    insert(r);
  }

  void captureVelocity(Record& r) {
    // While a dynamic body is in the world, Bullet has the true velocity; otherwise the stored one
    // counts and must not be overwritten.
    if (!r.dynamic() || !r.inWorld) return;
    r.rigid->velocity = toGlm(r.body->getLinearVelocity());
    r.rigid->angularVelocity = toGlm(r.body->getAngularVelocity());
  }

  void attachJoint(Joint& j) {
    if (j.inWorld) return;
    Record* a = find(j.a);
    Record* b = j.b == ColliderId::None ? nullptr : find(j.b);
    // Not an error: insert() tries again when the absent end comes back.
    if (!a || !a->inWorld || (j.b != ColliderId::None && (!b || !b->inWorld))) return;
    // The true argument turns off collisions between the two linked bodies, which would otherwise
    // fight the hinge where they overlap.
    world.addConstraint(j.constraint.get(), true);
    j.inWorld = true;
  }

  void detachJoint(Joint& j) {
    if (!j.inWorld) return;
    world.removeConstraint(j.constraint.get());
    j.inWorld = false;
  }

  // Has to run while the record can still be found, since queue() copies the user values from it.
  // Erasing the pair keeps the next updatePairs from sending a second Exit.
  void endPairsOf(ColliderId id) {
    for (auto it = pairs.begin(); it != pairs.end();) {
      if (it->first == id || it->second == id) {
        queue(TriggerPhase::Exit, *it);
        it = pairs.erase(it);
      } else {
        ++it;
      }
    }
  }

  void queue(TriggerPhase phase, const PairKey& key) {
    TriggerEvent e{phase, key.first, key.second, {}, {}};
    if (const Record* t = find(key.first)) e.triggerUser = t->info.user;
    if (const Record* o = find(key.second)) e.otherUser = o->info.user;
    events.push_back(e);
  }

  // Looks at the broadphase pairs once the bodies have moved and tests each trigger pair afresh;
  // the solver's cached contacts keep stale points when neither side moves under its own power.
  void updatePairs() {
    // Bounds and pairs are refreshed once more because those used by the step date from before the
    // bodies moved.
    world.updateAabbs();
    world.computeOverlappingPairs();
    std::set<PairKey> now;
    btBroadphasePairArray& candidates = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < candidates.size(); ++i) {
      auto* oa = static_cast<btCollisionObject*>(candidates[i].m_pProxy0->m_clientObject);
      auto* ob = static_cast<btCollisionObject*>(candidates[i].m_pProxy1->m_clientObject);
      const Record* a = recordOf(oa);
      const Record* b = recordOf(ob);
      if (!a || !b || !(a->info.trigger || b->info.trigger)) continue;
      OverlapProbe probe;
      world.contactPairTest(oa, ob, probe);
      if (!probe.touching) continue;
      // Puts the trigger first, and of two triggers the lower id, so that a pair has the same key
      // whatever order Bullet lists it in. Trigger 7 with solid 3 gives (7, 3), triggers 7 and 3
      // give (3, 7).
      bool aFirst = a->info.trigger && (!b->info.trigger || a->id < b->id);
      now.insert(aFirst ? PairKey{a->id, b->id} : PairKey{b->id, a->id});
    }
    // With (1, 2) and (1, 3) before and (1, 3) and (1, 4) now, this queues Exit for (1, 2), then
    // Stay for (1, 3) and Enter for (1, 4). Exits come ahead of the others.
    for (const auto& key : pairs) {
      if (!now.count(key)) queue(TriggerPhase::Exit, key);
    }
    for (const auto& key : now) {
      queue(pairs.count(key) ? TriggerPhase::Stay : TriggerPhase::Enter, key);
    }
    pairs = std::move(now);
  }

  // Callbacks may add or remove colliders; what they cause is delivered in the same pass.
  void deliver() {
    // Without a callback the events stay queued for takeTriggerEvents.
    if (!callback) return;
    while (!events.empty()) {
      auto batch = std::exchange(events, {});
      for (const auto& e : batch) {
        try {
          callback(e);
        } catch (const std::exception& ex) {
          logError("physics: trigger callback failed: {}", ex.what());
        } catch (...) {
          logError("physics: trigger callback failed with an unknown exception");
        }
      }
    }
  }

  // A finite ray for Bullet: an unlimited ray stops where it leaves the bounds of everything.
  std::optional<RayPlan> plan(const Ray& ray, float maxDistance, btVector3 lo, btVector3 hi) const {
    float len = glm::length(ray.direction);
    // Written as a negated comparison so that NaN is turned away as well; the distance test below
    // does the same, but without a warning.
    if (!(len > 0.0f) || !std::isfinite(len)) {
      logWarn("physics: ray with a zero or invalid direction hits nothing");
      return std::nullopt;
    }
    if (!(maxDistance > 0.0f)) return std::nullopt;
    glm::vec3 center = toGlm((lo + hi) * 0.5f);
    // Reaches past the far side of the sphere around the bounds, with 1 to spare: from 10 units
    // off the centre of a box with half diagonal 3, the ray is 14 long. Bullet needs a finite end
    // point, which an unlimited distance would not give.
    float reach = glm::distance(ray.origin, center) + glm::length(toGlm(hi - lo)) * 0.5f + 1.0f;
    return RayPlan{ray.origin, ray.direction / len, std::min(maxDistance, reach)};
  }

  std::vector<RaycastHit> cast(const Ray& ray, const RayQuery& q, bool all) const {
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    auto p = plan(ray, q.maxDistance, lo, hi);
    if (!p) return {};
    RayCollector collector(all, &q);
    world.rayTest(bt(p->origin), bt(p->origin + p->direction * p->length), collector);
    return finish(collector.hits, *p);
  }

  std::vector<RaycastHit> finish(const std::vector<RawHit>& raw, const RayPlan& p) const {
    std::vector<RaycastHit> hits;
    hits.reserve(raw.size());
    for (const auto& h : raw) {
      if (const Record* r = recordOf(h.object)) hits.push_back(makeHit(*r, p, h));
    }
    // Sorted after refinement, because the distances of mesh hits are computed anew there.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

ColliderId PhysicsWorld::addBox(glm::vec3 size, glm::vec3 center, const ColliderDesc& desc) {
  // The negated form also rejects NaN. A negative transform scale is another matter and is
  // accepted, as applyScale drops its sign for boxes.
  if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) {
    logError("physics: box size ({}, {}, {}) must be positive", size.x, size.y, size.z);
    return ColliderId::None;
  }
  auto r = std::make_unique<Record>();
  r->info.kind = ShapeKind::Box;
  r->boxSize = size;
  r->center = center;
  r->shape = std::make_unique<btBoxShape>(bt(size * 0.5f));
  return impl_->add(std::move(r), desc);
}

ColliderId PhysicsWorld::addSphere(float radius, glm::vec3 center, const ColliderDesc& desc) {
  if (!(radius > 0.0f)) {
    logError("physics: sphere radius {} must be positive", radius);
    return ColliderId::None;
  }
  auto r = std::make_unique<Record>();
  r->info.kind = ShapeKind::Sphere;
  r->radius = radius;
  r->center = center;
  r->shape = std::make_unique<btSphereShape>(radius);
  return impl_->add(std::move(r), desc);
}

ColliderId PhysicsWorld::addCapsule(float radius, float height, glm::vec3 center,
                                    const ColliderDesc& desc) {
  if (!(radius > 0.0f) || !(height >= 0.0f)) {
    logError("physics: capsule radius {} and height {} must be positive", radius, height);
    return ColliderId::None;
  }
  auto r = std::make_unique<Record>();
  r->info.kind = ShapeKind::Capsule;
  r->radius = radius;
  r->height = height;
  r->center = center;
  // height includes both caps: radius 0.5 and height 2 leave a half length of 0.5, while height
  // 0.6 would go negative and becomes a ball.
  r->shape = std::make_unique<ScalableCapsule>(radius, std::max(0.0f, 0.5f * height - radius));
  return impl_->add(std::move(r), desc);
}

ColliderId PhysicsWorld::addMesh(const Mesh& mesh, const ColliderDesc& desc) {
  return addMesh(MeshShape::create(mesh), desc);
}

ColliderId PhysicsWorld::addMesh(std::shared_ptr<MeshShape> shape, const ColliderDesc& desc) {
  if (!shape) {
    logError("physics: mesh collider without a usable mesh");
    return ColliderId::None;
  }
  auto r = std::make_unique<Record>();
  r->info.kind = ShapeKind::Mesh;
  r->mesh = std::move(shape);
  // The wrapper carries this collider's scale, so several colliders of different sizes can share
  // one triangle tree.
  r->shape = std::make_unique<btScaledBvhTriangleMeshShape>(r->mesh->native().bvh.get(),
                                                            btVector3(1, 1, 1));
  return impl_->add(std::move(r), desc);
}

bool PhysicsWorld::remove(ColliderId id) {
  Record* r = impl_->find(id);
  if (!r) return false;
  // The order matters: exits are queued while the record still exists, hinges go before the body
  // they refer to, and the body leaves the world before it is destroyed. The list of joints is
  // copied because removeJoint erases from the original.
  impl_->endPairsOf(id);
  std::vector<JointId> joints = r->joints;
  for (JointId j : joints) removeJoint(j);
  impl_->detach(*r);
  impl_->records.erase(id);
  return true;
}

bool PhysicsWorld::contains(ColliderId id) const {
  return impl_->find(id) != nullptr;
}
size_t PhysicsWorld::colliderCount() const {
  return impl_->records.size();
}

const ColliderInfo* PhysicsWorld::info(ColliderId id) const {
  Record* r = impl_->find(id);
  if (!r) return nullptr;
  // hasBody is brought up to date at this moment, not when the body changes. The returned pointer
  // refers into the record and ends with it.
  r->info.hasBody = r->rigid.has_value();
  return &r->info;
}

std::shared_ptr<MeshShape> PhysicsWorld::meshShape(ColliderId id) const {
  Record* r = impl_->find(id);
  return r ? r->mesh : nullptr;
}

void PhysicsWorld::setPose(ColliderId id, const Pose& pose) {
  Record* r = impl_->findOrWarn(id, "setPose");
  if (!r) return;
  glm::vec3 scale = safeScale(pose.scale);
  bool rescale = scale != r->pose.scale;
  r->pose = {pose.position, glm::normalize(pose.rotation), scale};
  // A new size changes the inertia, so a dynamic body is configured again. That writes the stored
  // velocity into the body, which is why the current one is captured first.
  if (rescale) {
    impl_->captureVelocity(*r);
    applyScale(*r);
    if (r->dynamic()) impl_->configureBody(*r);
  }
  btTransform t = objectTransform(*r);
  r->body->setWorldTransform(t);
  // A kinematic body keeps its previous transform so Bullet can derive the velocity it pushes with.
  if (!r->kinematic()) r->body->setInterpolationWorldTransform(t);
  if (r->dynamic()) r->body->activate(true);
  // The world does not refresh the bounds of resting bodies by itself, so without this a moved
  // static collider would still be looked for in its old place.
  if (r->inWorld) impl_->world.updateSingleAabb(r->body.get());
}

Pose PhysicsWorld::pose(ColliderId id) const {
  Record* r = impl_->find(id);
  if (!r) return {};
  if (r->dynamic()) {
    const btTransform& t = r->body->getWorldTransform();
    r->pose.rotation = toGlm(t.getRotation());
    // Takes the scaled centre off again: a body at (5, 2, 0) with centre (0, 1, 0) and scale 2
    // gives position (5, 0, 0). The result is also stored in the record, which setRigidBody and
    // removeRigidBody rely on.
    r->pose.position = toGlm(t.getOrigin()) - r->pose.rotation * (r->pose.scale * r->center);
  }
  return r->pose;
}

void PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
  Record* r = impl_->findOrWarn(id, "setEnabled");
  if (!r || r->info.enabled == enabled) return;
  // Exits are queued here, as a collider outside the world has no broadphase pairs. Its velocity
  // is captured by reinsert and used again when it is enabled.
  if (!enabled) impl_->endPairsOf(id);
  r->info.enabled = enabled;
  impl_->reinsert(*r);
}

void PhysicsWorld::setTrigger(ColliderId id, bool trigger) {
  Record* r = impl_->findOrWarn(id, "setTrigger");
  if (!r || r->info.trigger == trigger) return;
  r->info.trigger = trigger;
  // The group depends on the trigger flag, so the body is added anew. If the pair has no trigger
  // left, the next updatePairs queues its Exit.
  impl_->reinsert(*r);
}

void PhysicsWorld::setLayer(ColliderId id, int layer) {
  Record* r = impl_->findOrWarn(id, "setLayer");
  if (!r) return;
  if (!validLayer(layer)) {
    logWarn("physics: layer {} is outside 0..31, collider {} keeps layer {}", layer,
            static_cast<uint32_t>(id), r->info.layer);
    return;
  }
  // No reinsertion is needed: layers filter rays, while Bullet's groups follow from the kind of
  // body.
  r->info.layer = layer;
}

void PhysicsWorld::setTag(ColliderId id, std::string tag) {
  if (Record* r = impl_->findOrWarn(id, "setTag")) r->info.tag = std::move(tag);
}

void PhysicsWorld::setUser(ColliderId id, ColliderUser user) {
  if (Record* r = impl_->findOrWarn(id, "setUser")) r->info.user = user;
}

bool PhysicsWorld::setRigidBody(ColliderId id, const RigidBodyDesc& desc) {
  Record* r = impl_->findOrWarn(id, "setRigidBody");
  if (!r) return false;
  if (!desc.kinematic && !(desc.mass > 0.0f)) {
    logError("physics: collider {} cannot get a dynamic body of mass {}", static_cast<uint32_t>(id),
             desc.mass);
    return false;
  }
  // Bullet's triangle tree shape is meant for bodies that forces do not move. Because of this rule
  // the stored pose of a mesh record is current, and the mesh ray code reads it directly.
  if (!desc.kinematic && r->info.kind == ShapeKind::Mesh) {
    logError("physics: mesh collider {} cannot be dynamic, only kinematic",
             static_cast<uint32_t>(id));
    return false;
  }
  pose(id);  // a body that was dynamic keeps where it went
  impl_->detach(*r);
  // The velocity comes from desc, not from the simulation. Detaching and inserting around the
  // change moves the body to its new group and hooks its hinges up again.
  r->rigid = desc;
  impl_->insert(*r);
  return true;
}

void PhysicsWorld::removeRigidBody(ColliderId id) {
  Record* r = impl_->findOrWarn(id, "removeRigidBody");
  if (!r || !r->rigid) return;
  pose(id);  // keep where the body went
  // A hinge needs a dynamic body; one that only hangs on this collider stays.
  std::vector<JointId> joints = r->joints;
  for (JointId j : joints) {
    if (impl_->joints.at(j).a == id) removeJoint(j);
  }
  impl_->detach(*r);
  r->rigid.reset();
  impl_->insert(*r);
}

std::optional<RigidBodyDesc> PhysicsWorld::rigidBody(ColliderId id) const {
  Record* r = impl_->find(id);
  if (!r || !r->rigid) return std::nullopt;
  // Returns a copy whose velocities are those of the moment, not the ones last set.
  impl_->captureVelocity(*r);
  return r->rigid;
}

void PhysicsWorld::setVelocity(ColliderId id, glm::vec3 velocity) {
  Record* r = impl_->findBody(id, "setVelocity");
  if (!r) return;
  // applyFreeze writes both velocities, so the turning speed is fetched first and not reset to an
  // old value; setAngularVelocity does the same for the linear one.
  impl_->captureVelocity(*r);
  r->rigid->velocity = velocity;
  if (r->dynamic()) impl_->applyFreeze(*r);
  r->body->activate(true);
}

void PhysicsWorld::setAngularVelocity(ColliderId id, glm::vec3 radiansPerSecond) {
  Record* r = impl_->findBody(id, "setAngularVelocity");
  if (!r) return;
  impl_->captureVelocity(*r);
  r->rigid->angularVelocity = radiansPerSecond;
  if (r->dynamic()) impl_->applyFreeze(*r);
  r->body->activate(true);
}

void PhysicsWorld::setFreeze(ColliderId id, uint8_t freeze) {
  Record* r = impl_->findBody(id, "setFreeze");
  if (!r) return;
  // A frozen axis reads back as speed 0, so releasing it later starts from rest on that axis.
  impl_->captureVelocity(*r);
  r->rigid->freeze = freeze;
  if (r->dynamic()) impl_->applyFreeze(*r);
}

void PhysicsWorld::setKinematic(ColliderId id, bool kinematic) {
  Record* r = impl_->findBody(id, "setKinematic");
  if (!r || r->rigid->kinematic == kinematic) return;
  // Goes through setRigidBody so that its checks on mass and mesh apply, and a refusal leaves the
  // body as it was. The copy holds the current velocity: a body moving at (3, 0, 0) that turns
  // kinematic and back goes on at (3, 0, 0) unless it was changed meanwhile.
  RigidBodyDesc d = *rigidBody(id);
  d.kinematic = kinematic;
  setRigidBody(id, d);
}

void PhysicsWorld::setUseGravity(ColliderId id, bool useGravity) {
  Record* r = impl_->findBody(id, "setUseGravity");
  if (!r || r->rigid->useGravity == useGravity) return;
  r->rigid->useGravity = useGravity;
  // Gravity is handed to a body when it is added to the world, hence the reinsertion.
  impl_->reinsert(*r);
}

JointId PhysicsWorld::addHinge(const HingeDesc& desc) {
  Record* a = impl_->findOrWarn(desc.body, "addHinge");
  if (!a) return JointId::None;
  if (!a->dynamic()) {
    logError("physics: hinge needs a dynamic body, collider {} has none",
             static_cast<uint32_t>(desc.body));
    return JointId::None;
  }
  Record* b = nullptr;
  if (desc.connected != ColliderId::None) {
    b = impl_->findOrWarn(desc.connected, "addHinge");
    if (!b || b == a) return JointId::None;
  }
  float axisLength = glm::length(desc.axis);
  if (!(axisLength > 0.0f)) {
    logError("physics: hinge axis must not be zero");
    return JointId::None;
  }
  btVector3 axis = bt(desc.axis / axisLength), p, q;
  // Finds two directions perpendicular to the axis and to each other; they become the X and Y
  // columns of the frame, the axis its Z column.
  btPlaneSpace1(axis, p, q);
  btMatrix3x3 basis(p.x(), q.x(), axis.x(), p.y(), q.y(), axis.y(), p.z(), q.z(), axis.z());
  btTransform world(basis, bt(desc.anchor));  // the hinge frame in world space, Z along the axis
  btRigidBody& bodyA = *a->body;
  btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
  // The one world frame is expressed in the space of each body as it stands now, so both must be
  // in the pose the hinge is to hold. The fixed body stands for the world, and its frame needs no
  // conversion.
  btTransform frameA = bodyA.getWorldTransform().inverse() * world;
  btTransform frameB = b ? bodyB.getWorldTransform().inverse() * world : world;

  Joint j;
  j.id = JointId{impl_->nextJoint++};
  j.a = a->id;
  j.b = b ? b->id : ColliderId::None;
  j.constraint = std::make_unique<btHingeConstraint>(bodyA, bodyB, frameA, frameB);
  if (desc.limits) {
    j.constraint->setLimit(glm::radians(desc.limits->minDegrees),
                           glm::radians(desc.limits->maxDegrees));
  }
  if (desc.motor) {
    j.constraint->enableAngularMotor(true, glm::radians(desc.motor->targetDegreesPerSecond),
                                     desc.motor->maxImpulse);
  }
  JointId id = j.id;
  // Both ends list the hinge, so taking either of them out of the world or deleting it also deals
  // with the constraint.
  a->joints.push_back(id);
  if (b) b->joints.push_back(id);
  Joint& ref = impl_->joints.emplace(id, std::move(j)).first->second;
  impl_->attachJoint(ref);
  return id;
}

bool PhysicsWorld::removeJoint(JointId id) {
  auto it = impl_->joints.find(id);
  if (it == impl_->joints.end()) return false;
  // The world holds a plain pointer to the constraint, so it is taken out before the erase frees
  // it. For a hinge to the world, b finds no record and is passed over.
  impl_->detachJoint(it->second);
  for (ColliderId c : {it->second.a, it->second.b}) {
    if (Record* r = impl_->find(c)) std::erase(r->joints, id);
  }
  impl_->joints.erase(it);
  return true;
}

std::optional<float> PhysicsWorld::hingeAngle(JointId id) const {
  auto it = impl_->joints.find(id);
  if (it == impl_->joints.end()) return std::nullopt;
  return glm::degrees(it->second.constraint->getHingeAngle());
}

void PhysicsWorld::setGravity(glm::vec3 gravity) {
  impl_->world.setGravity(bt(gravity));
}
glm::vec3 PhysicsWorld::gravity() const {
  return toGlm(impl_->world.getGravity());
}

void PhysicsWorld::step(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) {
    logWarn("physics: step of {} s ignored", dt);
    return;
  }
  // With 0 substeps Bullet advances once by exactly dt instead of saving up time, so the caller
  // has to supply a steady step.
  impl_->world.stepSimulation(dt, 0);
  impl_->updatePairs();
  impl_->deliver();
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, const RayQuery& query) const {
  auto hits = impl_->cast(ray, query, false);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::optional<RaycastHit> PhysicsWorld::raycast(ColliderId id, const Ray& ray,
                                                float maxDistance) const {
  Record* r = impl_->findOrWarn(id, "raycast");
  // Tests the one shape directly, so layers and the trigger option do not apply. The enabled flag
  // is checked by hand, because a disabled collider still has its shape and body.
  if (!r || !r->info.enabled) return std::nullopt;
  const btTransform& t = r->body->getWorldTransform();
  btVector3 lo, hi;
  r->shape->getAabb(t, lo, hi);
  auto p = impl_->plan(ray, maxDistance, lo, hi);
  if (!p) return std::nullopt;
  RayCollector collector(false, nullptr);
  btTransform from(btQuaternion::getIdentity(), bt(p->origin));
  btTransform to(btQuaternion::getIdentity(), bt(p->origin + p->direction * p->length));
  btCollisionWorld::rayTestSingle(from, to, r->body.get(), r->shape.get(), t, collector);
  auto hits = impl_->finish(collector.hits, *p);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

namespace {

// The parameter along d at which a ray hits the front of triangle (a, b, c), the side its winding
// faces, or nothing: back faces are not hit, as in the single ray casts.
std::optional<float> hitTriangle(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a,
                                 const glm::vec3& b, const glm::vec3& c) {
  // det is positive when the ray meets the front, negative from behind and near zero alongside.
  // For o = (0.25, 0.25, 1), d = (0, 0, -1) and corners (0, 0, 0), (1, 0, 0), (0, 1, 0), det is 1,
  // u and v are 0.25 and the result is 1. It can be negative for a triangle behind the origin,
  // which the caller sorts out.
  const glm::vec3 e1 = b - a, e2 = c - a, p = glm::cross(d, e2);
  const float det = glm::dot(e1, p);
  if (!(det > 1e-30f)) return std::nullopt;
  const float inv = 1.0f / det;
  const glm::vec3 t = o - a;
  const float u = glm::dot(t, p) * inv;
  if (u < 0.0f || u > 1.0f) return std::nullopt;
  const glm::vec3 q = glm::cross(t, e1);
  const float v = glm::dot(d, q) * inv;
  if (v < 0.0f || u + v > 1.0f) return std::nullopt;
  return glm::dot(e2, q) * inv;
}

// The triangles of a mesh seen along one direction, binned in a grid over the rays' footprint.
struct TriangleBins {
  glm::vec3 u{0.0f}, v{0.0f};  // the plane across the rays
  glm::vec2 lo{0.0f}, cell{1.0f};
  int columns = 1, rows = 1;
  std::vector<std::vector<uint32_t>> bins;

  glm::vec2 across(const glm::vec3& p) const { return {glm::dot(p, u), glm::dot(p, v)}; }
  glm::ivec2 binOf(glm::vec2 q) const {
    glm::ivec2 b((q - lo) / cell);
    // A point on the far edge would land one past the last bin: with 4 columns of width 1, 4.0
    // goes into column 3.
    return glm::clamp(b, glm::ivec2(0), glm::ivec2(columns - 1, rows - 1));
  }

  TriangleBins(const MeshShape& m, const std::vector<glm::vec3>& origins, const glm::vec3& d) {
    const glm::vec3 n = glm::normalize(d);
    // The helper axis must not run along the rays, or the cross product would vanish. Rays along Y
    // therefore use X.
    u = glm::normalize(
        glm::cross(n, std::abs(n.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
    v = glm::cross(n, u);
    glm::vec2 hi(-std::numeric_limits<float>::infinity());
    lo = -hi;
    for (const glm::vec3& o : origins) {
      lo = glm::min(lo, across(o));
      hi = glm::max(hi, across(o));
    }
    // About one bin per ray for a square footprint, up to 64 a side: 100 rays give 10, 10000 rays
    // give 64.
    const int side =
        std::clamp(static_cast<int>(std::sqrt(static_cast<float>(origins.size()))), 1, 64);
    // Keeps a single ray, or rays in one line, from making a cell of width zero.
    const glm::vec2 extent = glm::max(hi - lo, glm::vec2(1e-12f));
    // The longer side gets the full count and the shorter one its share: with side 10 and an
    // extent of 4 by 1 there are 10 columns and 2 rows.
    columns =
        extent.x >= extent.y ? side : std::max(1, static_cast<int>(side * extent.x / extent.y));
    rows = extent.y > extent.x ? side : std::max(1, static_cast<int>(side * extent.y / extent.x));
    cell = extent / glm::vec2(columns, rows);
    bins.resize(static_cast<size_t>(columns) * rows);
    const auto& P = m.positions();
    for (size_t t = 0; t < m.triangleCount(); ++t) {
      const glm::uvec3 k = m.triangle(t);
      const glm::vec2 a = across(P[k.x]), b = across(P[k.y]), c = across(P[k.z]);
      const glm::vec2 tlo = glm::min(a, glm::min(b, c)), thi = glm::max(a, glm::max(b, c));
      if (thi.x < lo.x || thi.y < lo.y || tlo.x > hi.x || tlo.y > hi.y) continue;
      const glm::ivec2 b0 = binOf(tlo), b1 = binOf(thi);
      // A triangle goes into all bins its bounding rectangle touches, so a ray has to look into
      // the one bin it falls in and nowhere else.
      for (int y = b0.y; y <= b1.y; ++y)
        for (int x = b0.x; x <= b1.x; ++x)
          bins[static_cast<size_t>(y) * columns + x].push_back(static_cast<uint32_t>(t));
    }
  }
  const std::vector<uint32_t>& at(const glm::vec3& p) const {
    const glm::ivec2 b = binOf(across(p));
    return bins[static_cast<size_t>(b.y) * columns + b.x];
  }
};

}  // namespace

std::vector<std::optional<RaycastHit>> PhysicsWorld::raycastParallel(
    ColliderId id, const std::vector<glm::vec3>& origins, glm::vec3 direction,
    float maxDistance) const {
  std::vector<std::optional<RaycastHit>> hits(origins.size());
  Record* r = impl_->findOrWarn(id, "raycast");
  if (!r || !r->info.enabled || origins.empty()) return hits;
  const float len = glm::length(direction);
  // Other shapes and unusable input go through the single cast, which gives the same warnings and
  // empty results as a lone ray.
  if (r->info.kind != ShapeKind::Mesh || !r->mesh || !(len > 0.0f) || !std::isfinite(len) ||
      !(maxDistance > 0.0f)) {
    for (size_t i = 0; i < origins.size(); ++i)
      hits[i] = raycast(id, {origins[i], direction}, maxDistance);
    return hits;
  }
  const MeshShape& m = *r->mesh;
  const glm::quat inv = glm::inverse(r->pose.rotation);
  const glm::vec3 s = r->pose.scale;
  const glm::vec3 unit = direction / len;
  // In the mesh's own space the rays keep their parameter: world distance along unit.
  const glm::vec3 ld = (inv * unit) / s;
  std::vector<glm::vec3> local(origins.size());
  for (size_t i = 0; i < origins.size(); ++i)
    local[i] = (inv * (origins[i] - r->pose.position)) / s;
  const TriangleBins bins(m, local, ld);
  const auto& P = m.positions();
  for (size_t i = 0; i < origins.size(); ++i) {
    float best = maxDistance;
    int triangle = -1;
    for (uint32_t t : bins.at(local[i])) {
      const glm::uvec3 k = m.triangle(t);
      std::optional<float> d = hitTriangle(local[i], ld, P[k.x], P[k.y], P[k.z]);
      // The lower limit drops triangles behind the origin. best shrinks with each hit, so the
      // nearest triangle is left at the end.
      if (d && *d >= 0.0f && *d <= best) {
        best = *d;
        triangle = static_cast<int>(t);
      }
    }
    if (triangle < 0) continue;
    RaycastHit hit;
    hit.collider = r->id;
    // If the refinement fails, the slot stays empty; slots keep the order of origins either way.
    if (refineMeshHit(*r, RayPlan{origins[i], unit, maxDistance}, triangle, hit)) hits[i] = hit;
  }
  return hits;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Ray& ray, const RayQuery& query) const {
  return impl_->cast(ray, query, true);
}

std::vector<TriggerEvent> PhysicsWorld::takeTriggerEvents() {
  // Empties the queue, so an event is handed out once. With a callback set, step() has already
  // used up its events, and what remains are exits queued since then by remove or setEnabled.
  return std::exchange(impl_->events, {});
}

void PhysicsWorld::setTriggerCallback(std::function<void(const TriggerEvent&)> callback) {
  impl_->callback = std::move(callback);
}

std::vector<std::pair<ColliderId, ColliderId>> PhysicsWorld::triggerPairs() const {
  return {impl_->pairs.begin(), impl_->pairs.end()};
}

}  // namespace engine
