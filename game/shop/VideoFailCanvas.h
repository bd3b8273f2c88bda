#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

// The short notice after every rewarded-video attempt: the success or the failure picture, as the
// last video turned out, for two seconds.
class VideoFailCanvas : public engine::Component {
 public:
  static constexpr float kShowSeconds = 2.0f;

  // Set in the content.
  engine::Ref<engine::GameObject> videoFailGameObject, videoSuccessGameObject;

  void start() override;
  void StartDestroy();

 private:
  void DestroyAfterDelay();
};

}  // namespace game
