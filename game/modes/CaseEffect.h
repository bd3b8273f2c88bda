#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/paint/PaintSurface.h"

namespace game {

// On the model: the special-colour effect while such a colour is on the case, and the light disc
// under the model during the victory spin.
class CaseEffect : public engine::Component {
 public:
  std::string caseEffect;   // content: template path of the effect (with a ParticleCase)
  std::string bottomLight;  // content: template path of the light disc (with a BottomLight)
  engine::Ref<engine::GameObject> curBottomLight;
  engine::Ref<engine::GameObject> curCaseEffect;

  void IsShowCaseEffect(bool show);
  void SetBottomLight(bool on);

  void start() override;
  void onDestroy() override;

 private:
  void OnCreateCaseEffect(Rgba color);
  void OnDestroyCaseEffect();
  bool listening_ = false;
};

}  // namespace game
