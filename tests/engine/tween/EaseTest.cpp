/*
 * Checks the easing curves, which map a progress from 0 to 1 to an eased value. One test compares
 * single points with known values, another walks the whole enum for end points, clamping and
 * distinct names, and the last pins the default.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace engine {
namespace {

struct EasePoint {
  Ease ease;
  float t;
  // May lie outside 0 to 1, since the result is not clamped between the ends: InBack gives about
  // -0.088 at 0.5 and OutBack 1.088.
  float expected;
};

TEST(Ease, KnownPoints) {
  // InOut curves are symmetric and pass through 0.5 at the middle, so they are sampled at 0.25 or
  // 0.75, where their shape shows.
  const EasePoint points[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.75f, 0.96875f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.1339746f},
      {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InOutCirc, 0.25f, 0.0669873f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.25f, 0.0119694f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.9f, 0.988125f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const auto& p : points) {
    EXPECT_NEAR(evaluate(p.ease, p.t), p.expected, 1e-5f) << easeName(p.ease) << " at " << p.t;
  }
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClamps) {
  std::set<std::string> names;
  // The cast relies on the enum running from 0 to kEaseCount - 1 without gaps.
  for (int i = 0; i < kEaseCount; ++i) {
    Ease e = static_cast<Ease>(i);
    // Exact equality is meant: the usual exponential curve 2^(10t - 10) is still about 0.001 at 0,
    // so a near match would not do.
    EXPECT_EQ(evaluate(e, 0.0f), 0.0f) << easeName(e);
    EXPECT_EQ(evaluate(e, 1.0f), 1.0f) << easeName(e);
    EXPECT_EQ(evaluate(e, -2.0f), 0.0f) << easeName(e);
    EXPECT_EQ(evaluate(e, 3.0f), 1.0f) << easeName(e);
    names.insert(std::string(easeName(e)));
  }
  // A set drops duplicates, so the sizes match when no two curves share a name.
  EXPECT_EQ(names.size(), static_cast<size_t>(kEaseCount));
}

TEST(Ease, DefaultIsQuadraticEaseOut) {
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace engine
