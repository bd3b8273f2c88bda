#pragma once

#include <cstdint>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
}

namespace game {

// A set of reaction bubbles: each bubble counts and pays once; the last one tapped ends the
// customer's visit.
class ClickExpression : public engine::Component {
 public:
  static constexpr int32_t kCoinsPerBubble = 10;

  std::vector<engine::Ref<engine::Button>> curButtonList;  // content
  int32_t curClickIndex = 0;
  std::vector<engine::Sprite> sprites;  // content, unused

  void awake() override;
  void onEnable() override;
  void OnClick(engine::Button* button);
  void AllExpressionHide();

 private:
  void bindButtons();

  std::vector<const engine::Button*> tapped_;
};

}  // namespace game
