#pragma once

#include "game/modes/GlueCoat.h"

namespace game {

// What the spray design mode asks of its scene beyond the shared shape: the case material and
// camera views, the glue bottle with its painter, the spray can with its painter, and the dryer.
class SprayDesignTools : public GlueCoatTools {
 public:
  enum class SprayMode { stop, paint, drying };
  virtual ~SprayDesignTools() = default;

  // Model and camera.
  virtual void applyCaseMaterial() = 0;
  virtual void showGlueLayer(bool show) = 0;
  virtual void showModelPlane() = 0;
  virtual void showCore(bool show) = 0;
  virtual void orthographicTopView(bool on) = 0;
  virtual void setBrushProperty(float value) = 0;

  // Glue bottle (indexed by shop id) and its painter; hideGlue gives the glossy finish.
  virtual int glueBottleCount() const = 0;
  virtual bool hasGlueBottle() const = 0;
  // Replaces the bottle by bottle `id`, shown at once or hidden until the glue step.
  virtual void createGlueBottle(int id, bool shown) = 0;
  virtual void glueInit() = 0;
  virtual void showGlueBottle() = 0;
  virtual void destroyGlueBottle() = 0;
  virtual bool glueCanDraw() const = 0;
  virtual void startGlueCircle() = 0;

  // Spray can and its painter.
  virtual void fillColorList() = 0;
  virtual void showSprayCan() = 0;
  virtual void bindUndo() = 0;
  virtual void setSprayMode(SprayMode mode) = 0;
  virtual void setSprayColor(int id) = 0;
  virtual int sprayStrokes() const = 0;
  virtual void saveSpray() = 0;
  virtual void destroySprayCan() = 0;

  // Dryer (indexed by shop id).
  virtual int dryerCount() const = 0;
  virtual void createDryer(int id) = 0;
  virtual void hideDryer() = 0;
};

}  // namespace game
