/*
 * Keeps at most one colour effect and one light disc for the model it sits on. The effect comes
 * and goes with two events, which also set and clear the shared IsCorrosion flag, while the disc
 * is switched by a direct call and reused.
 */
#include "game/modes/CaseEffect.h"

#include "engine/scene/World.h"
#include "game/content/SoundDotDie.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/modes/ModelKind.h"
#include "game/modes/ParticleCase.h"

namespace game {
namespace {

constexpr glm::vec3 kHandleLightScale{0.08f, 0.08f, 1.0f};

}  // namespace

void CaseEffect::start() {
  listening_ = true;
  EventCenter::AddListener(EventType::CreateCaseEffect, life(),
                           CallBack<Rgba>::bind<&CaseEffect::OnCreateCaseEffect>(this));
  EventCenter::AddListener(EventType::DestroyCaseEffect, life(),
                           CallBack<>::bind<&CaseEffect::OnDestroyCaseEffect>(this));
}

// The bindings must name the same methods and object as in start, since they identify what is
// removed.
void CaseEffect::onDestroy() {
  if (!listening_) return;  // never started
  EventCenter::RemoveListener(EventType::CreateCaseEffect,
                              CallBack<Rgba>::bind<&CaseEffect::OnCreateCaseEffect>(this));
  EventCenter::RemoveListener(EventType::DestroyCaseEffect,
                              CallBack<>::bind<&CaseEffect::OnDestroyCaseEffect>(this));
}

void CaseEffect::OnCreateCaseEffect(Rgba color) {
  // Set before the effect is made, so the flag holds even when the template yields no object.
  GameController::Instance()->IsCorrosion = true;
  // A second colour replaces the effect instead of leaving the first one behind on the model.
  if (curCaseEffect) world().Destroy(curCaseEffect.get());
  curCaseEffect = world().Instantiate(caseEffect, &transform());
  if (!curCaseEffect) return;
  if (auto* particles = curCaseEffect->GetComponent<ParticleCase>()) particles->SetColor(color);
}

void CaseEffect::OnDestroyCaseEffect() {
  GameController::Instance()->IsCorrosion = false;
  if (curCaseEffect) world().Destroy(curCaseEffect.get());
  curCaseEffect = nullptr;
}

void CaseEffect::IsShowCaseEffect(bool show) {
  if (curCaseEffect) curCaseEffect->SetActive(show);
}

// The first call creates the disc, places it and plays the sound, whatever `on` says; later calls
// only switch it.
void CaseEffect::SetBottomLight(bool on) {
  if (!curBottomLight) {
    curBottomLight = world().Instantiate(bottomLight);
    if (!curBottomLight) return;
    engine::Transform& light = curBottomLight->transform();
    const glm::vec3 own = light.localPosition(), model = transform().localPosition();
    const bool handle = currentModelKind() == ModelKind::Handle;
    // The disc takes the model's x and keeps its own depth; only for a handle does it follow the
    // model's height too.
    light.setLocalPosition({model.x, handle ? model.y : own.y, own.z});
    if (handle) light.setLocalScale(kHandleLightScale);
    if (SoundDotDie::HasInstance())
      SoundDotDie::Instance()->PlaySoundOneShot(SoundEnum::GetThrough, 1.0f);
  }
  curBottomLight->SetActive(on);
}

}  // namespace game
