/*
 * Moves one model and the main camera through the stages of an order, mostly by building tween
 * sequences that callers can chain on. The setup in create runs at the first enable and fixes the
 * model kind, the working position and the camera, which the later moves read. StartAni and
 * CamStartAni share one timetable, so they belong together. CaseToBeiZiUp stores originPos and
 * WatercolorAni goes back to it, so the lift has to come first. Beside the moves, the code
 * switches layer objects and core variants, and each frame it turns the model by drag.
 */
#include "game/modes/CaseAni_ctr.h"

#include <glm/gtx/norm.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/Particles.h"
#include "engine/scene/TransformTweens.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "game/content/ModelReadInfo.h"
#include "game/content/SoundController.h"
#include "game/content/SoundDotDie.h"
#include "game/content/VibrationControl.h"
#include "game/core/GameController.h"
#include "game/paint/LightController.h"

namespace game {
namespace {

namespace tt = engine::transformTweens;

constexpr glm::vec3 kWorkEuler{-90.0f, 0.0f, 0.0f};
constexpr glm::vec3 kTopViewEuler{90.0f, 180.0f, 0.0f};
constexpr glm::vec3 kTopViewPosition{1.663f, 1.66f, 2.2339f};
constexpr glm::vec3 kFrontEuler{0.0f, 180.0f, 0.0f};
constexpr glm::vec4 kPresentationLight{0xE3 / 255.0f, 0xE3 / 255.0f, 0xE3 / 255.0f, 1.0f};
constexpr float kSameCameraSquared = 1e-5f;
// Child and texture indexes both wrap at this number, whatever the core object or the texture list
// really holds; that is why both lookups still check their result.
constexpr int kCoreVariants = 10;
constexpr float kStarSeconds = 1.0f;
constexpr float kStarHandleScale = 0.1f;
constexpr glm::vec3 kStarHandlePosition{0.0f, 0.0f, 0.05f};
constexpr int32_t kDipVibrationMs = 1000;

// Numbers that differ by model kind: phone, flat, handle.
struct KindNumbers {
  float workZ;
  float orthoSize;
  float camIntroZ, camIntroY;
  float lastCamZ, lastCamY;
  float dipY;
};
// Looked up with int(kind_), so the rows must stay in the order of the ModelKind values.
constexpr KindNumbers kNumbers[] = {
    {2.28f, 0.136f, 2.2339f, 1.66f, 2.6f, 1.66f, 1.4f},
    {2.28f, 0.15f, 2.2339f, 1.66f, 2.6f, 1.66f, 1.3f},
    {2.259f, 0.26f, 2.3339f, 2.0f, 2.8f, 1.61f, 1.4f},
};

// Orientation tweens without a named mode take the short way round.
std::shared_ptr<engine::QuatTween> turnTo(engine::Transform& t, glm::vec3 euler, float seconds) {
  return tt::rotateQuaternion(t, engine::quatFromEuler(euler), seconds, true);
}

}  // namespace

void CaseAni_ctr::setActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Enabling may happen again later; created_ keeps ori_pos and newPos as they were read the first
// time, before any tween had moved the root.
void CaseAni_ctr::onEnable() {
  if (!created_) create();
}

bool CaseAni_ctr::handleCameraPlaced(const glm::vec3& camera) const {
  // A handle chosen on the model panel comes after the intro: the camera stays where it works.
  const KindNumbers& n = kNumbers[int(ModelKind::Handle)];
  // The intro changes only y and z of a handle's camera, so x is copied from the camera and drops
  // out of the comparison.
  const glm::vec3 working{camera.x, n.camIntroY, n.camIntroZ};
  return glm::distance2(camera, handleCamera) <= kSameCameraSquared ||
         glm::distance2(camera, working) <= kSameCameraSquared;
}

void CaseAni_ctr::create() {
  created_ = true;
  kind_ = currentModelKind();
  const glm::vec3 p = transform().position();
  // Only the depth changes between the placed position and the working one; x and y stay where the
  // root was put.
  newPos = {p.x, p.y, kNumbers[int(kind_)].workZ};
  cam = engine::CameraComponent::main(world());
  if (kind_ == ModelKind::Handle && cam && !handleCameraPlaced(cam->transform().position()))
    cam->transform().setPosition(handleCameraOrigin);
  ori_pos = p;
  // With the defaults 0.5 + 0.5 + 1.0 this is 2 seconds, the length of the StartAni sequence.
  // Times changed after the first enable do not reach it.
  start_time = ani1_Time + ani2_Time + ani3_Time;
}

engine::Material* CaseAni_ctr::handleCoreMaterial() const {
  return handleCoreMaterials ? &handleCoreMaterials->material : nullptr;
}

// Resets the pose first, so that the intro can be played again from the same start. Three stages
// follow one another: a turn joined with the move to the working place, a half turn about y, and
// the tilt into the working pose. The sequence ends with the last stage, so a caller can chain on
// it.
engine::SequencePtr CaseAni_ctr::StartAni() {
  engine::Transform& t = transform();
  t.setPosition(ori_pos);
  t.setEulerAngles({90.0f, -180.0f, 0.0f});
  auto seq = engine::tweens().sequence();
  seq->append(turnTo(t, {0.0f, -180.0f, 0.0f}, ani1_Time)).join(tt::move(t, newPos, ani1_Time));
  // Started last, so it wins over the move to newPos.
  if (kind_ == ModelKind::Flat) seq->join(tt::move(t, flatOrigin, ani1_Time));
  seq->append(turnTo(t, {0.0f, 0.0f, 0.0f}, ani2_Time));
  seq->append(turnTo(t, kWorkEuler, ani3_Time));
  return seq;
}

// Starts loose tweens and returns nothing to wait on; the sequence from StartAni ends at the same
// moment and can be used for that. The delay covers the model's first two stages, by default 0.5 +
// 0.5 = 1 second, and the camera then moves during the third.
void CaseAni_ctr::CamStartAni() {
  if (!cam) return;
  engine::Transform& c = cam->transform();
  // The tweens below touch only y and z, so a flat model's camera has to be lined up in x with
  // flatOrigin beforehand.
  if (kind_ == ModelKind::Flat) {
    glm::vec3 p = c.position();
    p.x = flatOrigin.x;
    c.setPosition(p);
  }
  const KindNumbers& n = kNumbers[int(kind_)];
  const float wait = ani1_Time + ani2_Time;
  turnTo(c, kTopViewEuler, ani3_Time)->setDelay(wait).setEase(engine::Ease::Linear);
  // Axis 1 is y and axis 2 is z in each moveAxis call here.
  tt::moveAxis(c, 2, n.camIntroZ, ani3_Time)->setDelay(wait).setEase(engine::Ease::Linear);
  tt::moveAxis(c, 1, n.camIntroY, ani3_Time)->setDelay(wait);
}

void CaseAni_ctr::ToPaintPos() {
  transform().setPosition(newPos);
  transform().setEulerAngles(kWorkEuler);
}

// Jumps without a tween and uses one position for every kind; its height and depth equal the
// intro's end for phone and flat models.
void CaseAni_ctr::CamToPaintPos() {
  if (!cam) return;
  cam->transform().setEulerAngles(kTopViewEuler);
  cam->transform().setPosition(kTopViewPosition);
}

// Leaves the camera where it stands and changes only the projection and the size of the view,
// which depends on the kind. OffCamStart undoes the projection alone.
void CaseAni_ctr::SetCamStart() {
  if (!cam) return;
  cam->projection = engine::Projection::Orthographic;
  cam->orthographicSize = kNumbers[int(kind_)].orthoSize;
}

void CaseAni_ctr::OffCamStart() {
  if (cam) cam->projection = engine::Projection::Perspective;
}

// Turns the light, the model and the camera towards the final view. All tweens start now and last
// lastAniTime, so the end of the single move in the returned sequence stands for the end of them
// all.
engine::SequencePtr CaseAni_ctr::ToLastPosAni() {
  if (LightController::HasInstance()) {
    LightController* light = LightController::Instance();
    light->SetLightRotation();
    light->SetLightColor(kPresentationLight);
  } else {
    engine::logWarn("CaseAni_ctr: the scene has no light controller; the light stays as it is");
  }
  engine::Transform& t = transform();
  turnTo(t, {0.0f, 0.0f, 0.0f}, lastAniTime);
  tt::moveAxis(t, 1, finealY, lastAniTime);
  auto seq = engine::tweens().sequence();
  if (!cam) {
    engine::logWarn("CaseAni_ctr: no craft camera for the presentation; only the model moves");
    // An interval as long as the camera move would be, so steps chained on the sequence still wait
    // until the model has arrived.
    seq->appendInterval(lastAniTime);
    return seq;
  }
  engine::Transform& c = cam->transform();
  const KindNumbers& n = kNumbers[int(kind_)];
  turnTo(c, kFrontEuler, lastAniTime);
  tt::moveAxis(c, 2, n.lastCamZ, lastAniTime);
  // The managers chain their next step on this move alone.
  seq->append(tt::moveAxis(c, 1, n.lastCamY, lastAniTime));
  return seq;
}

// Plays a full turn for the finished model, after bringing it to the front if it was left turned.
// At angle 0 the first turn takes no time and the sequence lasts 2 + 0.5 = 2.5 seconds; at 90 it
// takes 0.8 seconds more, 3.3 in all.
engine::SequencePtr CaseAni_ctr::RotateBySelf() {
  engine::Transform& t = transform();
  const float a = std::abs(t.localEulerAngles().y);
  const float firstTurn = a > 0.1f ? 0.8f : 0.0f;
  // Full turns are played as written, never wrapped to the short way round.
  auto spin = [&t](glm::vec3 to, float seconds) -> engine::Tween& {
    return tt::rotate(t, to, seconds, true)->setEase(engine::Ease::Linear);
  };
  auto seq = engine::tweens().sequence();
  // The half the angle lies in decides which way the first turn goes: from 90 the model goes back
  // to nearly 0, while from 270 it goes on to 360 rather than 270 degrees back.
  if (a < 180.0f) {
    seq->append(spin({0.0f, 0.1f, 0.0f}, firstTurn)).append(spin({0.0f, -360.0f, 0.0f}, 2.0f));
  } else {
    seq->append(spin({0.0f, 360.0f, 0.0f}, firstTurn)).append(spin({0.0f, 360.0f, 0.0f}, 2.0f));
  }
  seq->appendInterval(0.5f);
  return seq;
}

engine::SequencePtr CaseAni_ctr::CaseToBeiZiUp() {
  engine::Transform& t = transform();
  // WatercolorAni brings the model back to this point, so it must be read before the lift starts.
  originPos = t.position();
  // With the default 2 seconds the rise takes 0.4, and the sideways move inserted at 0.4 takes the
  // remaining 1.6. The turn runs beside both and is done after 1 second.
  const float rise = toShuiCaiUpTime / 5.0f;
  auto seq = engine::tweens().sequence();
  seq->append(tt::moveAxis(t, 1, 1.807f, rise))
      .join(turnTo(t, {0.0f, 0.0f, 0.0f}, toShuiCaiUpTime * 0.5f))
      .insert(rise, tt::move(t, {1.318f, 1.807f, 2.424f}, toShuiCaiUpTime - rise));
  return seq;
}

// Dips the model and lifts it back to the height read at the call, so it should be at rest then.
// With ranseTime at 2 this is 1 second down, 1 second of waiting and 1 second up.
engine::SequencePtr CaseAni_ctr::RanSeAni() {
  engine::Transform& t = transform();
  const float fromY = t.position().y;
  auto seq = engine::tweens().sequence();
  seq->append(tt::moveAxis(t, 1, kNumbers[int(kind_)].dipY, ranseTime * 0.5f))
      .appendCallback([] {
        // The vibration lasts 1000 ms, just the interval that follows it, so it fades out before
        // the model rises.
        if (VibrationControl::HasInstance()) VibrationControl::Instance()->Vibrate(kDipVibrationMs);
      })
      .appendInterval(1.0f)
      .append(tt::moveAxis(t, 1, fromY, ranseTime * 0.5f));
  return seq;
}

engine::SequencePtr CaseAni_ctr::RotateCamToShuiCaiPos() {
  auto seq = engine::tweens().sequence();
  // Without a camera the caller still gets a sequence, but an empty one with no waiting time in
  // it.
  if (!cam) return seq;
  engine::Transform& c = cam->transform();
  seq->append(turnTo(c, {60.0f, 180.0f, 0.0f}, toShuicaiTime))
      .join(tt::move(c, {1.32f, 2.35f, 2.9197f}, toShuicaiTime));
  return seq;
}

// Takes 1 second to tilt the model into the working pose and 2 more to carry it back to originPos,
// with the camera moving alongside in both stages.
engine::SequencePtr CaseAni_ctr::WatercolorAni() {
  engine::Transform& t = transform();
  auto seq = engine::tweens().sequence();
  seq->append(turnTo(t, kWorkEuler, 1.0f));
  if (kind_ != ModelKind::Handle) {
    // The targets are worked out when the sequence is built, not when it plays: a model at y 1.4
    // gets 1.6 as its goal.
    const glm::vec3 p = t.position();
    seq->join(tt::moveAxis(t, 1, p.y + 0.2f, 1.0f)).join(tt::moveAxis(t, 2, p.z + 0.2f, 1.0f));
  }
  if (cam) {
    engine::Transform& c = cam->transform();
    seq->join(turnTo(c, kTopViewEuler, 1.0f)).join(tt::move(c, {1.32f, 2.35f, 2.561f}, 1.0f));
  }
  seq->append(tt::move(t, originPos, 2.0f));
  if (cam) {
    // For a handle the end comes from content; cameraUpTarget is zero until that is set, which
    // would send the camera to the world origin.
    const glm::vec3 end = kind_ == ModelKind::Handle ? cameraUpTarget
                          : kind_ == ModelKind::Flat ? flatTarget
                                                     : kTopViewPosition;
    seq->join(tt::move(cam->transform(), end, 2.0f));
  }
  return seq;
}

// Hides the full model only if there is a plane to be seen in its place; the plane's own active
// state is not touched.
void CaseAni_ctr::ShowModelPlane() {
  if (modelPlane && model) model->SetActive(false);
}

// Returns the number of child objects; 0 can mean a missing object as well as one without
// children.
int CaseAni_ctr::ShowClean2() {
  if (!clean2) return 0;
  clean2->SetActive(true);
  return clean2->transform().childCount();
}

// Both the full model and its plane get the material, so the look stays the same whichever of them
// is showing.
void CaseAni_ctr::ToggleMaterial(const engine::Material& material) {
  for (const auto& part : {model, modelPlane})
    if (part)
      if (auto* r = part->GetComponent<engine::MeshRenderer>()) r->material = material;
}

void CaseAni_ctr::SwitchHandleCoreMa(int index) {
  SwitchHandleCoreMa(index,
                     GameController::Instance()->CurDayLevelInfos.CurLevelInfos.HaveModelIndex);
}

// Shows one variant of the handle core and gives the core its matching texture. The index wraps
// into 0..9: 12 becomes 2, and -1 becomes -1 + 10 = 9.
void CaseAni_ctr::SwitchHandleCoreMa(int index, int32_t group) {
  setActive(core, true);
  // Hidden before the new variant is shown, because both may be the same object; the other way
  // round it would end up hidden.
  setActive(lastCore, false);
  // A negative index counts from the end, as a remainder never below zero does.
  const int i = ((index % kCoreVariants) + kCoreVariants) % kCoreVariants;
  setCoreTexture(group, i);
  if (!core) return;
  engine::Transform* variant = core->transform().GetChild(i);
  if (!variant) {
    engine::logWarn("CaseAni_ctr: the handle core has {} variants, none at {}",
                    core->transform().childCount(), i);
    return;
  }
  variant->gameObject().SetActive(true);
  lastCore = &variant->gameObject();
}

// Each early return leaves the material's present texture in place. An empty list passes silently,
// while a missing list or picture is logged.
void CaseAni_ctr::setCoreTexture(int32_t group, int i) {
  engine::Material* material = handleCoreMaterial();
  if (!material || !ModelReadInfo::HasInstance()) return;
  const auto* textures = ModelReadInfo::Instance()->MaterialsDictionary.find(group);
  if (!textures) {
    engine::logWarn("CaseAni_ctr: no handle core textures for model {}; the core keeps its look",
                    group);
    return;
  }
  if (textures->empty()) return;
  if (i >= int(textures->size()) || !(*textures)[i].image) {
    engine::logWarn("CaseAni_ctr: model {} has {} handle core textures, none at {}", group,
                    textures->size(), i);
    return;
  }
  // The renderer marks what it uploaded in the picture, so the shared catalog picture is copied.
  coreTexture_ = std::make_shared<engine::Image>(*(*textures)[i].image);
  // Only a raw pointer is handed over, so the coreTexture_ member has to own the copy beyond the
  // end of this method.
  material->properties.setTexture(engine::kBaseMap, coreTexture_.get());
}

engine::Material* CaseAni_ctr::GetPropyleneMaterial() const {
  if (!propylene) return nullptr;
  auto* r = propylene->GetComponent<engine::MeshRenderer>();
  return r ? &r->material : nullptr;
}

glm::vec3 CaseAni_ctr::GetModelScale() const {
  return model ? model->transform().localScale() : glm::vec3(1.0f);
}

// The burst is instantiated once, under the model, and then kept: later calls activate it again
// and restart its particle systems. If the template gave nothing, the next call tries again.
void CaseAni_ctr::ShowStars() {
  if (!sparkOver) {
    sparkOver = world().Instantiate(spark, &transform());
    if (sparkOver && kind_ == ModelKind::Handle) {
      sparkOver->transform().setLocalPosition(kStarHandlePosition);
      sparkOver->transform().setLocalScale(glm::vec3(kStarHandleScale));
    }
  } else {
    sparkOver->SetActive(true);
    for (auto* burst : sparkOver->GetComponentsInChildren<engine::ParticleSystem>()) burst->Play();
  }
  if (SoundDotDie::HasInstance())
    SoundDotDie::Instance()->PlaySoundOneShot(SoundEnum::PhaseEnds, 1.0f);
  world().after(life(), kStarSeconds, [this] { setActive(sparkOver, false); });
}

bool CaseAni_ctr::pointerOverInterface() {
  if (SoundController::pointerOverUi() && SoundController::HasInstance())
    return SoundController::Instance()->UITouch();
  // Without the sound controller's test, the scene's event system answers the same question.
  engine::EventSystem* events = engine::EventSystem::current(world());
  // No event system counts as no interface under the pointer, so dragging still works. Otherwise
  // the first touch's finger is tested, or -1 when there is no touch.
  if (!events) return false;
  const engine::Input& in = world().input();
  return events->IsPointerOverGameObject(in.touchCount() > 0 ? in.GetTouch(0).fingerId : -1);
}

void CaseAni_ctr::turnByDrag() {
  const engine::Input& in = world().input();
  if (in.GetMouseButtonDown(0)) isCanSlider = !pointerOverInterface();
  if (in.GetMouseButton(0) && isSlide && isCanSlider && GameController::Instance()->SlidingControl)
    transform().Rotate(glm::vec3(0, 1, 0),
                       -(in.GetAxis("Mouse X") * rotationSpeed * world().time().deltaTime),
                       engine::Space::World);
  if (in.GetMouseButtonUp(0)) isCanSlider = false;
}

void CaseAni_ctr::developerKeys() {
  // Shortcuts that jump the choreography; players never have them.
  if (!engine::settings().getBool("dev", false)) return;
  const engine::Input& in = world().input();
  if (in.GetKeyDown("a")) {
    ToPaintPos();
    CamToPaintPos();
  }
  if (in.GetKeyDown("d")) CaseToBeiZiUp();
  if (in.GetKeyDown("e")) RanSeAni();
}

void CaseAni_ctr::update() {
  turnByDrag();
  developerKeys();
}

}  // namespace game
