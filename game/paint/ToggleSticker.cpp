/*
 * Runs two tab bars whose buttons and panels are matched by list position. At start each bar hooks
 * its buttons' clicks to its own Select, which goes through the whole list and sets both looks, so
 * it needs no record of the previous tab. Neither start selects a tab.
 */
#include "game/paint/ToggleSticker.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

void showChild(engine::GameObject* o, int index, bool show) {
  if (o && index < o->transform().childCount())
    o->transform().GetChild(index)->gameObject().SetActive(show);
}

// A bar may have fewer panels than buttons: an index past the end or an empty reference is passed
// over.
void show(const std::vector<engine::Ref<engine::GameObject>>& list, size_t index, bool on) {
  if (index < list.size())
    if (engine::GameObject* o = list[index].get()) o->SetActive(on);
}

// Clicks on each object's button call select with its index.
template <class Bar>
void bindClicks(Bar& bar, const std::vector<engine::Ref<engine::GameObject>>& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    engine::GameObject* o = list[i].get();
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!button) {
      engine::logWarn("tab bar '{}': tab {} has no button", bar.gameObject().name(), i);
      continue;
    }
    // i is copied, so each button keeps its own list index even when an earlier one was skipped.
    button->onClick.addListener([&bar, i] { bar.Select(static_cast<int>(i)); }, bar.life());
  }
}

engine::RectTransform* rectOf(engine::GameObject* o) {
  return o ? o->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

void ToggleSticker::start() {
  bindClicks(*this, toggles);
}

// With three toggles, Select(1) shows panel 1 and hides 0 and 2; an index outside the list, such
// as -1, leaves none selected.
void ToggleSticker::Select(int index) {
  for (size_t i = 0; i < toggles.size(); ++i) {
    const bool on = static_cast<int>(i) == index;
    showChild(toggles[i].get(), 0, on);
    showChild(toggles[i].get(), 1, !on);
    show(stickers, i, on);
  }
}

// The sizes are copied once, so later resizing does not alter them; a missing reference leaves its
// size at zero.
void StickerButtonAni::start() {
  if (auto* r = rectOf(check.get())) unselectedSize_ = r->sizeDelta;
  if (auto* r = rectOf(background.get())) selectedSize_ = r->sizeDelta;
  bindClicks(*this, buttonList);
}

void StickerButtonAni::Select(int index) {
  // The row is the buttons' parent, or this object.
  engine::Transform* parent =
      buttonList.empty() || !buttonList[0] ? nullptr : buttonList[0]->transform().parent();
  auto* row = parent ? parent->gameObject().GetComponent<engine::LayoutGroup>() : nullptr;
  if (!row) row = gameObject().GetComponent<engine::LayoutGroup>();
  if (row) row->setEnabled(false);
  for (size_t i = 0; i < buttonList.size(); ++i) {
    const bool on = static_cast<int>(i) == index;
    if (auto* r = rectOf(buttonList[i].get())) r->sizeDelta = on ? selectedSize_ : unselectedSize_;
    showChild(buttonList[i].get(), 2, on);
    show(selectList, i, on);
  }
  // Enabled before apply, once the loop has set the final sizes.
  if (row) {
    row->setEnabled(true);
    row->apply();
  }
}

}  // namespace game
