/*
 * Fills a selection list with one item per catalog record, created from a template under this
 * object. Each of the three fill methods records the ids, creates items through addItem, starts
 * them with picture, lock state and position, and lets notePosition work out where the input hint
 * belongs. onEnable hands that position to the timeout checker and onDisable switches the checker
 * off.
 */
#include "game/shop/SelectComponent.h"

#include "engine/platform/Log.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "game/core/InputTimeoutChecker.h"
#include "game/shop/SelectItemUi.h"

namespace game {
namespace {

engine::Sprite placeholderPicture() {
  auto texture = engine::resources().texture(SelectComponent::kPlaceholderPicture);
  if (!texture) {
    engine::logWarn("SelectComponent: no placeholder picture {}",
                    SelectComponent::kPlaceholderPicture);
    return {};
  }
  // A missing texture gives an empty sprite, so the item is still listed, without a picture.
  return engine::Sprite::whole(*texture);
}

// A missing record counts as locked, so it cannot be offered as available.
bool locked(const GameModelRef& record) {
  return !record || record->IsUnLock == 0;
}

}  // namespace

void SelectComponent::onEnable() {
  auto* canvas = gameObject().GetComponentInParent<engine::Canvas>();
  // Passes the showPosition held at this moment, with a null parent when no canvas lies above this
  // object.
  InputTimeoutChecker::Instance()->SetPosition(showPosition,
                                               canvas ? &canvas->transform() : nullptr, false);
}

void SelectComponent::onDisable() {
  // The instance check keeps shutdown from asking for a checker that is already gone.
  if (InputTimeoutChecker::HasInstance()) InputTimeoutChecker::Instance()->Off();
}

SelectItemUi* SelectComponent::addItem(int32_t p) {
  engine::GameObject* made = world().Instantiate(casePrefab, &transform());
  auto* item = made ? made->GetComponent<SelectItemUi>() : nullptr;
  if (!item) {
    engine::logError("SelectComponent {}: template {} makes no list item (position {})", name(),
                     casePrefab, p);
    // An object made from a template without the item component is removed, so it takes no place
    // in the layout.
    if (made) world().Destroy(made);
  }
  return item;
}

// Only the item at kHintedItem sets the hint. With items of 100 by 50 and spacing 10, x is 50 + 2
// * 110 = 270, the centre of the third item from the row's left edge without padding, and y is
// 100.
void SelectComponent::notePosition(int32_t p, const SelectItemUi& item) {
  if (p != kHintedItem) return;
  const auto* rect = item.GetComponent<engine::RectTransform>();
  const glm::vec2 size = rect ? rect->sizeDelta : glm::vec2(0.0f);
  const auto* layout = GetComponent<engine::HorizontalLayoutGroup>();
  const float spacing = layout ? layout->spacing : 0.0f;
  showPosition = {size.x / 2 + 2 * (spacing + size.x), 2 * size.y, 0.0f};
}

void SelectComponent::SelectListStart(const GameModelMap& models, EventType type) {
  idList = models.keys();
  int32_t p = 0;
  for (const auto& [key, record] : models) {
    if (SelectItemUi* item = addItem(p)) {
      item->SelectItemUiStart(key, record ? record->GModelUITexture : engine::Sprite{},
                              locked(record), type, p);
      notePosition(p, *item);
    }
    // Advances even when no item was made, so a position always matches its index in idList.
    ++p;
  }
  currentType = type;
}

// Differs from the model list in two ways: a colour without a picture gets the placeholder, and
// the created objects are collected in selectList.
void SelectComponent::SelectListPropsStart(const PaintColorMap& colors, EventType type) {
  idList = colors.keys();
  int32_t p = 0;
  for (const auto& [key, record] : colors) {
    if (SelectItemUi* item = addItem(p)) {
      // Both the record and its texture are checked, since a record may exist without a picture.
      const bool hasPicture = record && record->UITexture.texture;
      item->SelectItemUiStart(key, hasPicture ? record->UITexture : placeholderPicture(),
                              !record || record->IsUnLock == 0, type, p);
      notePosition(p, *item);
      selectList.emplace_back(&item->gameObject());
    }
    ++p;
  }
  currentType = type;
}

// Here the ids are the positions 0, 1, 2 and so on in `cores`, not catalog keys, so whoever
// receives a choice must look it up in the same list.
void SelectComponent::SelectListStartHandleCore(int32_t handle,
                                                const std::vector<GameModelRef>& cores,
                                                EventType type) {
  const auto& backs = ModelReadInfo::Instance()->HandleBackSprites;
  // The sign is tested before the cast, because a negative handle would turn into a huge index. An
  // unknown handle still lists its cores, only without the back picture.
  const bool hasBack = handle >= 0 && static_cast<size_t>(handle) < backs.size();
  if (!hasBack)
    engine::logWarn("SelectComponent: no back picture for handle {} ({} known)", handle,
                    backs.size());
  idList.clear();
  for (int32_t p = 0; p < static_cast<int32_t>(cores.size()); ++p) {
    idList.push_back(p);
    SelectItemUi* item = addItem(p);
    // The id is already in idList, so a failed item leaves later positions unchanged.
    if (!item) continue;
    if (hasBack) item->SetItemFram(backs[handle]);
    const GameModelRef& record = cores[p];
    item->SelectItemUiStart(p, record ? record->GModelUITexture : engine::Sprite{}, locked(record),
                            type, p);
    notePosition(p, *item);
  }
  currentType = type;
}

}  // namespace game
