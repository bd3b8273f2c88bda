#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

// An on/off switch flipped by a click; `graphic` (a check mark) is shown while on. In a group,
// turning one on turns the others off; a click does not turn off the only toggle that is on
// unless the group allows that.
class Toggle : public Component, public IPointerClickHandler {
 public:
  bool interactable = true;
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return on_; }
  void setIsOn(bool on) { set(on, true); }
  void setIsOnWithoutNotify(bool on) { set(on, false); }
  void setGroup(ToggleGroup* group);
  ToggleGroup* group() const { return group_.get(); }

  void start() override { showGraphic(); }
  void onDestroy() override { setGroup(nullptr); }
  void OnPointerClick(PointerEventData& e) override;

 private:
  void set(bool on, bool notify);
  void showGraphic();

  bool on_ = false;
  Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  const std::vector<Toggle*>& toggles() const { return toggles_; }
  bool anyTogglesOn() const;

 private:
  friend class Toggle;
  void add(Toggle* t);
  void remove(Toggle* t);
  void turnedOn(Toggle* t);

  std::vector<Toggle*> toggles_;
};

}  // namespace engine
