/*
 * Computes the easing curves and finds them by enum value. The templates out and inOut derive
 * further curves by mirroring an "in" curve, and evaluate calls the chosen function through the
 * kEases table. The functions are pure and share no state.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness, each with its own centre and lift. The comma operator shifts
// t before the polynomial reads it: 0.5 falls in the second arc, becomes about -0.045 and gives
// 0.016 + 0.75 = 0.766.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
  if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
  return t -= 2.625f / d, n * t * t + 0.984375f;
}

// In, Out and InOut built from one "in" curve, so every family is mirrored the same way.
template <float (*In)(float)>
float out(float t) {
  return 1 - In(1 - t);
}
template <float (*In)(float)>
float inOut(float t) {
  // Two half-size copies that meet at 0.5, the second one flipped: quad at 0.75 gives 1 - 0.25 / 2
  // = 0.875.
  return t < 0.5f ? In(2 * t) / 2 : 1 - In(2 - 2 * t) / 2;
}

float linear(float t) {
  return t;
}
float quad(float t) {
  return t * t;
}
float cubic(float t) {
  return t * t * t;
}
float quart(float t) {
  return t * t * t * t;
}
float quint(float t) {
  return t * t * t * t * t;
}
float sine(float t) {
  return 1 - std::cos(t * kPi / 2);
}
float expo(float t) {
  return t <= 0 ? 0 : std::exp2(10 * t - 10);
}
float circ(float t) {
  return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
float back(float t) {
  return (kBack + 1) * t * t * t - kBack * t * t;
}
// inOut halves the curve and its overshoot with it. The larger constant dips to about -0.2, so the
// halved curve still overshoots by about 0.1, as back does.
float backStrong(float t) {
  return (kBackInOut + 1) * t * t * t - kBackInOut * t * t;
}
float elastic(float t) {
  if (t <= 0 || t >= 1) return t;
  return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
}
float elasticInOut(float t) {
  if (t <= 0 || t >= 1) return t;
  constexpr float c = 2 * kPi / 4.5f;
  return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                  : std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
}
float bounce(float t) {
  return 1 - outBounce(1 - t);
}

struct Entry {
  std::string_view name;
  float (*fn)(float);
};

// Indexed by the numeric value of Ease, so the rows must keep the enum's order. A forgotten row
// still compiles and leaves a null function at the end.
constexpr std::array<Entry, kEaseCount> kEases{{
    {"Linear", linear},
    {"InQuad", quad},
    {"OutQuad", out<quad>},
    {"InOutQuad", inOut<quad>},
    {"InCubic", cubic},
    {"OutCubic", out<cubic>},
    {"InOutCubic", inOut<cubic>},
    {"InQuart", quart},
    {"OutQuart", out<quart>},
    {"InOutQuart", inOut<quart>},
    {"InQuint", quint},
    {"OutQuint", out<quint>},
    {"InOutQuint", inOut<quint>},
    {"InSine", sine},
    {"OutSine", out<sine>},
    {"InOutSine", inOut<sine>},
    {"InExpo", expo},
    {"OutExpo", out<expo>},
    {"InOutExpo", inOut<expo>},
    {"InCirc", circ},
    {"OutCirc", out<circ>},
    {"InOutCirc", inOut<circ>},
    {"InBack", back},
    {"OutBack", out<back>},
    {"InOutBack", inOut<backStrong>},
    {"InElastic", elastic},
    {"OutElastic", out<elastic>},
    {"InOutElastic", elasticInOut},
    {"InBounce", bounce},
    {"OutBounce", outBounce},
    {"InOutBounce", inOut<bounce>},
}};

}  // namespace

float evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (t == 0 || t == 1) return t;  // exact ends, whatever rounding the curve has
  return kEases[static_cast<size_t>(ease)].fn(t);
}

std::string_view easeName(Ease ease) {
  return kEases[static_cast<size_t>(ease)].name;
}

}  // namespace engine
