#pragma once

#include <cstdint>

namespace engine {

// The clock of one World, advanced by World::step. "Scaled" values follow timeScale; the
// unscaled and realtime values follow the real frame times fed to step (a virtual clock in
// headless runs). During fixedUpdate, deltaTime reads fixedDeltaTime.
struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;

  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = kFixedDeltaTime;
  float timeScale = 1.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  double realtimeSinceStartup = 0.0;
  int64_t frameCount = 0;
};

}  // namespace engine
