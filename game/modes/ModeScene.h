#pragma once

#include <functional>

#include "game/core/EventType.h"
#include "game/modes/LevelHandOver.h"

namespace game {

// The panels a craft scene shows, one per step of the shared shape.
enum class ModePanel { Model, Glue, Color, Dryer, Sticker, Pendant, HandleCore };

// What a mode manager asks of its scene: the stage of the blank model, the step bar, the panels
// and lists, the shared decoration and pendant steps, ads, reports and timed waits. The scene
// builder supplies the live form; tests supply a recording one.
class ModeScene {
 public:
  virtual ~ModeScene() = default;

  // Stage (the model and its stage controller).
  virtual int modelCount() const = 0;
  // Replaces the model on the stage by model `index` of the current kind; false when it is missing.
  virtual bool stageModel(int index) = 0;
  virtual void cameraIntro() = 0;
  virtual void modelIntro(std::function<void()> done) = 0;
  virtual void toPaintPos() = 0;
  virtual void presentation(std::function<void()> done) = 0;
  virtual void victorySpin(std::function<void()> done) = 0;
  virtual void setSlide(bool on) = 0;
  virtual void setBottomLight(bool on) = 0;
  virtual void showStars() = 0;
  // Core variant `index` on the staged handle, in that model's core textures.
  virtual void switchHandleCore(int index) = 0;
  virtual void startCleaning() = 0;
  virtual void beginWipe() = 0;

  // Step bar.
  virtual void applyPlayCount() = 0;
  virtual void firstOrderTrim() = 0;
  virtual void nextState() = 0;
  virtual int stepCount() const = 0;
  virtual void hideStepBar() = 0;

  // Panels, their "Button_ok" children and the pick lists (choices come back as events).
  virtual void showPanel(ModePanel panel, bool show) = 0;
  virtual void showConfirm(ModePanel panel, bool show) = 0;
  virtual void fillModelList(EventType reportOn) = 0;
  // The handle cores of model `model` of the current kind.
  virtual void fillHandleCoreList(int model) = 0;

  // Decoration (stickers, 3D stickers and marker on the model) and pendants.
  virtual void startDecoration() = 0;
  virtual void stopDecoration() = 0;
  // Hangs pendant `id` on the model at its height; false when the catalog has no such pendant.
  virtual bool hangPendant(int id) = 0;
  virtual void closePendantDrag() = 0;

  // Services.
  virtual void interstitial() = 0;
  virtual void reportStart() = 0;
  virtual void reportEnd(int caseId) = 0;
  virtual void banner() = 0;
  virtual void recommend(int state, bool clear) = 0;
  virtual void click() = 0;
  virtual void tutorialStar() = 0;
  virtual void after(float seconds, std::function<void()> action) = 0;
  // The finished piece leaves for the settlement.
  virtual void handOver(const LevelResult& result) = 0;
};

}  // namespace game
