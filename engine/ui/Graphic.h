#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/image/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class SceneRenderer;
class World;

// What one frame of the interface draws, in the renderer's top-left pixel coordinates.
using UiDrawCommand = std::variant<ScreenQuad, TextDraw>;
using TextMeasure = std::function<TextSize(std::string_view text, float size)>;

struct UiDrawContext {
  float screenHeight = 0.0f;  // for the flip from bottom-left screen points
  TextMeasure measure;        // none: texts measure as zero
  std::vector<UiDrawCommand> commands;

  // A rectangle in bottom-left screen pixels as a top-left quad.
  ScreenQuad quad(const UiRect& screen, glm::vec4 color) const;
};

// Something drawn in an element's rectangle. Elements under a point are the raycast targets whose
// rectangle holds it (see EventSystem).
class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  void awake() override;
  RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
  // Appends what this graphic draws for its element placed at `frame`.
  virtual void populate(const UiFrame& frame, UiDrawContext& out) const = 0;
};

enum class ImageType { Simple, Sliced, Filled };

// A picture (or a plain colour without one) tinted by colour. Filled images show the part
// fillAmount of a full turn from fillOrigin; sliced ones keep `border` picture pixels (left, top,
// right, bottom) unstretched. preserveAspect fits the picture inside the rectangle, centred.
class UiImage : public Graphic {
 public:
  Sprite sprite;
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  float fillAmount = 1.0f;
  FillOrigin fillOrigin = FillOrigin::Bottom;
  bool fillClockwise = true;
  glm::vec4 border{0.0f};
  Sampling sampling;

  void populate(const UiFrame& frame, UiDrawContext& out) const override;
  // The part of the texture shown, as the renderer's uvRect (origin at the bottom left).
  glm::vec4 uvRect() const;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Text laid out in the element's rectangle; fontSize is in canvas units (pixels at scale 1).
// The renderer's font has a fallback for Chinese characters.
class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 14.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;

  void populate(const UiFrame& frame, UiDrawContext& out) const override;
};

// One graphic of the interface, in drawing order, with where it lands and the clip of the masks
// above it.
struct UiElement {
  Graphic* graphic = nullptr;
  const Canvas* canvas = nullptr;
  UiFrame frame;
  std::optional<UiRect> clip;  // bottom-left screen pixels

  bool hit(glm::vec2 screenPoint) const;
};

// Every enabled graphic of active objects under root canvases: canvases by sorting order, then
// hierarchy order, so later elements draw over earlier ones (children over parents).
std::vector<UiElement> collectInterface(World& world);
// Lays out the groups and fills the draw commands of the whole interface.
UiDrawContext buildInterface(World& world, TextMeasure measure, float screenHeight);
// Draws the interface through the renderer; the interface overlay pass is this function.
void drawInterface(Renderer& renderer, World& world);
void addInterfaceOverlay(SceneRenderer& sceneRenderer);

}  // namespace engine
