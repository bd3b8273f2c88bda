/*
 * Prepares the glue targets of the models and checks a growing coat against one of them, ending
 * the glue step when it is reached.
 */
#include "game/modes/GlueCoat.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "game/modes/ModeScene.h"

namespace game {

void fitGlueTargets(std::vector<float>& targets, int models, const char* who) {
  if (targets.empty()) {
    engine::logWarn("{}: no glue targets in the content; {} for every model", who,
                    kDefaultGlueTarget);
    targets.push_back(kDefaultGlueTarget);
  }
  // Grows the list but never shortens it: {50, 60} for 4 models becomes {50, 60, 50, 50}.
  targets.resize(std::max<size_t>(targets.size(), std::max(models, 0)), targets.front());
}

float glueTarget(const std::vector<float>& targets, int model, const char* who) {
  const float target =
      model >= 0 && model < static_cast<int>(targets.size()) ? targets[model] : kDefaultGlueTarget;
  if (target > 0 && target <= 100) return target;
  engine::logWarn("{}: glue target {} of model {} is outside 0..100; {} is used", who, target,
                  model, kDefaultGlueTarget);
  return kDefaultGlueTarget;
}

bool measureGlue(GlueCoatTools& tools, ModeScene& scene, float target) {
  const float percent = tools.gluePercent();
  // 20 percent against a target of 40 fills half the bar. The target must be above 0, which
  // glueTarget sees to.
  tools.setGlueProgress(std::clamp(percent / target, 0.0f, 1.0f));
  if (percent < target) return false;
  tools.setGlueCanDraw(false);
  tools.fillAllGlue();
  scene.showConfirm(ModePanel::Glue, true);
  tools.hideGlue();
  scene.showStars();
  return true;
}

}  // namespace game
