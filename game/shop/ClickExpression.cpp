/*
 * Handles taps on a set of reaction bubbles. Each showing resets the count and rebinds the
 * buttons; OnClick then plays the bubble's reaction, hides its picture and pays its coins a little
 * later, while AllExpressionHide clears the set without paying.
 */
#include "game/shop/ClickExpression.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/EventCenter.h"
#include "game/shop/ExpressionAni.h"
#include "game/shop/ExpressionCoin.h"
#include "game/shop/ShopSound.h"

namespace game {
namespace {

// A bubble still fading in would otherwise come back after its tap.
void clear(engine::UiImage* image) {
  if (!image) return;
  engine::tweens().killByTarget(image);
  // Only the picture turns transparent and the button stays active, which is why tapped_ has to
  // reject repeated taps.
  image->color = {1.0f, 1.0f, 1.0f, 0.0f};
}

}  // namespace

void ClickExpression::awake() {
  EventCenter::AddListener(EventType::AllExpressionHide, life(),
                           CallBack<>::bind<&ClickExpression::AllExpressionHide>(this));
}

void ClickExpression::onEnable() {
  // A new showing is a new set: the taps of the last customer do not count for this one.
  curClickIndex = 0;
  tapped_.clear();
  bindButtons();
}

void ClickExpression::bindButtons() {
  for (const auto& ref : curButtonList) {
    engine::Button* button = ref.get();
    if (!button) continue;
    // Binding runs on every showing, so without this the listeners would pile up.
    button->onClick.removeAllListeners();
    button->onClick.addListener([this, button] { OnClick(button); }, life());
  }
}

void ClickExpression::OnClick(engine::Button* button) {
  if (!button || std::ranges::find(tapped_, button) != tapped_.end()) return;
  tapped_.push_back(button);
  ++curClickIndex;
  playShopSound(SoundEnum::Click);
  auto* bubble = button->GetComponent<ExpressionAni>();
  const float t = bubble ? bubble->ShowSkeletonGraphic() : 0.0f;
  clear(bubble ? bubble->image.get() : button->GetComponent<engine::UiImage>());
  // A set of three ends the visit on the third different tap, without waiting for that bubble's
  // coins.
  if (curClickIndex == static_cast<int32_t>(curButtonList.size()))
    EventCenter::Broadcast(EventType::GameOverRole);
  // Coins come halfway through the reaction: a length of 1.2 seconds pays after 0.6, and a button
  // without ExpressionAni gets a zero delay.
  world().after(life(), t / 2.0f, [coin = engine::Ref(button->GetComponent<ExpressionCoin>())] {
    if (coin) coin->CoinShow(kCoinsPerBubble);
  });
}

void ClickExpression::AllExpressionHide() {
  for (const auto& ref : curButtonList) {
    engine::Button* button = ref.get();
    if (!button) continue;
    auto* bubble = button->GetComponent<ExpressionAni>();
    clear(bubble ? bubble->image.get() : button->GetComponent<engine::UiImage>());
    button->onClick.removeAllListeners();
  }
}

}  // namespace game
