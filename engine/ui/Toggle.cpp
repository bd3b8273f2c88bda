/*
 * Keeps a toggle's state, its graphic and its group in step. State changes pass through
 * Toggle::set, which tells the group; the group then switches its other members off through their
 * own set. The group holds plain pointers, so a toggle must leave it before it ends, which
 * onDestroy does.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

void Toggle::setGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->remove(this);
  group_ = group;
  if (group) {
    group->add(this);
    if (on_) group->turnedOn(this);
  }
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!interactable || !isActiveAndEnabled()) return;
  const ToggleGroup* g = group_.get();
  // Only clicks are held back; setIsOn(false) from code can still leave the group with none on.
  if (on_ && g && !g->allowSwitchOff) return;  // a group keeps one toggle on
  setIsOn(!on_);
}

void Toggle::set(bool on, bool notify) {
  if (on == on_) return;
  on_ = on;
  // on_ is already set here, and switching others off does not call turnedOn again, so this cannot
  // recurse. The others notify their listeners first, even when this toggle changes without
  // notifying.
  if (on && group_) group_->turnedOn(this);
  showGraphic();
  if (notify) onValueChanged.invoke(on_);
}

void Toggle::showGraphic() {
  if (Graphic* g = graphic.get()) g->setEnabled(on_);
}

bool ToggleGroup::anyTogglesOn() const {
  return std::ranges::any_of(toggles_, &Toggle::isOn);
}

void ToggleGroup::add(Toggle* t) {
  if (std::ranges::find(toggles_, t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::remove(Toggle* t) {
  std::erase(toggles_, t);
}

void ToggleGroup::turnedOn(Toggle* t) {
  // Iterates over a copy, since the handlers run by setIsOn may add or remove toggles.
  for (Toggle* other : std::vector<Toggle*>(toggles_))
    if (other != t) other->setIsOn(false);
}

}  // namespace engine
