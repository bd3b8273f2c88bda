#pragma once

#include <functional>
#include <glm/vec3.hpp>

namespace game {

// A liquid surface that sloshes when its container moves or turns and settles again; after the
// event Wobble it follows the device's sideways tilt instead.
class Wobble {
 public:
  // Sets a float property of the liquid material ("_WobbleX", "_WobbleZ").
  using SetFloat = std::function<void(const char*, float)>;

  explicit Wobble(SetFloat setFloat) : setFloat_(std::move(setFloat)) {}

  // One frame: the container's world position and rotation angles (degrees), the device's
  // acceleration x.
  void Update(float dt, const glm::vec3& position, const glm::vec3& rotation, float accelerationX);
  // Event Wobble: shaking for good.
  void OnWobbleEvent() { isShake = true; }
  // The next frame sees the container pushed by power along the world right axis.
  void CustomWave(float power);
  void ShakeWave(float shakePower);

  float MaxWobble = 0.03f;
  float WobbleSpeed = 1;
  float Recovery = 1;
  float wobbleAmountX = 0, wobbleAmountZ = 0;
  float wobbleAmountToAddX = 0, wobbleAmountToAddZ = 0;
  float pulse = 0;
  float time = 0.5f;
  bool isShake = false;
  float preResult = 0;
  glm::vec3 lastPos{0.0f}, velocity{0.0f}, lastRot{0.0f}, angularVelocity{0.0f};

 private:
  void set(const char* name, float v) {
    if (setFloat_) setFloat_(name, v);
  }
  SetFloat setFloat_;
  glm::vec3 position_{0.0f};
};

// Tilting the phone sloshes the liquid while the shaking step runs.
class MobileWeight {
 public:
  explicit MobileWeight(Wobble* wobble) : wobble(wobble) {}
  void Update(float accelerationX) {
    if (isShakingStep && wobble) wobble->CustomWave(accelerationX * 10);
  }
  Wobble* wobble;
  bool isShakingStep = false;
};

}  // namespace game
