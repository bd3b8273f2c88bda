#pragma once

#include <optional>
#include <string>

#include "engine/image/Image.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// On the main camera at the end of a level: frames the finished piece and saves the album photo.
class PhotoCamera : public engine::Component {
 public:
  static constexpr int kWidth = 800, kHeight = 1000;
  static constexpr float kFieldOfView = 35.0f;

  // Editor; none: a camera of its own, a child of this one, that draws nothing to the screen.
  engine::Ref<engine::CameraComponent> cropCamera;

  void start() override;
  // Makes the crop camera when the content gave none, and frames the piece by model kind.
  void frame();
  // Reads the crop camera's view back and saves it as the next album photo; returns its name,
  // or nothing (logged) when there was nothing to photograph.
  std::optional<std::string> StartPhoto(const engine::GameObject* piece);

  // The picture StartPhoto saves: the camera's view, or without a renderer (a headless run) the
  // picture on the piece's surface.
  std::optional<engine::Image> takePicture(const engine::GameObject* piece) const;
};

}  // namespace game
