/*
 * Sets the world's time scale from the measured frame time; a frame of 1/30 second gives 0.5.
 */
#include "assets/scenes/DevClock.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace assets {

void paceAtSixtyFrames(engine::World& world) {
  constexpr float kPacedFrame = 1.0f / 60.0f;
  const float real = world.time().unscaledDeltaTime;
  // A zero frame time keeps the previous scale. The clamp means pacing is exact only for real
  // frames between 1/1200 and 1/6 second.
  if (real > 0) world.setTimeScale(std::clamp(kPacedFrame / real, 0.1f, 20.0f));
}

}  // namespace assets
