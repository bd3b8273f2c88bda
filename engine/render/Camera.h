#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

namespace engine {

class RenderTarget;

enum class Projection { Perspective, Orthographic };

// A viewer: looks down its local -Z with +Y up, from a pose in the world.
struct Camera {
  Projection projection = Projection::Perspective;
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearPlane = 0.1f;
  float farPlane = 1000.0f;
  float orthographicSize = 5.0f;  // half the visible height
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool clearColor = true;
  bool clearDepth = true;
  glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
  // Part of the target drawn into, in 0..1 of its size, origin at the bottom left.
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
  // Null draws into the window.
  RenderTarget* target = nullptr;

  // Set by viewers whose world has another handedness than the pose's -Z convention.
  std::optional<glm::mat4> viewMatrix;
  glm::mat4 view() const;
  glm::mat4 projectionMatrix(float aspect) const;
  glm::vec3 forward() const { return rotation * glm::vec3(0, 0, -1); }
};

// The scene's one directional light.
struct DirectionalLight {
  glm::vec3 direction{0.0f, -1.0f, -1.0f};  // where the light travels
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  glm::vec3 ambient{0.2f};

  // Light from Euler angles in degrees (pitch about X, then yaw about Y), pointing along -Z at 0.
  static DirectionalLight fromAngles(float pitchDeg, float yawDeg);
};

}  // namespace engine
