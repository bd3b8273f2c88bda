#pragma once

#include <glm/vec3.hpp>

#include "game/modes/GlueCoat.h"
#include "game/paint/PaintSurface.h"

namespace game {

class glass;
class SyringeAni;

// The liquid scene's parts beyond the shared shape: the case material, the glue bottle and its
// painter, the insert designs and the syringe. The scene builder supplies the live form.
class YetiTools : public GlueCoatTools {
 public:
  virtual ~YetiTools() = default;

  // The model's own copy of the case material: "_BaseColor" "#C3C2C2", "_Metallic" 0.5.
  virtual void applyCaseMaterial() = 0;
  virtual void showGlueLayer(bool show) = 0;
  // hideGlue also shows the core unless a handle.
  virtual void showModelPlane() = 0;

  virtual int glueBottleCount() const = 0;
  virtual void createGlueBottle(int id) = 0;
  virtual void showGlueBottle() = 0;
  virtual void destroyGlueBottle() = 0;

  virtual int glassCount() const = 0;
  // Design k laid on the model at `localPosition`; its insert, or nothing when it is missing.
  virtual glass* createGlass(int k, glm::vec3 localPosition) = 0;
  virtual int randomDesign(int count) = 0;
  virtual void fillSyringeList() = 0;
  // The syringe at `position`, made the first time; its animation, coloured.
  virtual SyringeAni* placeSyringe(glm::vec3 position, const Rgba& colour) = 0;
  virtual void hideSyringe() = 0;
  // The tapping hint over the middle of the screen, for a first play.
  virtual void clickHint() = 0;
  // The insert's frame: pointer held, released this frame, over the interface.
  virtual void pointer(bool& held, bool& released, bool& overUI) const = 0;
};

}  // namespace game
