#pragma once

#include <functional>
#include <optional>

#include "engine/image/Image.h"

namespace engine {

class CameraComponent;
class World;

// What a camera sees, read back into a picture of the given size. The window runner installs the
// renderer's; a headless run has none, and callers choose their own stand-in picture.
using SceneCaptureFn =
    std::function<std::optional<Image>(World&, const CameraComponent&, int width, int height)>;

// The installed capture; empty without a renderer.
const SceneCaptureFn& sceneCapture();

// Installs a capture for as long as it lives; the previous one comes back afterwards.
class ScopedSceneCapture {
 public:
  explicit ScopedSceneCapture(SceneCaptureFn capture);
  ~ScopedSceneCapture();
  ScopedSceneCapture(const ScopedSceneCapture&) = delete;
  ScopedSceneCapture& operator=(const ScopedSceneCapture&) = delete;

 private:
  SceneCaptureFn previous_;
};

}  // namespace engine
