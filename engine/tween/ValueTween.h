#pragma once

#include <cmath>
#include <functional>
#include <glm/ext/quaternion_exponential.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <type_traits>
#include <utility>

#include "engine/tween/Tween.h"

namespace engine {

// How a value type blends. Vectors blend per component; the form a·(1−t) + b·t hits both ends
// exactly, so a turn to −360 ends on −360 and not a rounding error away.
template <class T>
struct TweenTraits {
  static T blend(const T& a, const T& b, float t) { return a * (1.0f - t) + b * t; }
  static T add(const T& a, const T& b) { return a + b; }
  // a moved on by k times the step from a to b (incremental loops).
  static T advance(const T& v, const T& a, const T& b, int k) {
    return v + (b - a) * static_cast<float>(k);
  }
  static float distance(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, float>) {
      return std::abs(b - a);
    } else {
      return glm::length(b - a);
    }
  }
};

// Rotations take the shortest path; relative ends and incremental loops compose rotations.
template <>
struct TweenTraits<glm::quat> {
  static glm::quat blend(const glm::quat& a, const glm::quat& b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    return glm::slerp(a, b, t);
  }
  static glm::quat add(const glm::quat& a, const glm::quat& b) { return a * b; }
  static glm::quat advance(const glm::quat& v, const glm::quat& a, const glm::quat& b, int k) {
    glm::quat step = b * glm::inverse(a);
    return glm::normalize(glm::pow(step, static_cast<float>(k)) * v);
  }
  // In degrees, the angle of the shortest turn.
  static float distance(const glm::quat& a, const glm::quat& b) {
    float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
  }
};

// A tween of one value read and written through a getter/setter pair. The start value is read when
// the delay is over, so a tween placed later in a sequence starts where the earlier ones left off.
template <class T>
class ValueTween : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;
  // A curve replaces the blend from start to end: value = curve(start, eased t).
  using Curve = std::function<T(const T& start, float t)>;

  ValueTween(TweenManager& manager, Getter get, Setter set, T end, float duration)
      : Tween(manager, duration, kDefaultEase),
        get_(std::move(get)),
        set_(std::move(set)),
        end_(end),
        from_(end),
        to_(end) {}

  // The end value is added to the start value.
  ValueTween& setRelative(bool on = true) {
    relative_ = on;
    return *this;
  }
  // Plays from `value` to the current value; the value jumps to `value` at once.
  ValueTween& from(const T& value, bool relative = false) {
    T current = read();
    fromMode_ = true;
    from_ = relative ? TweenTraits<T>::add(current, value) : value;
    to_ = current;
    write(from_);
    return *this;
  }
  // Euler angles in degrees: turn each axis by at most 180 degrees instead of to the literal
  // target (the default plays the literal target, so a turn to ±360 really turns once).
  ValueTween& setShortestAngles(bool on = true) requires std::is_same_v<T, glm::vec3> {
    shortestAngles_ = on;
    return *this;
  }
  // The duration given is a speed in units (degrees for rotations) per second; the real duration
  // is set from the distance when the tween starts. Not for tweens placed in a sequence.
  ValueTween& setSpeedBased(bool on = true) {
    speedBased_ = on;
    return *this;
  }
  bool speedBased() const override { return speedBased_; }
  ValueTween& setCurve(Curve curve) {
    curve_ = std::move(curve);
    return *this;
  }

  const T& startValue() const { return from_; }
  const T& endValue() const { return to_; }

 protected:
  void begin() override {
    if (fromMode_) return;
    from_ = read();
    to_ = relative_ ? TweenTraits<T>::add(from_, end_) : end_;
    if constexpr (std::is_same_v<T, glm::vec3>) {
      if (shortestAngles_) {
        for (int i = 0; i < 3; ++i) to_[i] = from_[i] + std::remainder(to_[i] - from_[i], 360.0f);
      }
    }
    if (speedBased_) setDurationFromSpeed(TweenTraits<T>::distance(from_, to_));
  }

  void render(float local, int loop) override {
    float t = fraction(local, loop);
    T v = curve_ ? curve_(from_, t) : TweenTraits<T>::blend(from_, to_, t);
    if (loopType() == LoopType::Incremental && loop > 0) {
      v = TweenTraits<T>::advance(v, from_, to_, loop);
    }
    write(v);
  }

 private:
  T read() const { return get_ ? get_() : end_; }
  void write(const T& v) const {
    if (set_) set_(v);
  }

  Getter get_;
  Setter set_;
  T end_;
  T from_;
  T to_;
  bool relative_ = false;
  bool fromMode_ = false;
  bool shortestAngles_ = false;
  bool speedBased_ = false;
  Curve curve_;
};

using FloatTween = ValueTween<float>;
using Vec2Tween = ValueTween<glm::vec2>;
using Vec3Tween = ValueTween<glm::vec3>;
using Vec4Tween = ValueTween<glm::vec4>;
using QuatTween = ValueTween<glm::quat>;

}  // namespace engine
