/*
 * Moves a spray can with the finger, starts and stops its effects and recolours it. Each frame
 * PenqiComponent::update reads the pointer, hands it to Penqi::Update and then copies the
 * resulting position and rotation onto the scene objects. Penqi reaches its visuals through the
 * callbacks in fx_. Until Bind has run, update does nothing.
 */
#include "game/paint/Penqi.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/TransformTweens.h"
#include "engine/scene/World.h"
#include "game/paint/HandToolInput.h"

namespace game {

namespace {

template <class F, class... A>
void call(const F& f, A&&... a) {
  // Calling an empty std::function throws, and any effect may be left unset.
  if (f) f(std::forward<A>(a)...);
}

}  // namespace

Penqi::Penqi(std::function<bool()> pointerOverUI, const PaintColorMap* sprayColors, Effects effects,
             bool hasSkeleton)
    : DaojuBase(std::move(pointerOverUI)),
      sprayColors_(sprayColors),
      fx_(std::move(effects)),
      hasSkeleton_(hasSkeleton) {}

void Penqi::Update(const PropFrame& frame) {
  timer += frame.dt;
  if (timer >= kWiggleEvery) {
    timer = 0;
    call(fx_.playWiggle);
  }
  bool overUI = CheckClickUI();
  // A press that begins on the UI locks the can until release, even if the finger slides off the
  // UI. This must come before the held test, or the can would jump on the first frame.
  if (frame.pressBegan && overUI) isMove = false;
  if (frame.held && !overUI && isMove) {
    if (!isMouseDown) {
      isMouseDown = true;
      call(fx_.playEffects);
    }
    position = FingerPoint(frame);
    bodyRotation = daoju_ori_EurlarAngle;
    call(fx_.stopWiggle);
    // Set again on every frame the can follows the finger, so no wiggle starts during a drag;
    // afterwards 2 s counts up to 3 s.
    timer = kTimerAfterMove;
  }
  if (frame.released) {
    isMove = true;
    // A can without a skeletal spray animation keeps its particles running, as authored.
    if (hasSkeleton_) {
      isMouseDown = false;
      call(fx_.stopEffects);
    }
  }
}

void Penqi::OnReleaseOnCan() {
  engine::logInfo("鼠标抬起");
  isMouseDown = false;
  call(fx_.stopEffects);
}

void Penqi::SetColor(int index) {
  // Covers a missing catalogue, an unknown index and an empty entry; in each case the old colour
  // stays.
  const PaintColorRef* entry = sprayColors_ ? sprayColors_->find(index) : nullptr;
  if (!entry || !*entry) {
    engine::logWarn("spray can colour {} is not in the spray catalogue", index);
    return;
  }
  const PaintColor& c = **entry;
  call(fx_.setLabel, c.MaterialTexture);
  if (!hasSkeleton_) return;
  call(fx_.tintSkeleton, c.OriginColor);
  call(fx_.setSprayColors, shiftHue(c.OriginColor, 0.08f), c.OriginColor);
  call(fx_.setMistColor, c.OriginColor);
}

// Goes through hue, saturation and value. Red (1, 0, 0) shifted by 0.08 has sector 0.48, so i = 0
// and t = 0.48, giving (1, 0.48, 0). A grey has s = 0, so p, q and t all equal v and it comes back
// unchanged.
Rgba shiftHue(const Rgba& colour, float shift) {
  float r = colour.r, g = colour.g, b = colour.b;
  float maxc = std::max({r, g, b}), minc = std::min({r, g, b});
  float delta = maxc - minc;
  float h = 0;
  if (delta > 0) {
    if (maxc == r)
      h = std::fmod((g - b) / delta, 6.0f);
    else if (maxc == g)
      h = (b - r) / delta + 2.0f;
    else
      h = (r - g) / delta + 4.0f;
    h /= 6.0f;
  }
  h += shift;
  // Brings the hue into one turn, also when it is negative, as for a red with more blue than
  // green.
  h -= std::floor(h);
  float s = maxc > 0 ? delta / maxc : 0, v = maxc;
  float sector = h * 6.0f;
  // The remainder catches a hue that rounded up to exactly 1, which would index past the table.
  int i = static_cast<int>(std::floor(sector)) % 6;
  float f = sector - std::floor(sector);
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  const float table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
  return {table[i][0], table[i][1], table[i][2], 1.0f};
}

// Keeps plain pointers, so can and body must outlive their use here. The body's current rotation
// becomes the rest pose that a move returns to.
void PenqiComponent::Bind(Penqi& can, engine::Transform& body) {
  can_ = &can;
  body_ = &body;
  can.daoju_ori_EurlarAngle = can.bodyRotation = body.localEulerAngles();
  startHandTool(can, gameObject());
  placed_ = transform().position();
}

void PenqiComponent::update() {
  if (!can_) return;
  PropFrame frame = readPropFrame(world());
  if (!frame.fingerAtDepth) return;  // no main camera
  can_->Update(frame);
  // Compared with what was last placed, so that a move made between frames (the painter's
  // placement on a handle) reaches the object too.
  if (can_->position != placed_) {
    placed_ = can_->position;
    transform().setPosition(placed_);
    // Written only on a move; writing it every frame would overwrite the idle wiggle.
    body_->setLocalEulerAngles(can_->bodyRotation);
  }
  // Hidden by its painter; the manager shows it again by activating the object.
  if (!can_->shown) gameObject().SetActive(false);
}

void PenqiComponent::onEnable() {
  if (can_) can_->shown = true;
}

// The closures hold body by reference, so it must outlive them and any running tween.
std::function<void()> PenqiComponent::wiggleOf(engine::Transform& body) {
  return [&body] {
    engine::transformTweens::bind(
        body, engine::tweens().punch([&body] { return body.localEulerAngles(); },
                                     [&body](glm::vec3 e) { body.setLocalEulerAngles(e); },
                                     {0, 20, 0}, 1.5f, 4, 1.0f))
        ->setEase(engine::Ease::Linear);
  };
}

std::function<void()> PenqiComponent::stopWiggleOf(engine::Transform& body) {
  return [&body] { engine::tweens().killByTarget(&body); };
}

}  // namespace game
