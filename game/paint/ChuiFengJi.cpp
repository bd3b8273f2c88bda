/*
 * Runs the hair dryer: per frame it turns pointer input into a position, a swaying angle, an air
 * effect and a looping sound. The component reads the frame, hands it to Update, then copies the
 * resulting position and body turn to the scene. Update reaches effects and sound through hooks,
 * so Bind has to come before the first useful update.
 */
#include "game/paint/ChuiFengJi.h"

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/render/Particles.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "game/core/GameController.h"
#include "game/paint/HandToolInput.h"
#include "game/paint/PaintGameLinks.h"

namespace game {

SoundEnum ChuiFengJi::SoundFor(int dryerId) {
  return dryerId == 5 || dryerId == 9 ? SoundEnum::FanWind : SoundEnum::Dryer;
}

void ChuiFengJi::Update(const PropFrame& frame) {
  // The countdown runs before the press test, so a press on a control gets the full pause. It
  // keeps running while the finger is held, and the dryer can start once it ends.
  uiPauseLeft_ -= frame.dt;
  if (frame.pressBegan && CheckClickUI()) uiPauseLeft_ = kUiPause;
  isStartUI = uiPauseLeft_ > 0;
  const bool emitting = hooks_.smokeEmitting && hooks_.smokeEmitting();
  if (!frame.held || isStartUI) {
    if (emitting && hooks_.stopSmoke) hooks_.stopSmoke();
  } else {
    // The effect's own emission marks the dryer as running, so the loop is not restarted on frames
    // where air already flows.
    if (!emitting) {
      if (hooks_.playSmoke) hooks_.playSmoke();
      isStart = true;
      if (hooks_.playLoop) hooks_.playLoop(SoundFor(hooks_.dryerId ? hooks_.dryerId() : 0));
    }
    position = FingerPoint(frame);
    // With speed 20 and dt 0.02 the phase grows by 0.4; sin(0.4) × 15 turns the body about 5.8
    // degrees from its base angle.
    radius += speed * frame.dt;
    curAngle = baseAngle + std::sin(radius) * waveHeight;
    bodyRotation = {0, curAngle, 0};
  }
  if (frame.released) stopBlowing();
}

void ChuiFengJi::stopBlowing() {
  // Release and destruction both end here; the flag lets the loop be paused once per start.
  if (!isStart) return;
  isStart = false;
  if (hooks_.pauseLoop) hooks_.pauseLoop();
}

void ChuiFengJiComponent::Bind(ChuiFengJi& dryer, engine::Transform& body) {
  dryer_ = &dryer;
  body_ = &body;
  dryer.baseAngle = dryer.curAngle = body.localEulerAngles().y;
  dryer.bodyRotation = body.localEulerAngles();
  startHandTool(dryer, gameObject());
}

void ChuiFengJiComponent::update() {
  if (!dryer_) return;
  PropFrame frame = readPropFrame(world());
  if (!frame.fingerAtDepth) return;  // no main camera
  dryer_->Update(frame);
  if (transform().position() != dryer_->position) transform().setPosition(dryer_->position);
  if (body_) body_->setLocalEulerAngles(dryer_->bodyRotation);
}

void ChuiFengJiComponent::onDestroy() {
  if (dryer_) dryer_->OnDestroy();
}

// The lambdas that touch smokePS capture this component, so they must not be called after it is
// gone.
ChuiFengJi::Hooks ChuiFengJiComponent::gameHooks() {
  ChuiFengJi::Hooks hooks;
  hooks.smokeEmitting = [this] { return smokePS && smokePS->isEmitting(); };
  hooks.playSmoke = [this] {
    if (smokePS) smokePS->Play();
  };
  hooks.stopSmoke = [this] {
    if (smokePS) smokePS->Stop();
  };
  hooks.playLoop = [](SoundEnum s) { playEffect(s, true); };
  hooks.pauseLoop = pauseEffectLoop;
  hooks.dryerId = [] {
    return GameController::HasInstance() ? GameController::Instance()->DryerId : 0;
  };
  return hooks;
}

}  // namespace game
