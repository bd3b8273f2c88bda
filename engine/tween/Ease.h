#pragma once

#include <string_view>

namespace engine {

// The usual easing curves. Every curve maps 0 to 0 and 1 to 1; Back and Elastic overshoot between.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// One default for the whole game: tweens that name no ease use it.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// t is the normalised time; values outside 0..1 are clamped.
float evaluate(Ease ease, float t);
std::string_view easeName(Ease ease);

}  // namespace engine
