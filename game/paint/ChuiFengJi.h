#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/content/SoundEnum.h"
#include "game/paint/DaojuBase.h"
#include "game/paint/OwnedPart.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// The hair dryer: follows the finger while it is held, sways about the vertical axis, blows air
// and hums. A press that begins on an on-screen control leaves it still for 3 s.
class ChuiFengJi : public DaojuBase {
 public:
  static constexpr float kUiPause = 3.0f;

  struct Hooks {
    std::function<bool()> smokeEmitting;
    std::function<void()> playSmoke;
    std::function<void()> stopSmoke;
    std::function<void(SoundEnum)> playLoop;  // at volume 1
    std::function<void()> pauseLoop;
    std::function<int()> dryerId;  // the game controller's DryerId
  };

  ChuiFengJi(std::function<bool()> pointerOverUI, Hooks hooks)
      : DaojuBase(std::move(pointerOverUI)), hooks_(std::move(hooks)) {}

  void Update(const PropFrame& frame);
  // The dryer is destroyed: as a release.
  void OnDestroy() { stopBlowing(); }
  // Dryers 5 and 9 are fans.
  static SoundEnum SoundFor(int dryerId);

  float baseAngle = 0, curAngle = 0;
  float waveHeight = 15, speed = 20;
  float radius = 0;  // sway phase, radians
  bool isStart = false;
  bool isStartUI = false;
  glm::vec3 bodyRotation{0.0f};  // local Euler degrees of the dryer's body

 private:
  void stopBlowing();
  Hooks hooks_;
  float uiPauseLeft_ = 0;
};

// The dryer in a scene: moves its object to the finger, turns `body` and runs `smokePS`.
class ChuiFengJiComponent : public engine::Component, OwnedPart<ChuiFengJi> {
 public:
  engine::Ref<engine::ParticleSystem> smokePS;

  // Takes the dryer's position from this object, the camera's height as its depth and the body's
  // turn as its base angle.
  void Bind(ChuiFengJi& dryer, engine::Transform& body);
  void Own(std::unique_ptr<ChuiFengJi> dryer, engine::Transform& body) {
    Bind(keep(std::move(dryer)), body);
  }
  ChuiFengJi* tool() const { return dryer_; }
  void update() override;
  void onDestroy() override;
  ChuiFengJi* dryer() const { return dryer_; }

  // The hooks of a dryer on this component: its air effect and the game's effect player.
  ChuiFengJi::Hooks gameHooks();

 private:
  ChuiFengJi* dryer_ = nullptr;
  engine::Transform* body_ = nullptr;
};

}  // namespace game
