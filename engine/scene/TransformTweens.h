/*
 * Builds tweens that read and write a Transform through a pair of small lambdas, which the shared
 * tween manager calls as it plays them. The lambdas hold the transform by reference, so each tween
 * passes through bind, which ties it to the lifetime of the owning object before it is returned.
 * Writes go through the transform's public setters, so its cached matrices and version stay
 * correct at every step.
 */
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// Tweens of a transform's pose. Each is keyed by the transform (killByTarget(&transform)) and dies
// with its object.
namespace transformTweens {

// Both the kill key and the lifetime are set here. Without the lifetime a tween could outlive the
// transform and its lambdas would use a dangling reference.
template <class T>
std::shared_ptr<ValueTween<T>> bind(Transform& t, std::shared_ptr<ValueTween<T>> tween) {
  tween->setTarget(&t, t.gameObject().life());
  return tween;
}

// setPosition converts through the parent's current matrix at every write, so the path stays in
// world space even while the parent moves. localMove instead travels along with the parent.
inline std::shared_ptr<Vec3Tween> move(Transform& t, glm::vec3 to, float duration) {
  return bind(t, tweens().to<glm::vec3>([&t] { return t.position(); },
                                        [&t](glm::vec3 p) { t.setPosition(p); }, to, duration));
}

inline std::shared_ptr<Vec3Tween> localMove(Transform& t, glm::vec3 to, float duration) {
  return bind(t,
              tweens().to<glm::vec3>([&t] { return t.localPosition(); },
                                     [&t](glm::vec3 p) { t.setLocalPosition(p); }, to, duration));
}

// One axis (0 x, 1 y, 2 z) of the world or local position; the other axes stay free to change.
inline std::shared_ptr<FloatTween> moveAxis(Transform& t, int axis, float to, float duration,
                                            bool local = false) {
  auto get = [&t, axis, local] { return (local ? t.localPosition() : t.position())[axis]; };
  // Reads the whole position afresh at each write and replaces one component. If other code sets y
  // to 7 during an x tween, the next write keeps that 7, so two tweens on different axes can run
  // together.
  auto set = [&t, axis, local](float v) {
    glm::vec3 p = local ? t.localPosition() : t.position();
    p[axis] = v;
    local ? t.setLocalPosition(p) : t.setPosition(p);
  };
  return bind(t, tweens().to<float>(get, set, to, duration));
}

// Euler angles in degrees played literally, so a turn to (0, 360, 0) is one whole turn.
inline std::shared_ptr<Vec3Tween> rotate(Transform& t, glm::vec3 eulerTo, float duration,
                                         bool local = false) {
  // Reads back the angles this tween last set: the transform's own read-back wraps to 0..360.
  auto last = std::make_shared<std::optional<glm::vec3>>();
  // Before the first write this gives the transform's real angles; afterwards it gives the stored
  // ones. A turn that has reached 370 is read as 370, while the transform itself would answer 10.
  auto get = [&t, last, local] {
    return last->value_or(local ? t.localEulerAngles() : t.eulerAngles());
  };
  // The unwrapped angles are stored before the transform turns them into a quaternion, where whole
  // turns are lost. Both lambdas share the one optional through the shared pointer.
  auto set = [&t, last, local](glm::vec3 e) {
    *last = e;
    local ? t.setLocalEulerAngles(e) : t.setEulerAngles(e);
  };
  return bind(t, tweens().rotateEuler(get, set, eulerTo, duration));
}

// Needs no memory of the last value as rotate does, since a quaternion is read back without
// wrapping of angles.
inline std::shared_ptr<QuatTween> rotateQuaternion(Transform& t, glm::quat to, float duration,
                                                   bool local = false) {
  auto get = [&t, local] { return local ? t.localRotation() : t.rotation(); };
  auto set = [&t, local](glm::quat q) { local ? t.setLocalRotation(q) : t.setRotation(q); };
  return bind(t, tweens().rotate(get, set, to, duration));
}

inline std::shared_ptr<Vec3Tween> scale(Transform& t, glm::vec3 to, float duration) {
  return bind(t, tweens().to<glm::vec3>([&t] { return t.localScale(); },
                                        [&t](glm::vec3 s) { t.setLocalScale(s); }, to, duration));
}

inline std::shared_ptr<Vec3Tween> punchScale(Transform& t, glm::vec3 punch, float duration,
                                             int vibrato = 10, float elasticity = 1) {
  return bind(
      t, tweens().punch([&t] { return t.localScale(); }, [&t](glm::vec3 s) { t.setLocalScale(s); },
                        punch, duration, vibrato, elasticity));
}

// Shakes the local position, so an object under a moving parent keeps following it during the
// shake.
inline std::shared_ptr<Vec3Tween> shakePosition(Transform& t, float duration, glm::vec3 strength,
                                                int vibrato = 10, float randomness = 90) {
  return bind(t, tweens().shake([&t] { return t.localPosition(); },
                                [&t](glm::vec3 p) { t.setLocalPosition(p); }, duration, strength,
                                vibrato, randomness));
}

}  // namespace transformTweens
}  // namespace engine
