/*
 * Centres one item of a scroll view. InitList() must run first: it computes the centring
 * positions, stores the callback and sets execute, without which the drag handlers do nothing. A
 * drag then kills the running tween, optionally rescales items as they pass, and at its end tweens
 * the content to the closest position. The positions are a snapshot, so a change in the items or
 * the viewport needs another InitList().
 */
#include "game/widgets/ListChildAutoCenter.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/widgets/CenterPositions.h"

namespace game {

engine::RectTransform* ListChildAutoCenter::content() const {
  auto* scroll = gameObject().GetComponent<engine::ScrollRect>();
  return scroll ? scroll->content.get() : nullptr;
}

float ListChildAutoCenter::contentPosition() const {
  engine::RectTransform* c = content();
  return c ? c->anchoredPosition[Dir == 1 ? 1 : 0] : 0.0f;
}

void ListChildAutoCenter::InitList(int index, std::function<void(int)> callback) {
  _childrenPos.clear();
  auto* scroll = gameObject().GetComponent<engine::ScrollRect>();
  auto* own = gameObject().GetComponent<engine::RectTransform>();
  if (!scroll || !own) return engine::logWarn("ScrollRect is null");
  // Centring the first or last item can leave the content past the viewport's edge, which a
  // clamped or elastic list would undo.
  scroll->movementType = engine::MovementType::Unrestricted;
  if (engine::RectTransform* c = content())
    _childrenPos = centerPositions(Dir == 1, own->rect().size, readListLayout(*c));
  execute = true;
  dragEndCallback = std::move(callback);
  SkipIndex(index);
}

// Moves to an item without calling dragEndCallback; an index outside the list is logged and leaves
// the current item as it was.
void ListChildAutoCenter::SkipIndex(int index) {
  if (index < 0 || index >= static_cast<int>(_childrenPos.size())) {
    engine::logWarn("ListChildAutoCenter on '{}': no item {} among {}", gameObject().name(), index,
                    _childrenPos.size());
    return;
  }
  _curCenterChildIndex = index;
  moveTo(_childrenPos[index]);
  scaleItems();
}

void ListChildAutoCenter::moveTo(float position) {
  engine::RectTransform* c = content();
  if (!c) return;
  // Two tweens writing the same axis would fight, so the earlier one goes first.
  if (move_) move_->kill();
  // The list's own axis: a vertical list settles along y.
  const int axis = Dir == 1 ? 1 : 0;
  // The lambdas hold a Ref and test it on every call, because the content may be gone while the
  // tween still exists.
  engine::Ref<engine::RectTransform> target(c);
  auto tween = engine::tweens().to<float>(
      [target, axis] { return target ? target->anchoredPosition[axis] : 0.0f; },
      [target, axis](float v) {
        if (target) target->anchoredPosition[axis] = v;
      },
      position, ToCenterTime);
  tween->setTarget(c, c->gameObject().life());
  move_ = tween;
}

void ListChildAutoCenter::scaleItems() {
  engine::RectTransform* c = content();
  if (!c || !scales()) return;
  int i = 0;
  for (engine::Transform* child : c->gameObject().transform().children()) {
    // Inactive children are skipped without advancing i, which matches the numbering of
    // readListLayout().
    if (!child->gameObject().activeSelf()) continue;
    child->setLocalScale(glm::vec3(i++ == _curCenterChildIndex ? CenterScale : UnCenterScale));
  }
}

void ListChildAutoCenter::OnBeginDrag(engine::PointerEventData&) {
  if (!execute) return;
  if (move_) move_->kill();
  // CurCenterIndex() reports -1 from here until the drag ends, unless scaling is on and OnDrag()
  // sets it earlier.
  _curCenterChildIndex = -1;
}

void ListChildAutoCenter::OnDrag(engine::PointerEventData&) {
  if (!execute || !scales()) return;
  if (auto closest = closestItem(_childrenPos, contentPosition())) {
    _curCenterChildIndex = closest->index;
    scaleItems();
  }
}

void ListChildAutoCenter::OnEndDrag(engine::PointerEventData&) {
  if (!execute) return;
  // Left-over scroll velocity would otherwise pull against the tween started below.
  if (auto* scroll = gameObject().GetComponent<engine::ScrollRect>()) scroll->StopMovement();
  const auto closest = closestItem(_childrenPos, contentPosition());
  if (!closest) return;  // nothing to settle on
  _curCenterChildIndex = closest->index;
  moveTo(closest->position);
  scaleItems();
  // Called as the settling tween starts, so the content may still be moving when the receiver
  // runs.
  if (dragEndCallback) dragEndCallback(closest->index);
}

void ListChildAutoCenter::onDestroy() {
  if (move_) move_->kill();
}

}  // namespace game
