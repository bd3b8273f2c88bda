#pragma once

#include "engine/scene/Ref.h"
#include "game/modes/ModeManagerBase.h"
#include "game/modes/moban/MobanTools.h"

namespace game {

// The pattern colouring mode of scene "paint_moban": the model, a random stencil set sprayed
// sheet by sheet, then the shared decoration, pendant and handle-core steps.
class moban_Paint_Mgr : public ModeManagerBase {
 public:
  moban_Paint_Mgr();
  static moban_Paint_Mgr* Instance() { return instance_.get(); }

  MobanTools* tools = nullptr;  // set by the scene builder with `scene`
  engine::Ref<SidePlane> cur_mobanItem;
  const char* gameModelPath = "moban";
  bool isRun = true;

  void awake() override;
  void onDestroy() override;

  void Paint();
  void CreateTemplate();
  void SelectColor(int id);
  void PaintButton();
  void OK_PaintPanel();

 protected:
  void create() override;
  void startMainSteps() override { Paint(); }
  void onDecorationStart() override;

 private:
  inline static engine::Ref<moban_Paint_Mgr> instance_;
};

}  // namespace game
