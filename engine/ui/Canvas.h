#pragma once

#include <glm/glm.hpp>

#include "engine/render/SceneRendering.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// How many screen pixels one canvas unit takes for a window size. With ScaleWithScreenSize the
// factor blends the width ratio and the height ratio to the reference resolution on a log scale:
// match 0 follows the width, 1 the height.
struct CanvasScaler {
  ScaleMode mode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  glm::vec2 referenceResolution{800.0f, 600.0f};
  float matchWidthOrHeight = 0.0f;

  float factor(glm::vec2 screen) const;
};

// The root of an interface tree; needs a RectTransform on the same object. A screen-space canvas
// covers the screen (its rectangle is the screen size in canvas units, its own anchors are not
// used). A world-space canvas is a rectangle of sizeDelta in its object's local XY plane; its
// corners are projected with the camera (worldCamera, else the main camera) and it is drawn as
// flat screen quads fitted between the projected bottom-left and top-right corners, so it follows
// the canvas's position and size on screen but is not drawn tilted or in perspective; behind the
// camera, or seen from its back, it is not drawn.
// Canvases draw in ascending sortingOrder (the latest made last among equals); a canvas inside
// another one is an ordinary element of the outer one.
class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  CanvasScaler scaler;
  Ref<CameraComponent> worldCamera;

  void awake() override;
  // The screen placement of the canvas's own rectangle.
  UiFrame rootFrame() const;
  // True when no ancestor holds a canvas.
  bool isRoot() const;
  float scaleFactor() const;
};

// Clips the drawing and hit testing of its descendants to its own rectangle. Quads that are cut
// show the part inside; a radial-filled or nine-sliced picture and a text are drawn whole when any
// of them is inside.
class RectMask : public Component {};

}  // namespace engine
