#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/EventSystem.h"

namespace game {

// An attention pulse: a scale going forth and back for ever, or (with a pause) a two-second
// shake followed by the pause. A click on the element ends it for good; the pointer over it
// pauses it, and leaving resumes it a second later.
class ScaleAnimation : public engine::Component,
                       public engine::IPointerClickHandler,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler {
 public:
  static constexpr float kShakeSeconds = 2.0f;
  static constexpr float kResumeSeconds = 1.0f;

  float defaultScale = 0.2f;
  float anitime = 0.3f;
  float pauseTime = -1.0f;

  void start() override;
  void update() override;
  void onDestroy() override;
  void OnPointerClick(engine::PointerEventData& e) override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;

  bool ended() const { return ended_; }
  bool playing() const;

 private:
  glm::vec3 startScale_{1.0f};
  std::shared_ptr<engine::Tween> pulse_;
  float resumeIn_ = -1.0f;  // seconds until a pending resume; negative: none
  bool ended_ = false;
};

}  // namespace game
