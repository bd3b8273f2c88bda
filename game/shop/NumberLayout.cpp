/*
 * Builds a row of digit images from a number text, keeping the spawned objects in numberList so
 * that the next call can destroy them before it lays out a new row.
 */
#include "game/shop/NumberLayout.h"

#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

namespace game {

void NumberLayout::Clear() {
  for (const auto& digit : numberList)
    if (digit) world().Destroy(digit.get());
  numberList.clear();
}

void NumberLayout::DayCountStart(std::string_view dayCount,
                                 const std::vector<engine::Sprite>& daySprites) {
  Clear();
  engine::Transform* row = dayCountParent ? &dayCountParent->transform() : &transform();
  for (char c : dayCount) {
    const int digit = c - '0';
    // '-' gives 45 - 48 = -3 and is skipped; with five sprites '7' is skipped too, so
    // daySprites[digit] stays in range.
    if (digit < 0 || digit > 9 || static_cast<size_t>(digit) >= daySprites.size()) {
      engine::logWarn("NumberLayout: no digit picture for '{}' in \"{}\"; skipped", c, dayCount);
      continue;
    }
    engine::GameObject* made = world().Instantiate(dayCountPrefab, row);
    if (!made) return;  // the template is missing: logged by the world, and so for every digit
    made->SetActive(true);
    if (auto* image = made->GetComponentInChildren<engine::UiImage>(true))
      image->sprite = daySprites[digit];
    numberList.emplace_back(made);
  }
}

}  // namespace game
