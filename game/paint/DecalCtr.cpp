/*
 * Lets the player move, resize, turn and remove one placed sticker. Pointer events on the sticker
 * itself drag or select it, while those on the overlay's buttons go through StickerHandle, which
 * computes size and turn from where the finger was when the drag began. Most handlers first ask
 * interactive(), which requires the manager to be in sticker mode. Removal from a drop off the
 * paint layer or from the close button ends in Die.
 */
#include "game/paint/DecalCtr.h"

#include <algorithm>
#include <cmath>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/vector_angle.hpp>

#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "engine/ui/EventTrigger.h"
#include "game/core/StateEnum.h"
#include "game/paint/Sticker_Model_Marker_Mgr.h"

namespace game {

namespace {

// Closer than this to the centre the finger gives no direction to turn to.
constexpr float kMinReach = 1e-6f;

// Height is dropped before measuring, so a finger straight above the centre gives no direction.
// The negated comparison also rejects a NaN length.
std::optional<glm::vec3> horizontalDirection(const glm::vec3& from, const glm::vec3& to) {
  glm::vec3 d = to - from;
  d.y = 0;
  const float length = glm::length(d);
  if (!(length > kMinReach)) return std::nullopt;
  return d / length;
}

engine::GameObject* childOf(engine::GameObject* o, int index) {
  if (!o || index >= o->transform().childCount()) return nullptr;
  return &o->transform().GetChild(index)->gameObject();
}

}  // namespace

// The distance is the full one, height included, while the direction is horizontal only. Both must
// exceed kMinReach, since Drag later divides by the distance.
std::optional<StickerHandle> StickerHandle::Begin(const glm::vec3& centre, const glm::vec3& finger,
                                                  float size, float angle) {
  std::optional<glm::vec3> v = horizontalDirection(centre, finger);
  const float r = glm::distance(centre, finger);
  if (!v || !(r > kMinReach)) return std::nullopt;
  return StickerHandle{r, size, angle, *v};
}

std::optional<StickerHandle::Result> StickerHandle::Drag(const glm::vec3& centre,
                                                         const glm::vec3& finger, float sizeMin,
                                                         float sizeMax) const {
  std::optional<glm::vec3> v_cur = horizontalDirection(centre, finger);
  if (!v_cur || !(r_ori > kMinReach)) return std::nullopt;
  const float r_cur = glm::distance(centre, finger);
  // Scaling starts from the size at the beginning of the drag, not the last event, so errors don't
  // build up. With oriSize 0.03, r_ori 0.1 and r_cur 0.15 the size is 0.045, and at sizeMin 0.02
  // the buttons scale to about 0.44.
  const float s = std::clamp(oriSize * r_cur / r_ori, sizeMin, sizeMax);
  // The angle is measured from the current direction back to the first, hence the subtraction
  // below. A finger moving from +z to +x gives a = -90, which adds 90 degrees to the turn.
  const float a = glm::degrees(glm::orientedAngle(*v_cur, v_ori, glm::vec3(0, 1, 0)));
  return Result{s, angle_ori - a, s > 0 ? sizeMin / s : 1.0f};
}

// For R = Ry(y) · Rx(x): forward turns to (cos x sin y, −sin x, cos x cos y) and up to
// (sin x sin y, cos x, sin x cos y); y is read from whichever of the two lies flatter.
float stickerTurn(const glm::quat& rotation) {
  const glm::vec3 f = rotation * glm::vec3(0, 0, 1), u = rotation * glm::vec3(0, 1, 0);
  float radians = 0;
  if (std::hypot(f.x, f.z) >= std::hypot(u.x, u.z)) {
    radians = std::atan2(f.x, f.z);
  } else {
    // The sign of sin x has to be divided out of up, or the turn would be off by 180 degrees. For
    // a sticker at (-90, 30, 0), forward is (0, 1, 0) and up is (-0.5, 0, -0.87); sinX is -1, so
    // atan2(0.5, 0.87) gives 30.
    const float sinX = -f.y >= 0 ? 1.0f : -1.0f;
    radians = std::atan2(sinX * u.x, sinX * u.z);
  }
  const float degrees = glm::degrees(radians);
  // atan2 yields -180 to 180, so a turn of -30 comes back as 330.
  return degrees < 0 ? degrees + 360.0f : degrees;
}

// The tilt about x applies first and lays the sticker flat, then the turn about y spins it.
// Swapping the factors would tip it over instead.
glm::quat stickerRotation(float turn) {
  return glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)) *
         glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
}

void DecalCtr::awake() {
  auto* self = gameObject().GetComponent<engine::EventTrigger>();
  if (!self) self = gameObject().AddComponent<engine::EventTrigger>();
  self->pointerUp.addListener([this](engine::PointerEventData& e) { OnPointUpET(e); }, life());
  self->drag.addListener([this](engine::PointerEventData& e) { OnMouseDragET(e); }, life());
  self->endDrag.addListener([this](engine::PointerEventData& e) { OnEndDragET(e); }, life());
}

// The overlay may be built after the component is added; it is looked up when first needed.
void DecalCtr::findOverlay() {
  // A found canvas marks the wiring as done, so the button listeners are added once. While child 0
  // is absent, each call looks again.
  if (canvas) return;
  canvas = childOf(&gameObject(), 0);
  btnClose = childOf(canvas.get(), 1);
  btnSize = childOf(canvas.get(), 2);
  if (!canvas || !btnClose || !btnSize) {
    engine::logWarn("sticker '{}' lacks its handle overlay (child 0 with two buttons)",
                    gameObject().name());
  }
  if (engine::GameObject* size = btnSize.get()) {
    auto* t = size->AddComponent<engine::EventTrigger>();
    t->beginDrag.addListener([this](engine::PointerEventData& e) { OnBeginDragSizeBtn(e); },
                             life());
    t->drag.addListener([this](engine::PointerEventData& e) { OnDragSizeBtn(e); }, life());
  }
  if (engine::GameObject* close = btnClose.get()) {
    close->AddComponent<engine::EventTrigger>()->pointerClick.addListener(
        [this](engine::PointerEventData&) { OnClickCloseBtn(); }, life());
  }
}

void DecalCtr::start() {
  findOverlay();
  if (engine::CameraComponent* cam = camera())
    zOffset = cam->transform().position().y - transform().position().y;
  // Kept because resizing changes x and y only; the handle puts this z back.
  baseZSize = transform().localScale().z;
  if (engine::GameObject* size = btnSize.get()) ori_btn_size = size->transform().localScale().x;
}

engine::CameraComponent* DecalCtr::camera() const {
  return engine::CameraComponent::main(world());
}

glm::vec3 DecalCtr::fingerPoint(glm::vec2 screen) const {
  engine::CameraComponent* cam = camera();
  // Without a camera the sticker's own position is returned, so a drag leaves it in place and the
  // size handle finds no direction.
  return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, zOffset}) : transform().position();
}

// A true result also guarantees that the manager exists, which lets the handlers use Instance()
// without another test.
bool DecalCtr::interactive() const {
  Sticker_Model_Marker_Mgr* mgr = Sticker_Model_Marker_Mgr::Instance();
  return isActiveAndEnabled() && mgr &&
         mgr->curMode == Sticker_Model_Marker_Mgr::Mode::stickerModel;
}

void DecalCtr::OnPointUpET(engine::PointerEventData&) {
  if (!interactive()) return;
  Sticker_Model_Marker_Mgr::Instance()->MakeCurrent(*this);
}

void DecalCtr::OnMouseDragET(engine::PointerEventData& e) {
  if (!interactive()) return;
  transform().setPosition(fingerPoint(e.position));
  Sticker_Model_Marker_Mgr::Instance()->MakeCurrent(*this);
}

void DecalCtr::OnEndDragET(engine::PointerEventData& e) {
  if (!interactive()) return;
  engine::CameraComponent* cam = camera();
  if (!cam) return;
  engine::RayQuery query{kRayLength, 1u << kPaintLayer};
  // A hit on the paint layer within kRayLength means the sticker was dropped on something
  // paintable and stays. A miss removes it.
  if (engine::PhysicsScene::of(world()).Raycast(cam->ScreenPointToRay(e.position), query)) return;
  Sticker_Model_Marker_Mgr* mgr = Sticker_Model_Marker_Mgr::Instance();
  // The manager's current sticker is cleared before this one is destroyed, and only if it is this
  // one.
  if (mgr->cur_sticker.get() == this) mgr->cur_sticker = nullptr;
  Die();
}

void DecalCtr::OnBeginDragSizeBtn(engine::PointerEventData& e) {
  if (!interactive()) return;
  std::optional<StickerHandle> h =
      StickerHandle::Begin(transform().position(), fingerPoint(e.position),
                           transform().localScale().x, stickerTurn(transform().rotation()));
  // A drag that begins with the finger on the centre has no reference, so all its later drag
  // events are ignored.
  handleHeld = h.has_value();
  if (h) handle = *h;
}

void DecalCtr::OnDragSizeBtn(engine::PointerEventData& e) {
  if (!interactive() || !handleHeld) return;
  std::optional<StickerHandle::Result> r =
      handle.Drag(transform().position(), fingerPoint(e.position), sizeMin, sizeMax);
  if (!r) return;
  transform().setLocalScale({r->size, r->size, baseZSize});
  for (engine::GameObject* button : {btnClose.get(), btnSize.get()})
    if (button) button->transform().setLocalScale(glm::vec3(r->buttonScale));
  transform().setRotation(stickerRotation(r->angle));
}

void DecalCtr::OnClickCloseBtn() {
  // Sticker mode is not required here, unlike for the drag handlers.
  if (isActiveAndEnabled()) Die();
}

void DecalCtr::Switch(int id) {
  Sticker_Model_Marker_Mgr* mgr = Sticker_Model_Marker_Mgr::Instance();
  if (!mgr) return;
  const std::vector<int> keys = mgr->handleStickerKeys();
  // An id outside the manager's keys leaves the present look untouched, as does a missing renderer
  // or picture below.
  if (std::ranges::find(keys, id) == keys.end()) return;
  const PaintColorRef* entry = mgr->StickerDic.find(id);
  engine::GameObject* look = childOf(&gameObject(), 1);
  auto* renderer = look ? look->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!entry || !*entry || !renderer || !(*entry)->UITexture.texture) return;
  // The renderer's material is its own copy already, and only reads the catalogue's picture. Our
  // shaders sample _BaseMap; _MainTex is the name the content's sticker look is known by.
  auto* picture = const_cast<engine::Image*>((*entry)->UITexture.texture);
  renderer->material.properties.setTexture("_MainTex", picture);
  renderer->material.properties.setTexture(engine::kBaseMap, picture);
}

void DecalCtr::OpenCanvas() {
  // This can be called before start, so the overlay is looked up here too.
  findOverlay();
  if (engine::GameObject* c = canvas.get()) c->SetActive(true);
}

void DecalCtr::CloseCanvas() {
  findOverlay();
  if (engine::GameObject* c = canvas.get()) c->SetActive(false);
}

void DecalCtr::Die() {
  // A second call before the object is gone returns here, so the recommendation is revoked once.
  // StickerId is read after Destroy, which relies on this component outliving that call.
  if (gameObject().pendingDestroy()) return;
  world().Destroy(&gameObject());
  Sticker_Model_Marker_Mgr::Revoke(StateSticker, StickerId);
}

}  // namespace game
