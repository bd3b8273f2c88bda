#pragma once

#include <glm/vec4.hpp>

#include "engine/scene/Ref.h"
#include "game/modes/ModeManagerBase.h"
#include "game/modes/bingxi/AcrylicTools.h"

namespace game {

// The acrylic creation mode of scene "paint_BingXi": model, an acrylic colour with its pot and
// pen, the blob spread over the case, then the shared decoration, pendant and handle-core steps.
class BingXiPaintMgr : public ModeManagerBase {
 public:
  static constexpr float kSpreadSpring = 10.0f;  // the blob settles once the step is done

  BingXiPaintMgr();
  static BingXiPaintMgr* Instance() { return instance_.get(); }

  AcrylicTools* tools = nullptr;  // set by the scene builder with `scene`
  float maxWidth_bingxifill = 710.0f;
  float target_fillPercent = 0.75f;

  void awake() override;
  void update() override;
  void onDestroy() override;

  void ShowPropylene();
  void SelectBingXiColor(int id);
  void OK_bingxiPanel();

  // "NoiseColor" for a colour whose target is the given one (high-range values, not 0..1).
  static glm::vec4 noiseFor(const glm::vec4& targetColor);

 protected:
  void create() override;
  void startMainSteps() override;
  void onDecorationStart() override;
  void beforeHandOver() override;

 private:
  void CreatePen(int id, const PaintColor& color);
  void spreadDone();

  bool spreading_ = false;
  int penCall_ = 0;  // the latest pen brought in; an older arrival is ignored
  inline static engine::Ref<BingXiPaintMgr> instance_;
};

}  // namespace game
