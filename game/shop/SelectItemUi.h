#pragma once

#include <cstdint>

#include "engine/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/EventType.h"

namespace game {

// One item of a selection list in a craft scene. A tap on an open item selects it and broadcasts
// SelectItemUI, then the list's own event, with the item's key; a locked item is used after a
// watched video, in this list only.
class SelectItemUi : public engine::Component {
 public:
  // The special spray colours that wear a "new" badge until first sprayed.
  static constexpr int32_t kFirstSpecial = 10, kLastSpecial = 12;

  engine::Ref<engine::Button> selectItemButton;    // editor
  engine::Ref<engine::GameObject> lockGameObject;  // editor
  engine::Ref<engine::UiImage> selectItemImage;    // editor
  engine::Ref<engine::GameObject> adGameObject;    // editor
  engine::Ref<engine::UiImage> selectItemFram;     // editor: frame, also the item's backdrop
  bool isPendant = false;                          // editor
  engine::Ref<engine::GameObject> newGameObj;      // editor, optional
  int32_t CurId = 0;
  EventType CurrentType = EventType::SelectColor;
  engine::Sprite curSprite;
  int32_t curIndex = 0;

  void onEnable() override;
  void onDisable() override;

  void SelectItemUiStart(int32_t id, engine::Sprite sprite, bool isLock, EventType currentType,
                         int32_t index);
  void SetItemFram(const engine::Sprite& texture);
  void SelectItemOnclick();
  void ADOnclick();
  void OffItemOnclick(int32_t id);
  void DeleteNew(int32_t id);

  bool locked() const { return locked_; }

 private:
  static bool special(int32_t id) { return id >= kFirstSpecial && id <= kLastSpecial; }
  void showFrame(bool on);

  bool locked_ = false;
};

}  // namespace game
