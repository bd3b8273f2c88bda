/*
 * Turns the container's motion into two decaying sine waves written to the liquid material. Each
 * frame first shows and damps the stored amounts, then adds the new motion, which is therefore
 * seen from the next frame on. Once isShake is set, only ShakeWave drives the material.
 */
#include "game/paint/Wobble.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

void Wobble::Update(float dt, const glm::vec3& position, const glm::vec3& rotation,
                    float accelerationX) {
  position_ = position;
  if (isShake) {
    ShakeWave(accelerationX);
    return;
  }
  time += dt;
  // Clamped to 1 so that a long frame brings the amounts to zero and not past it.
  float settle = std::clamp(dt * Recovery, 0.0f, 1.0f);
  wobbleAmountToAddX += (0 - wobbleAmountToAddX) * settle;
  wobbleAmountToAddZ += (0 - wobbleAmountToAddZ) * settle;
  pulse = 2 * std::numbers::pi_v<float> * WobbleSpeed;
  wobbleAmountX = wobbleAmountToAddX * std::sin(pulse * time);
  wobbleAmountZ = wobbleAmountToAddZ * std::sin(pulse * time);
  set("_WobbleX", wobbleAmountX);
  set("_WobbleZ", wobbleAmountZ);
  // A frame without time (a paused game) has no velocity; dividing by it would leave the liquid
  // stuck on a non-number.
  if (dt > 0) {
    velocity = (lastPos - position) / dt;
    angularVelocity = rotation - lastRot;
    wobbleAmountToAddX +=
        std::clamp((velocity.x + angularVelocity.z * 0.2f) * MaxWobble, -MaxWobble, MaxWobble);
    wobbleAmountToAddZ +=
        std::clamp((velocity.z + angularVelocity.x * 0.2f) * MaxWobble, -MaxWobble, MaxWobble);
  }
  lastPos = position;
  lastRot = rotation;
}

void Wobble::CustomWave(float power) {
  lastPos = position_ + glm::vec3(power, 0, 0);
}

// The seventh power keeps the sign and flattens small tilts: 0.5 gives about 0.008, while anything
// above about 0.977 snaps to 1.
void Wobble::ShakeWave(float shakePower) {
  float p = std::pow(shakePower, 7.0f);
  if (p == preResult) return;
  if (p > 0.85f) p = 1;
  preResult = p;
  set("_WobbleX", p * -10);
}

}  // namespace game
