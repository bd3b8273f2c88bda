#pragma once

#include <functional>

namespace game {

// The watercolour scene's parts beyond the shared shape: the case material, the cup, the dropper
// pen and the stirring stick, the basin's simulation, the dye moves of the stage and the two
// panels of stirring and dyeing. The scene builder supplies the live form; tests a recording one.
class ShuiCaiTools {
 public:
  virtual ~ShuiCaiTools() = default;

  // The case material ("_BaseColor" from hex) put on the model; its "_BaseMap" cleared.
  virtual void setCaseColour(const char* hex) = 0;
  virtual void clearCaseMap() = 0;
  // The dyed look: "#FFFFFF", the water surface as "_BaseMap", the model's tiling and offset.
  virtual void dyeCase() = 0;
  virtual void showModelPlane() = 0;
  virtual void showCore(bool show) = 0;

  virtual void fillWaterColorList() = 0;
  virtual void rotateCamToCup() = 0;
  virtual void createPen() = 0;
  // The pen shows watercolour `id`'s picture.
  virtual void penColour(int id) = 0;
  virtual void swapPenForStick() = 0;
  virtual void destroyPenAndStick() = 0;

  // The simulation restarts from the water surface and writes back into it while on.
  virtual void startStirring() = 0;
  virtual void stopStirring() = 0;
  virtual bool hasStirred() const = 0;

  virtual float toShuiCaiUpTime() const = 0;
  virtual float ranseTime() const = 0;
  virtual void caseToCupUp() = 0;
  virtual void dip() = 0;
  virtual void cupAway() = 0;
  virtual void wayBack(std::function<void()> done) = 0;
  // The sticker manager takes the model and the marker painter is switched on.
  virtual void prepareDecoration() = 0;

  enum class Panel { Stir, Dye };
  virtual void showPanel(Panel panel, bool show) = 0;
  virtual void showConfirm(Panel panel, bool show) = 0;
  virtual void tutorialCircle() = 0;
};

}  // namespace game
