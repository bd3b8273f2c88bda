#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec2.hpp>

namespace game {

// A tab bar of the sticker panel: toggle i shows its child 0 (the selected look), hides its
// child 1 and shows panel i; every other toggle shows its child 1, hides its child 0 and its panel.
class ToggleSticker : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> toggles, stickers;

  // Clicks on a toggle's button select it.
  void start() override;
  void Select(int index);
};

// The other tab bar: button i takes the selected size (that of `background`) and shows its
// child 2 and panel i; the others take the unselected size (that of `check`) and hide theirs. The
// row's layout is suspended while the sizes change and laid out again after.
class StickerButtonAni : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> buttonList, selectList;
  engine::Ref<engine::GameObject> background, check;

  void start() override;
  void Select(int index);

 private:
  glm::vec2 selectedSize_{0.0f}, unselectedSize_{0.0f};
};

}  // namespace game
