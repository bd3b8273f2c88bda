/*
 * Takes the end-of-level picture and passes it to PhotoController for the album. StartPhoto sets
 * up the crop camera through frame, gets a picture from takePicture and saves it. If the scene
 * cannot be captured, the texture on the piece itself is used.
 */
#include "game/paint/PhotoCamera.h"

#include "engine/platform/Log.h"
#include "engine/render/SceneCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/GameController.h"
#include "game/paint/PhotoController.h"

namespace game {
namespace {

// The picture the piece shows first, in hierarchy order: its paint surface, else its base map.
const engine::Image* surfaceOf(const engine::GameObject& piece) {
  // The property loop is outermost, so a paint surface on any renderer wins over a base map on an
  // earlier one. Within a renderer, its own properties come before its material's.
  const auto renderers = piece.GetComponentsInChildren<engine::MeshRenderer>();
  for (const char* property : {engine::kPaintSurface, engine::kBaseMap})
    for (const engine::MeshRenderer* r : renderers)
      for (const engine::PropertySet* set : {&r->properties, &r->material.properties})
        if (auto slot = set->texture(property); slot && slot->image) return slot->image;
  return nullptr;
}

}  // namespace

void PhotoCamera::start() {
  frame();
}

void PhotoCamera::frame() {
  if (!cropCamera) {
    engine::GameObject* crop = world().CreateGameObject("cropCamera");
    // As a child, the crop camera follows this one.
    crop->transform().SetParent(&transform(), false);
    auto* camera = crop->AddComponent<engine::CameraComponent>();
    if (const auto* own = GetComponent<engine::CameraComponent>()) {
      camera->background = own->background;
      camera->cullingMask = own->cullingMask;
      camera->nearPlane = own->nearPlane;
      camera->farPlane = own->farPlane;
    }
    camera->setEnabled(false);  // only read back, never drawn to the screen
    cropCamera = camera;
  }
  // Framing by model kind: flat cases sit a little higher in the picture; handles as they are.
  const int32_t kind = GameController::Instance()->ModeIndex;
  if (kind == 0 || kind == 1)
    cropCamera->transform().setLocalPosition({0.0f, kind == 1 ? 0.06f : 0.05f, 0.0f});
  cropCamera->fieldOfView = kFieldOfView;
}

std::optional<engine::Image> PhotoCamera::takePicture(const engine::GameObject* piece) const {
  if (const auto& capture = engine::sceneCapture(); capture && cropCamera)
    if (auto picture = capture(world(), *cropCamera, kWidth, kHeight)) return picture;
  // Returned as a copy at the surface's own size, not kWidth x kHeight.
  if (const engine::Image* surface = piece ? surfaceOf(*piece) : nullptr) return *surface;
  return std::nullopt;
}

std::optional<std::string> PhotoCamera::StartPhoto(const engine::GameObject* piece) {
  // Repeated here because ModeIndex may have changed since start, and the camera may not exist
  // yet.
  frame();
  std::optional<engine::Image> picture = takePicture(piece);
  // Stopped before SavePhoto, which would use up a photo number and list an album entry even for
  // an empty picture.
  if (!picture || picture->empty()) {
    engine::logError("PhotoCamera: nothing to photograph; the level ends without a photo");
    return std::nullopt;
  }
  return PhotoController::Instance()->SavePhoto(std::move(*picture));
}

}  // namespace game
