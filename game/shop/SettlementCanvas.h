#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/shop/CoinEffect.h"
#include "game/shop/SettlementAni.h"
#include "game/shop/SliderController.h"
#include "game/shop/TickerAni.h"

namespace game {

// The settlement page (8): the finished case on its stand, the stars, the coins earned, the
// treasure bar's quarter and the multiplier ticker, and the two ways back to the shop. The coins
// are credited once, however the page is left: a page gone before its coin burst pays them then.
class SettlementCanvas : public engine::Component {
 public:
  static constexpr float kCoinDelay = 0.5f;
  static constexpr float kDoubleExitDelay = 2.0f;

  engine::Ref<engine::Button> receiveButton;                // editor
  engine::Ref<SliderController> sliderController;           // editor
  engine::Ref<engine::GameObject> photoHide;                // editor
  std::array<engine::Ref<engine::GameObject>, 3> caseList;  // editor: stand per model kind
  engine::Ref<engine::Text> moneyText;                      // editor: the coins earned
  float defaultSliderValue = 0.25f;
  engine::Ref<SettlementAni> settlementAni;  // editor
  engine::Ref<CoinEffect> coinEffect;        // editor
  // Editor: where the case copy stands, per model kind; each is placed where the piece stood.
  std::array<engine::Ref<engine::GameObject>, 3> caseParentList;
  engine::Ref<TickerAni> tickerAni;  // editor
  int32_t getMoney = 0;
  glm::vec3 settlementCasePos{0.0f};
  engine::Ref<engine::GameObject> settlementCaseParent;

  void start() override;
  void onDestroy() override;

  void SettlementCanvasStart(int32_t money, int32_t startsCount);
  void ReceiveOnclick();
  // The case copy shown on the stand, if there is one.
  engine::GameObject* caseView() const { return caseView_.get(); }

 private:
  // What the page does as it opens, before the settlement starts.
  void opening();
  void showCase();
  void payCoins();
  void settle(bool burst, std::string_view reason);
  // The one way off the page; a second exit does nothing.
  bool leave();
  void backToShop();

  engine::Ref<engine::GameObject> caseView_, stand_;
  bool opened_ = false, started_ = false, paid_ = false, leaving_ = false;
};

}  // namespace game
