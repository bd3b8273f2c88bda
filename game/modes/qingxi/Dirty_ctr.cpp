/*
 * Runs a cleaning scene where dirt pieces are washed off a case. start picks the model and counts
 * its pieces, arrive brings it to its holder and zooms in, and CreateWaterGun follows when the
 * zoom ends. update clears pieces under the held pointer until dirty_num runs out; allClean then
 * shows the button, and Game carries the case over to the next scene. Without a usable model start
 * goes straight to allClean, so the player is not stuck.
 */
#include "game/modes/qingxi/Dirty_ctr.h"

#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformTweens.h"
#include "engine/scene/World.h"
#include "engine/tween/Sequence.h"
#include "game/content/TemplateIndex.h"
#include "game/core/GameController.h"
#include "game/core/GameEnum.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/modes/qingxi/dirty_item.h"
#include "game/paint/ChuiFengJi.h"

namespace game {
namespace {

GameController& state() {
  return *GameController::Instance();
}

}  // namespace

// Phone 0 takes model 1 and the others the model one below their index: 1 gives 0, 2 gives 1, 3
// gives 2. A result outside the list falls back to 0, as for phone 5 among 3 models, so the caller
// must have checked that the list is not empty.
int Dirty_ctr::modelFor(int cleanPhoneIndex, int modelCount) {
  const int wanted = cleanPhoneIndex == 0 ? 1 : cleanPhoneIndex - 1;
  if (wanted >= 0 && wanted < modelCount) return wanted;
  engine::logWarn("Dirty_ctr: no model {} among {} for dirty phone {}; model 0 is used", wanted,
                  modelCount, cleanPhoneIndex);
  return 0;
}

void Dirty_ctr::start() {
  if (!cam) cam = engine::CameraComponent::main(world());
  state().CurGameEnum = Clean2;
  if (gameButton) gameButton->SetActive(false);
  const std::vector<std::string> models = templatePathsUnder(world(), modelFolder);
  if (models.empty()) {
    engine::logError("Dirty_ctr: no models under {}; the scene can only be left", modelFolder);
    allClean();
    return;
  }
  phone = world().Instantiate(models[modelFor(state().CleanPhoneIndex, models.size())]);
  caseAni_ctr = phone ? phone->GetComponent<CaseAni_ctr>() : nullptr;
  if (!caseAni_ctr) {
    engine::logError("Dirty_ctr: the model has no stage controller; the scene can only be left");
    allClean();
    return;
  }
  caseAni_ctr->ShowCore(true);
  caseAni_ctr->ShowModelPlane();
  dirty_num = caseAni_ctr->ShowClean2();
  arrive();
}

void Dirty_ctr::arrive() {
  namespace tt = engine::transformTweens;
  engine::Transform& t = phone->transform();
  auto seq = engine::tweens().sequence();
  seq->append(tt::rotate(t, {0.0f, -180.0f, 0.0f}, 0.5f, true));
  glm::vec3 holder = targetTransform ? targetTransform->transform().position() : t.position();
  auto move = tt::move(t, holder, 1.0f);
  move->setEase(engine::Ease::Linear);
  seq->append(move);
  // The tweens can outlive this object, so alive is tested before any member is touched.
  seq->appendCallback([this, alive = engine::Ref<Dirty_ctr>(this)] {
    if (!alive || !phone) return;
    engine::Transform& p = phone->transform();
    // The case is first hung on the holder, and zeroing its local position then seats it exactly
    // there.
    if (targetTransform) p.SetParent(&targetTransform->transform(), true);
    p.setLocalPosition(glm::vec3(0.0f));
    auto turn = tt::rotate(p, glm::vec3(0.0f), 0.5f, true);
    turn->onComplete([this, alive] {
      if (!alive) return;
      // A case without dirt pieces is done as soon as it arrives.
      if (dirty_num <= 0)
        allClean();
      else
        fieldOfView(30.0f, [this] { CreateWaterGun(); });
    });
  });
}

// Moves the camera's field of view to the given angle in 0.5 seconds, then calls done. Without a
// camera done runs at once, so the step waiting for it still happens; if this object is gone by
// then, done is dropped.
void Dirty_ctr::fieldOfView(float to, std::function<void()> done) {
  engine::CameraComponent* c = cam.get();
  if (!c) {
    if (done) done();
    return;
  }
  auto tween = engine::tweens().to<float>([c] { return c->fieldOfView; },
                                          [c](float v) { c->fieldOfView = v; }, to, 0.5f);
  tween->setTarget(c, c->life());
  tween->onComplete([alive = engine::Ref<Dirty_ctr>(this), done = std::move(done)] {
    if (alive && done) done();
  });
}

void Dirty_ctr::CreateWaterGun() {
  // update does not wait for the gun, so the last piece may go before the zoom ends; no gun is
  // wanted then.
  if (finished_) return;
  if (waterGun) world().Destroy(waterGun.get());
  const int id = state().DryerId;
  if (list_chuiFengJi.empty()) {
    engine::logWarn("Dirty_ctr: no dryers to use as the water gun");
    return;
  }
  const int use = id >= 0 && id < static_cast<int>(list_chuiFengJi.size()) ? id : 0;
  if (use != id) engine::logWarn("Dirty_ctr: no dryer {}; dryer 0 is the water gun", id);
  engine::Transform* holder = targetTransform ? &targetTransform->transform() : nullptr;
  waterGun = world().Instantiate(list_chuiFengJi[use], holder);
  if (!waterGun) return;
  waterGun->transform().setLocalScale(glm::vec3(0.1f));
  if (auto* blower = waterGun->GetComponent<ChuiFengJiComponent>(); blower && blower->tool())
    blower->tool()->positionShift = {0.0f, -0.005f, 0.005f};
}

void Dirty_ctr::update() {
  if (finished_ || !cam) return;
  const engine::Input& in = world().input();
  if (!in.GetMouseButton(0)) return;
  const engine::Ray ray = cam->ScreenPointToRay(in.mousePosition());
  auto hit = engine::PhysicsScene::of(world()).Raycast(ray, {kRayLength, layerMask});
  if (!hit || !hit->gameObject) return;
  auto* piece = hit->gameObject->GetComponent<dirty_item>();
  // A hit lowers the count only when BeClear returns true, so holding the pointer on a piece does
  // not by itself count it down every frame.
  if (!piece || !piece->BeClear()) return;
  if (--dirty_num <= 0) allClean();
}

void Dirty_ctr::allClean() {
  // finished_ makes this run once and also stops update and any later CreateWaterGun.
  if (finished_) return;
  finished_ = true;
  engine::logInfo("Dirty_ctr: the case is clean");
  if (gameButton) gameButton->SetActive(true);
  // The gun stays in view until the camera has zoomed back out to 60.
  fieldOfView(60.0f, [this] {
    if (waterGun) world().Destroy(waterGun.get());
    waterGun = nullptr;
  });
}

void Dirty_ctr::Game() {
  GameController& gc = state();
  gc.SaveFirstPlay();
  gc.IsGameFirst = true;
  // The case leaves its holder first, since a child would go down with its parent when the scene
  // is unloaded. Its rotation is reset to none for the next scene.
  if (engine::GameObject* p = phone.get()) {
    // The case itself goes on to the shop: this scene ends with the load.
    p->transform().SetParent(nullptr, true);
    p->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    world().DontDestroyOnLoad(p);
    gc.GameModel = p;
  }
  // The load comes after GameModel is set and the case is marked to survive it.
  gc.LoadTargetScene(0);
  if (interstitial) interstitial();
}

}  // namespace game
