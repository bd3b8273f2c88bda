/*
 * Turns mouse and touch input into pointer events on game objects. Each update() rebuilds layouts,
 * takes one sample per pointer and runs it through process(), which finds the object under it and
 * then hovers, presses, drags and releases in that order. State between frames lives in pointers_,
 * keyed by finger id with -1 for the mouse; press() stores the targets that drag() and release()
 * use later.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <exception>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PhysicsRaycaster.h"

namespace engine {
namespace {

template <class H>
bool handles(const GameObject& o) {
  for (const auto& c : o.components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

// The object itself or its nearest ancestor with a handler of kind H.
template <class H>
GameObject* handlerFor(GameObject* start) {
  for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
    if (handles<H>(t->gameObject())) return &t->gameObject();
  return nullptr;
}

// Calls every enabled handler of kind H on one object. A null target is ignored, so callers pass
// lookup results unchecked. An exception is logged and the remaining handlers still run.
template <class H, class Fn>
void send(GameObject* target, const char* what, Fn fn) {
  if (!target) return;
  // Handlers may add components; walk a snapshot.
  std::vector<Component*> now;
  for (const auto& c : target->components()) now.push_back(c.get());
  for (Component* c : now) {
    auto* h = dynamic_cast<H*>(c);
    if (!h || !c->isActiveAndEnabled()) continue;
    try {
      fn(*h);
    } catch (const std::exception& ex) {
      logError("{} handler of {} on '{}' failed: {}", what, c->typeName(), target->name(),
               ex.what());
    } catch (...) {
      logError("{} handler of {} on '{}' failed", what, c->typeName(), target->name());
    }
  }
}

// The object first, then its ancestors up to the root; empty for null.
std::vector<GameObject*> chain(GameObject* o) {
  std::vector<GameObject*> out;
  for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    out.push_back(&t->gameObject());
  return out;
}

bool contains(const std::vector<GameObject*>& v, GameObject* o) {
  return std::ranges::find(v, o) != v.end();
}

}  // namespace

EventSystem* EventSystem::current(World& world) {
  for (EventSystem* e : world.FindObjectsOfType<EventSystem>())
    if (e->isActiveAndEnabled()) return e;
  return nullptr;
}

// Walks the collected elements backwards, so the last one comes first. topmost() relies on that
// order when it takes the front entry.
std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 point) const {
  const std::vector<UiElement> elements = collectInterface(world());
  std::vector<RaycastResult> out;
  for (int i = static_cast<int>(elements.size()) - 1; i >= 0; --i) {
    const UiElement& e = elements[i];
    if (e.graphic->raycastTarget && e.hit(point))
      out.push_back({&e.graphic->gameObject(), e.canvas->sortingOrder, i});
  }
  return out;
}

GameObject* EventSystem::topmost(glm::vec2 point) const {
  const auto hits = RaycastAll(point);
  return hits.empty() ? nullptr : hits.front().gameObject.get();
}

// The interface covers the scene; under no element, the nearest 3D object of any raycaster.
GameObject* EventSystem::eventTarget(glm::vec2 point) const {
  if (GameObject* ui = topmost(point)) return ui;
  GameObject* nearest = nullptr;
  float best = 0;
  for (PhysicsRaycaster* r : world().FindObjectsOfType<PhysicsRaycaster>()) {
    if (!r->isActiveAndEnabled()) continue;
    float d = 0;
    if (GameObject* o = r->Raycast(point, &d); o && (!nearest || d < best)) {
      nearest = o;
      best = d;
    }
  }
  return nearest;
}

// Only interface elements count here, not the 3D objects that eventTarget() also finds. Negative
// ids mean the mouse, and a finger that is not touching gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const Input& input = world().input();
  if (pointerId < 0) return mouseInUse() && topmost(input.mousePosition()) != nullptr;
  for (const Touch& t : input.touches())
    if (t.fingerId == pointerId) return topmost(t.position) != nullptr;
  return false;
}

// Input reads the mouse at the origin until it is first seen; it is no pointer until then.
bool EventSystem::mouseInUse() const {
  const Input& input = world().input();
  // Once the mouse has an entry in pointers_ it stays in use, even if it moves back to the origin.
  return pointers_.count(-1) || input.GetMouseButton(0) || input.GetMouseButtonUp(0) ||
         input.mousePosition() != glm::vec2(0.0f);
}

std::vector<EventSystem::Sample> EventSystem::samples() const {
  const Input& input = world().input();
  std::vector<Sample> out;
  if (mouseInUse())
    out.push_back({-1, input.mousePosition(), input.GetMouseButtonDown(0), input.GetMouseButton(0),
                   input.GetMouseButtonUp(0)});
  for (const Touch& t : input.touches())
    out.push_back({t.fingerId, t.position, t.phase == TouchPhase::Began,
                   t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary,
                   t.phase == TouchPhase::Ended});
  return out;
}

void EventSystem::update() {
  // Comes first so that hit tests see this frame's rectangles.
  rebuildLayouts(world());
  for (const Sample& s : samples()) process(s);
}

// Ends running drags and sends the pending pointer exits before the state is dropped, so handlers
// are not left dragging or hovered.
void EventSystem::onDisable() {
  for (auto& [id, e] : pointers_) {
    if (e.dragging)
      send<IEndDragHandler>(e.pointerDrag.get(), "end drag",
                            [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    hover(e, nullptr);
  }
  pointers_.clear();
}

void EventSystem::process(const Sample& s) {
  // Must be read before operator[] below creates the entry. A pointer first seen at (300, 200)
  // then gets delta 0 instead of a jump from the origin.
  const bool known = pointers_.count(s.id) > 0;
  PointerEventData& e = pointers_[s.id];
  e.pointerId = s.id;
  e.delta = known ? s.position - e.position : glm::vec2(0.0f);
  e.position = s.position;
  // Hover goes first because press() and release() take the object under the pointer from
  // pointerEnter. The steps are not exclusive: a button pressed and released within one frame
  // passes through all of them and still clicks.
  hover(e, eventTarget(s.position));
  if (s.down) press(e);
  if (s.down || s.held) drag(e);
  if (s.up) release(e);
  if (s.up && s.id >= 0) {  // a lifted finger is gone
    hover(e, nullptr);
    pointers_.erase(s.id);
  }
}

// Only the difference between the two ancestor chains is notified. Moving from child A to its
// sibling B sends exit to A and enter to B, while their shared parent hears nothing.
void EventSystem::hover(PointerEventData& e, GameObject* over) {
  if (e.pointerEnter.get() == over) return;
  const auto before = chain(e.pointerEnter.get()), after = chain(over);
  e.pointerEnter = over;
  for (GameObject* o : before)
    if (!contains(after, o))
      send<IPointerExitHandler>(o, "pointer exit",
                                [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
  for (GameObject* o : after)
    if (!contains(before, o))
      send<IPointerEnterHandler>(o, "pointer enter",
                                 [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

// Press and drag targets are looked up separately, so a press on a button inside a draggable list
// can go to the button and the drag to the list. Without a pointer down handler, the nearest click
// handler becomes the pressed object.
void EventSystem::press(PointerEventData& e) {
  GameObject* over = e.pointerEnter.get();
  e.pressPosition = e.position;
  e.eligibleForClick = true;
  e.dragging = false;
  GameObject* downTarget = handlerFor<IPointerDownHandler>(over);
  e.pointerPress = downTarget ? downTarget : handlerFor<IPointerClickHandler>(over);
  e.pointerDrag = handlerFor<IDragHandler>(over);
  send<IPointerDownHandler>(downTarget, "pointer down",
                            [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::drag(PointerEventData& e) {
  GameObject* target = e.pointerDrag.get();
  if (!target) return;
  // Measured from the press position, not per frame: with a threshold of 10, a press at (0, 0)
  // becomes a drag at (6, 8), however slowly it got there.
  const bool beginning = !e.dragging && glm::length(e.position - e.pressPosition) >= dragThreshold;
  if (beginning) {
    e.dragging = true;
    send<IBeginDragHandler>(target, "begin drag", [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    // When another object takes the drag, the pressed one gets its pointer up now and loses the
    // click. An object that handles both keeps its press and can still be clicked on release.
    if (GameObject* pressed = e.pointerPress.get(); pressed != target) {
      send<IPointerUpHandler>(pressed, "pointer up",
                              [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
      e.eligibleForClick = false;
      e.pointerPress = nullptr;
    }
  }
  // The frame that begins the drag also sends a first drag event; later frames send one only if
  // the pointer moved.
  if (e.dragging && (beginning || e.delta != glm::vec2(0.0f)))
    send<IDragHandler>(target, "drag", [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::release(PointerEventData& e) {
  GameObject* pressed = e.pointerPress.get();
  send<IPointerUpHandler>(pressed, "pointer up", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  // A click needs the nearest click handler under the pointer to be the pressed object itself, so
  // releasing elsewhere gives only the pointer up.
  if (pressed && e.eligibleForClick &&
      handlerFor<IPointerClickHandler>(e.pointerEnter.get()) == pressed)
    send<IPointerClickHandler>(pressed, "click",
                               [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  if (e.dragging)
    send<IEndDragHandler>(e.pointerDrag.get(), "end drag",
                          [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  // pointerEnter is left alone, as the mouse goes on hovering after a release.
  e.pointerPress = nullptr;
  e.pointerDrag = nullptr;
  e.dragging = false;
  e.eligibleForClick = false;
}

}  // namespace engine
