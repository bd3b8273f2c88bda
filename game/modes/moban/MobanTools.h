#pragma once

#include <glm/vec3.hpp>

namespace game {

class SidePlane;
class SprayPaintTemplate;

// What the pattern colouring mode asks of its scene beyond the shared shape: the stencil spray
// with its can and progress bar, the stencil sets of the model kind and the colour list.
class MobanTools {
 public:
  virtual ~MobanTools() = default;

  virtual SprayPaintTemplate* spray() = 0;
  virtual void showCan(bool show) = 0;
  virtual void destroyCan() = 0;
  virtual void setProgress(float fraction) = 0;
  virtual void fillColorList() = 0;
  virtual void showModelPlane() = 0;
  virtual void showRecommendButtons(bool show) = 0;
  // The first stencil set of the model kind, made a child of the staged model; none when the
  // content has none.
  virtual SidePlane* createStencilSet() = 0;
  // Puts the set at `position` under the model; `onModel`: at the staged part's position and
  // scale, its sheets and masks taking the part's mesh.
  virtual void placeStencilSet(SidePlane& set, glm::vec3 position, bool onModel) = 0;
  // The template films of the set over the case, one per sheet, for the finger painter.
  virtual void layFilms(SidePlane& set) = 0;
};

}  // namespace game
