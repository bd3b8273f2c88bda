#pragma once

#include <optional>

#include "engine/image/Image.h"

namespace engine {

class CameraComponent;
class World;

// What a camera sees of the world's mesh renderers, drawn on the CPU, for runs without a GPU (a
// headless run reads a camera back all the same). Each pixel is the material's base colour times
// its base map, with the paint surface laid over it by its alpha, lit by the scene's light like
// the lit shader; transparent materials blend over the opaque ones. No particles, no interface,
// and triangles reaching behind the camera are left out.
std::optional<Image> softwareCapture(World& world, const CameraComponent& camera, int width,
                                     int height);

}  // namespace engine
