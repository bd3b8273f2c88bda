#pragma once

#include <functional>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/content/ReadInfo.h"

namespace game {

class Deformation_Custom;

// What the acrylic mode asks of its scene beyond the shared shape: the acrylic colours, the
// film on the model with its blob, the paint pot with its pen, and the spreading panel.
class AcrylicTools {
 public:
  virtual ~AcrylicTools() = default;

  // The catalog's acrylic colours; none when the catalog is not loaded.
  virtual const PaintColorMap* acrylicColors() const = 0;
  virtual void fillAcrylicList() = 0;  // picks report on SelectColor
  virtual void showModelPlane() = 0;
  virtual void showCore(bool show) = 0;

  // The model's acrylic film: its shader colours ("TColor", "DColor", "NoiseColor"), its blob,
  // shown or hidden, and switched off before the hand-over.
  virtual void setFilmColors(const glm::vec4& tColor, const glm::vec4& dColor,
                             const glm::vec4& noise) = 0;
  virtual Deformation_Custom* blob() const = 0;
  virtual void showFilm(bool show) = 0;
  virtual void turnOffFilm() = 0;

  // A paint pot of the colour with its pen; the pen is carried to `target` (raised for handles)
  // and `arrived` runs when it is there. Any pot and pen already out are removed first.
  virtual void createPen(int colorId, const glm::vec4& tip, const glm::vec3& target, bool handle,
                         std::function<void()> arrived) = 0;
  virtual void penFollowsFinger(bool on) = 0;
  virtual void destroyPen() = 0;

  // The spreading panel, its "Button_ok" and its progress bar (width in pixels).
  virtual void showSpreadPanel(bool show) = 0;
  virtual void showSpreadConfirm(bool show) = 0;
  virtual void setSpreadBar(float width) = 0;

  virtual void tutorialCircle() = 0;
  virtual void vibrate(int milliseconds) = 0;
  virtual void recommendUsed(int id) = 0;
  // The stickers and pendants sit on the film: stickers hide the marker object.
  virtual void decorateOnShell() = 0;
};

}  // namespace game
