#pragma once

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
  // The sheets and masks take the staged model's mesh.
  virtual void fitStencilSet(SidePlane& set) = 0;
};

}  // namespace game
