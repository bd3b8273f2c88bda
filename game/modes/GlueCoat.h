#pragma once

#include <vector>

namespace game {

class ModeScene;

// The glue bottle's coat as the glue step measures it, shared by the modes with a glue step.
class GlueCoatTools {
 public:
  virtual ~GlueCoatTools() = default;
  virtual void setGlueCanDraw(bool on) = 0;
  virtual float gluePercent() const = 0;  // of the case, 0..100
  virtual void fillAllGlue() = 0;
  // Glue layer hidden, its sound off (and what the mode shows of the case without it).
  virtual void hideGlue() = 0;
  virtual void setGlueProgress(float fraction) = 0;
};

inline constexpr float kDefaultGlueTarget = 40.0f;

// One target per model, the first repeated for models the content leaves out.
void fitGlueTargets(std::vector<float>& targets, int models, const char* who);
// Model `model`'s target, or the default when it is outside 0..100 (logged).
float glueTarget(const std::vector<float>& targets, int model, const char* who);
// Shows the coat against `target` on the step's bar; once it is reached the bottle stops, the
// coat is filled and hidden and the step's confirm shows. True then.
bool measureGlue(GlueCoatTools& tools, ModeScene& scene, float target);

}  // namespace game
