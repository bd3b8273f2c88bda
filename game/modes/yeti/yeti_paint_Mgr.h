#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "game/content/ReadInfo.h"
#include "game/modes/ModeManagerBase.h"
#include "game/modes/yeti/YetiTools.h"
#include "game/modes/yeti/glass.h"

namespace game {

// Where design `design` of the inserts sits on model `model` of `kind`, from the design's own x.
glm::vec3 glassPlacement(ModelKind kind, int model, int design, float designX);

// The liquid colouring mode of scene "paint_yeti": model, glue, then an insert whose compartments
// are filled with syringe liquids; no decoration, pendant or handle-core step.
class yeti_paint_Mgr : public ModeManagerBase {
 public:
  static constexpr float kDefaultGlueTarget = game::kDefaultGlueTarget;

  yeti_paint_Mgr();

  YetiTools* tools = nullptr;  // set by the scene builder with `scene`
  const PaintColorMap* SyringeColorDic = nullptr;
  std::vector<float> list_fillPercent;  // content: glue target per model, in percent
  float tatget_fillPercent = kDefaultGlueTarget;
  std::vector<float> glassX;  // content: each design's own local x
  int curGlueId = 0;
  Rgba syringeColor{1.0f};
  int curId = 0;
  bool isFill = false;
  int curPhoneCaseId = 0;
  glass* glass_ctr = nullptr;

  void update() override;

  void StartGlue();
  void OK_JiaoShuiPanel();
  void CreateGlass();
  void CreateSyringe(glm::vec3 position);
  void SelectColor(int id);
  void OK_PaintPanel();
  void GetGlueId(int id);

 protected:
  void create() override;
  void readModels() override;
  void onModelStaged(int index) override;
  void startMainSteps() override;
  void beforeHandOver() override;

 private:
  const PaintColor* liquid(int id) const;
  bool glueOn_ = false;
  bool insertShown_ = false;
  bool syringePlaced_ = false;
};

}  // namespace game
