/*
 * Stores each pose as local position, rotation and scale, and derives world values from the parent
 * chain on demand. Every setter of local values ends in changed(), which marks the whole subtree
 * dirty and raises its versions; the world matrix is then rebuilt only when somebody asks for it.
 * World setters first convert their value into the parent's space and then use the local setters.
 * World rotation and scale are multiplied up the chain separately, because a matrix that mixes
 * both can't be split cleanly. Parent links and child lists must be changed together, as the dirty
 * marking travels down the child lists while reads travel up the parents.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270; 725
// becomes 5.
float wrapDegrees(float d) {
  float w = std::fmod(d, 360.0f);
  if (w < 0.0f) w += 360.0f;
  // Rounding leaves -0.00001 as 359.99999; read that back as 0 like a person would expect.
  if (w >= 360.0f - 1e-3f) w = 0.0f;
  return w;
}

// Divides per component and gives 0 where the divisor is almost 0, so a parent flattened on one
// axis doesn't put infinity into a child's scale.
glm::vec3 safeDivide(const glm::vec3& a, const glm::vec3& b) {
  glm::vec3 r;
  for (int i = 0; i < 3; ++i) r[i] = std::abs(b[i]) > 1e-12f ? a[i] / b[i] : 0.0f;
  return r;
}

}  // namespace

// The rightmost factor acts on a vector first, which gives the order Z, X, Y. eulerFromQuat relies
// on this exact product, so the two must change together.
glm::quat quatFromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
  // For R = Ry * Rx * Rz: R[1][2] = -sin x, R[1][0] = cos x sin z, R[1][1] = cos x cos z,
  // R[0][2] = sin y cos x, R[2][2] = cos y cos x (row, column).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm matrices are indexed column first; this lets the formulas below be written as (row,
  // column).
  auto at = [&](int row, int col) { return m[col][row]; };
  // Rounding can push the sine slightly past 1, where asin returns NaN.
  const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx), y = 0.0f, z = 0.0f;
  // Near x = 90 or -90 degrees cos x approaches 0, and both atan2 calls would work on noise. In
  // the other branch z stays 0: the angles (90, 50, 20) read back as (90, 30, 0), which is the
  // same rotation.
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Gimbal lock: only y - z (or y + z) is defined; put it all in y.
    y = std::atan2(-at(2, 0), at(0, 0));
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// The walk starts at this transform itself, so a transform counts as its own child. SetParent
// depends on that to refuse itself as parent.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) {
    logError("SetParent: '{}' cannot become a child of its own descendant '{}'", owner_.name(),
             parent->owner_.name());
    return;
  }
  // The world pose has to be read while the old parent is still linked; after detachFromParent the
  // same calls would work from a different chain.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  detachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // Re-expresses the old world pose in the new parent's space. With a parent at x = 10 and unit
  // scale, an object at world x = 12 gets local x = 2. When the flag is false the local values
  // stay as they are and the object moves with its new parent's frame.
  if (worldPositionStays) {
    const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * worldRot : worldRot;
    localScale_ = safeDivide(worldScale, parentScale);
  }
  // Needed even if the local values stayed the same, since the cached matrices of the subtree were
  // built from the old parent.
  changed();
  owner_.refreshActive();
}

void Transform::detachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    logError("GetChild: index {} out of range on '{}' ({} children)", index, owner_.name(),
             childCount());
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;  // root objects keep no order among themselves
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index counts positions after this transform has been taken out. In A, B, C, moving A to 1
// gives B, A, C, and any index of 2 or more puts it last. Only this transform's version grows, as
// no pose changes.
void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  const int clamped = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + clamped, this);
  ++version_;
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->childCount());
}

// Descends one name per round and takes the first child that matches, without going back to try a
// later sibling of the same name. An empty path gives null rather than this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* node = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* c : node->children_)
      if (c->owner_.name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    node = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return node == this ? nullptr : const_cast<Transform*>(node);
}

// Visits the whole subtree even where it is already dirty, because the versions must still grow
// for anyone comparing them.
void Transform::changed() {
  worldDirty_ = true;
  ++version_;
  for (Transform* c : children_) c->changed();
}

void Transform::setLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  changed();
}

void Transform::setLocalRotation(const glm::quat& q) {
  // Normalizing here keeps rounding errors from building up when Rotate multiplies onto the stored
  // value again and again.
  localRotation_ = glm::normalize(q);
  changed();
}

void Transform::setLocalScale(const glm::vec3& s) {
  localScale_ = s;
  changed();
}

glm::vec3 Transform::localEulerAngles() const {
  return eulerFromQuat(localRotation_);
}

void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
  setLocalRotation(quatFromEuler(degrees));
}

// Scale applies first, then rotation, then translation. The call on the parent refreshes its cache
// too, so one read cleans the whole chain above; later reads return the stored matrix until
// changed() runs.
const glm::mat4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                            glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return worldMatrix_;
}

glm::vec3 Transform::position() const {
  return glm::vec3(localToWorldMatrix()[3]);
}

void Transform::setPosition(const glm::vec3& p) {
  setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

glm::quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const glm::quat& q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const {
  return eulerFromQuat(rotation());
}

void Transform::setEulerAngles(const glm::vec3& degrees) {
  setRotation(quatFromEuler(degrees));
}

// A per-component product that ignores rotation, so it is exact only while rotated children sit
// under evenly scaled parents.
glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

// Self turns the delta by the rotation alone, so a delta of length 1 moves one world unit whatever
// the scale.
void Transform::Translate(const glm::vec3& delta, Space relativeTo) {
  const glm::vec3 worldDelta = relativeTo == Space::Self ? TransformDirection(delta) : delta;
  setPosition(position() + worldDelta);
}

// Multiplying on the right turns about the object's own axes; multiplying the world rotation on
// the left turns about the world's axes.
void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
  const glm::quat q = quatFromEuler(eulerDegrees);
  if (relativeTo == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space relativeTo) {
  const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  if (relativeTo == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  const glm::vec3 dir = worldTarget - position();
  if (glm::length(dir) < 1e-6f) return;  // looking at itself: no defined direction
  const glm::vec3 forwardDir = glm::normalize(dir);
  glm::vec3 upHint = worldUp;
  // Looking along the up vector leaves the roll undefined (and the maths NaN); pick any other up.
  if (glm::length(glm::cross(forwardDir, upHint)) < 1e-6f)
    upHint = std::abs(forwardDir.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
  // quatLookAtLH points +Z at the target, matching forward() = rotation * (0, 0, 1).
  setRotation(glm::quatLookAtLH(forwardDir, upHint));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

// A w of 0 drops the translation but keeps rotation and scale, unlike TransformDirection, which
// keeps the length.
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(rotation()) * d;
}

}  // namespace engine
