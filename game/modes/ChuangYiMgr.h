#pragma once

#include <vector>

#include "engine/scene/Ref.h"
#include "game/modes/ModeManagerBase.h"
#include "game/modes/SprayDesignTools.h"

namespace game {

// The spray design mode of scene "paint": model, glue, spray, dryer, then the shared decoration,
// pendant and handle-core steps.
class ChuangYiMgr : public ModeManagerBase {
 public:
  static constexpr float kDefaultGlueTarget = game::kDefaultGlueTarget;

  ChuangYiMgr();
  static ChuangYiMgr* Instance() { return instance_.get(); }

  SprayDesignTools* tools = nullptr;    // set by the scene builder with `scene`
  std::vector<float> list_fillPercent;  // content: glue target per model, in percent (0..100)
  float tatget_fillPercent = kDefaultGlueTarget;
  int curGlueId = 0;
  int curDryerId = 0;

  void awake() override;
  void update() override;
  void onDestroy() override;

  void StartGlue();
  void HideJiaoShuiCase();
  void OK_JiaoShuiPanel();
  void SelectColor(int id);
  void SetBrushSize(float value);
  void OK_PaintPanel();
  void OK_ChuifengjiPanel();
  void GetGlueId(int id);
  void GetDryerId(int id);

 protected:
  void create() override;
  void readModels() override;
  void onModelStaged(int index) override;
  void startMainSteps() override;
  void onFirstOrder() override;
  void onDecorationStart() override;

 private:
  int checkedTool(int id, int count, const char* what) const;

  SprayDesignTools::SprayMode sprayMode_ = SprayDesignTools::SprayMode::stop;
  bool colourConfirmShown_ = false;
  inline static engine::Ref<ChuangYiMgr> instance_;
};

}  // namespace game
