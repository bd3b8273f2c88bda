#pragma once

#include "engine/scene/Ref.h"
#include "game/modes/ModeManagerBase.h"
#include "game/modes/shuicai/ShuiCaiCtr.h"
#include "game/modes/shuicai/ShuiCaiTools.h"

namespace game {

// The watercolour dyeing mode of scene "paint_shuicai": model, colour drops on the water,
// stirring, the dip, then the shared decoration, pendant and handle-core steps.
class ShuiCaiPaint_Mgr : public ModeManagerBase {
 public:
  ShuiCaiPaint_Mgr();

  ShuiCaiTools* tools = nullptr;     // set by the scene builder with `scene`
  ShuiCaiCtr* shuicaiCtr = nullptr;  // the drops, on the scene's object

  void update() override;

  void WaterColorStart();
  void SelectColor(int id);
  void OK_selectColorPanel();
  void OK_JiaobanPanel();
  void OK_RansePanel();

 protected:
  void create() override;
  void onModelStaged(int index) override;
  void startMainSteps() override;
  void onDecorationConfirmed() override;

 private:
  void afterWayBack();

  enum class Step { model, drops, stirring, dyeing, after };
  Step step_ = Step::model;
  bool colourConfirmShown_ = false, stirConfirmShown_ = false;
};

}  // namespace game
