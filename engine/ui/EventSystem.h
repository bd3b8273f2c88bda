#pragma once

#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class GameObject;
class World;

// One pointer as the handlers see it. The mouse is pointer -1; a touch is its finger id.
struct PointerEventData {
  int pointerId = -1;
  glm::vec2 position{0.0f};  // screen pixels, bottom-left origin
  glm::vec2 delta{0.0f};
  glm::vec2 pressPosition{0.0f};
  Ref<GameObject> pointerPress;  // the object that took the press
  Ref<GameObject> pointerDrag;   // the object that takes the drag
  Ref<GameObject> pointerEnter;  // the topmost element under the pointer
  bool dragging = false;
  bool eligibleForClick = false;
};

// Components that want pointer events implement these. An event goes to the topmost element under
// the pointer, or its nearest ancestor with a handler of that kind; every such component of that
// object receives it.
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

struct RaycastResult {
  Ref<GameObject> gameObject;
  int sortingOrder = 0;
  int depth = 0;  // place in drawing order: higher is nearer the viewer
};

// Turns each frame's input into pointer events for the interface. Put one in a scene; it works in
// its update, so make it before the objects whose update should see this frame's events.
// A press goes to the element under it; moving more than dragThreshold pixels while pressed
// starts a drag on the nearest object with a drag handler (the press is then let go without a
// click when that object is another one, so dragging a list that starts on a button does not
// click the button); a release over the pressed object clicks it.
class EventSystem : public Component {
 public:
  float dragThreshold = 10.0f;

  void update() override;
  void onDisable() override;

  // Raycast targets under the point, topmost first: higher canvas sorting order first, then
  // later in hierarchy order.
  std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint) const;
  // True when the mouse (pointerId -1; once it has moved or pressed) or the given finger is over
  // a raycast target of the interface now (3D objects reached through a PhysicsRaycaster are not
  // the interface).
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // The enabled event system of the world, else none.
  static EventSystem* current(World& world);

 private:
  struct Sample {
    int id;
    glm::vec2 position;
    bool down, held, up;
  };
  bool mouseInUse() const;
  std::vector<Sample> samples() const;
  void process(const Sample& s);
  void press(PointerEventData& e);
  void release(PointerEventData& e);
  void drag(PointerEventData& e);
  void hover(PointerEventData& e, GameObject* over);
  GameObject* topmost(glm::vec2 point) const;
  GameObject* eventTarget(glm::vec2 point) const;

  std::map<int, PointerEventData> pointers_;
};

}  // namespace engine
