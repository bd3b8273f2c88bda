/*
 * Turns a camera's pose and lens settings into view and projection matrices, and a light's pitch
 * and yaw into a direction.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 Camera::view() const {
  if (viewMatrix) return *viewMatrix;
  glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  if (projection == Projection::Orthographic) {
    // With size 5 and aspect 2 the box spans -10..10 across and -5..5 up.
    float h = orthographicSize, w = orthographicSize * aspect;
    return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
}

DirectionalLight DirectionalLight::fromAngles(float pitchDeg, float yawDeg) {
  // Pitch applies before yaw, so pitch -90 points straight down at any yaw.
  glm::quat q = glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0)) *
                glm::angleAxis(glm::radians(pitchDeg), glm::vec3(1, 0, 0));
  DirectionalLight light;
  light.direction = q * glm::vec3(0, 0, -1);
  return light;
}

}  // namespace engine
