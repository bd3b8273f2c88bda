#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class CameraComponent;
}

namespace game {

// The handle of a placed flat sticker: dragging it scales the sticker by the finger's distance
// from the centre and turns it with the finger about the vertical axis.
struct StickerHandle {
  float r_ori = 0;        // finger distance from the centre at the start of the drag
  float oriSize = 0;      // the sticker's x scale then
  float angle_ori = 0;    // its turn about the vertical axis then, degrees
  glm::vec3 v_ori{0.0f};  // horizontal unit direction from the centre to the finger then

  // Nothing when the finger is on the centre: no direction or distance to follow.
  static std::optional<StickerHandle> Begin(const glm::vec3& centre, const glm::vec3& finger,
                                            float size, float angle);
  struct Result {
    float size = 0;         // clamped to [sizeMin, sizeMax]
    float angle = 0;        // degrees about the vertical axis
    float buttonScale = 0;  // sizeMin ÷ size: the buttons keep their size on screen
  };
  // Nothing while the finger is on the centre.
  std::optional<Result> Drag(const glm::vec3& centre, const glm::vec3& finger, float sizeMin,
                             float sizeMax) const;
};

// The turn about the vertical axis (the y of a rotation built as (x, y, 0)).
float stickerTurn(const glm::quat& rotation);
// (−90, turn, 0).
glm::quat stickerRotation(float turn);

// One placed flat sticker. Its pointer events come from an EventTrigger on its own object (the
// sticker's collider, through the camera's PhysicsRaycaster) and on the handle buttons of its
// overlay (child 0: child 1 the close button, child 2 the size button), wired at start.
class DecalCtr : public engine::Component {
 public:
  static constexpr int kPaintLayer = 9;
  static constexpr float kRayLength = 1000;

  int StickerId = 0;
  float sizeMin = 0.02f, sizeMax = 0.06f;  // content
  float zOffset = 0;
  float baseZSize = 1;
  float ori_btn_size = 1;
  StickerHandle handle;
  bool handleHeld = false;
  engine::Ref<engine::GameObject> canvas, btnClose, btnSize;

  void awake() override;
  void start() override;

  void OnPointUpET(engine::PointerEventData& e);
  void OnMouseDragET(engine::PointerEventData& e);
  void OnEndDragET(engine::PointerEventData& e);
  void OnBeginDragSizeBtn(engine::PointerEventData& e);
  void OnDragSizeBtn(engine::PointerEventData& e);
  void OnClickCloseBtn();

  // The look of sticker `id` (only the six first stickers take their list picture).
  void Switch(int id);
  void OpenCanvas();
  void CloseCanvas();
  // Destroyed, and its recommendation revoked.
  void Die();

 private:
  void findOverlay();
  glm::vec3 fingerPoint(glm::vec2 screen) const;
  bool interactive() const;
  engine::CameraComponent* camera() const;
};

}  // namespace game
