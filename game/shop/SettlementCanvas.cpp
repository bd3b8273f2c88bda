#include "game/shop/SettlementCanvas.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/FrozenModel.h"
#include "engine/scene/World.h"
#include "game/core/GameController.h"
#include "game/core/GameLinks.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SceneNameForIndex.h"
#include "game/shop/CoinLedger.h"
#include "game/shop/GoldCoinController.h"
#include "game/shop/RewardController.h"
#include "game/shop/ShopSound.h"

namespace game {
namespace {

constexpr float kStandLowered = -52.0f;
constexpr int kHomePlacement = 1;  // the ad kit's Home placement

int kindSlot() {
  const int32_t kind = GameController::Instance()->ModeIndex;
  return kind == 0 || kind == 1 ? kind : 2;
}

}  // namespace

void SettlementCanvas::start() {
  opening();
}

void SettlementCanvas::opening() {
  if (opened_) return;
  opened_ = true;
  const int kind = kindSlot();
  if ((settlementCaseParent = caseList[kind])) {
    engine::Transform& stand = settlementCaseParent->transform();
    settlementCasePos = stand.localPosition();
    settlementCaseParent->SetActive(true);
    stand.setLocalPosition({settlementCasePos.x, kStandLowered, settlementCasePos.z});
  }
  showCase();
  if (receiveButton) receiveButton->onClick.addListener([this] { ReceiveOnclick(); }, life());
}

void SettlementCanvas::showCase() {
  engine::GameObject* model = GameController::Instance()->GameModel.get();
  auto* frozen = model ? model->GetComponent<engine::FrozenModelView>() : nullptr;
  engine::GameObject* parent = caseParentList[kindSlot()].get();
  if (!frozen || !frozen->model || !parent) {
    engine::logWarn("SettlementCanvas: no finished case to stand on the page");
    return;
  }
  // The stand is a place in the scene, not on the page: the case is drawn by the camera.
  parent->transform().SetParent(nullptr, false);
  parent->transform().setPosition(model->transform().position());
  parent->SetActive(true);
  stand_ = parent;
  caseView_ = frozen->model->makeView(world(), &parent->transform());
  caseView_->transform().setLocalPosition(glm::vec3(0.0f));
  caseView_->transform().setLocalEulerAngles(glm::vec3(0.0f));
}

void SettlementCanvas::SettlementCanvasStart(int32_t money, int32_t startsCount) {
  if (started_) {
    engine::logWarn("SettlementCanvas: the settlement has started already");
    return;
  }
  started_ = true;
  opening();
  GameController& gc = *GameController::Instance();
  if (settlementCaseParent) settlementCaseParent->transform().setLocalPosition(settlementCasePos);
  if (photoHide) photoHide->SetActive(true);
  if (sliderController) sliderController->SliderStart(defaultSliderValue);
  getMoney = money + gc.VIPGoldCoinCount;
  GoldCoinController::Instance()->AddGoldCoinCount = getMoney;
  if (moneyText) moneyText->text = std::to_string(getMoney);
  if (settlementAni) settlementAni->SettlementAniStart(startsCount);
  gc.VIPGoldCoinCount = 0;
  gc.ReportLevelWon(gc.ReportedLevelIndex);
  if (tickerAni) {
    tickerAni->StartCoin = getMoney;
    tickerAni->onDoubled = [this] {
      if (!leave()) return;
      world().after(life(), kDoubleExitDelay, [this] { backToShop(); });
    };
    tickerAni->gameObject().SetActive(true);
    tickerAni->setEnabled(true);
  }
  world().after(life(), kCoinDelay, [this] {
    payCoins();
    playShopSound(SoundEnum::Win);
  });
}

void SettlementCanvas::payCoins() {
  settle(coinEffect.get() != nullptr, "settlement");
}

// The level ends in one saved step, once its photo is on disk: its count, its mark as settled and
// its coins (or the burst that pays them) are committed together (its report came as the page
// opened). A run that ends before it
// plays the level again, unpaid; one that ends after it finds the customer gone.
void SettlementCanvas::settle(bool burst, std::string_view reason) {
  if (paid_) return;
  paid_ = true;
  if (!GameController::HasInstance() || !GameController::Instance()->IsInitialised()) {
    engine::logError("settlement: no game state to settle the level in ({}); it is played again",
                     reason);
    return;
  }
  if (gameLinks().photoWritesDone) gameLinks().photoWritesDone();
  engine::PreferenceStore::Transaction together(engine::prefs());
  GameController& gc = *GameController::Instance();
  gc.CountLevelWon();
  QXLocalStorage::setIntItem(SaveKeys::SettledLevel.name, gc.LevelIndex);
  engine::logInfo("settlement: level {} settled for {} coins", gc.LevelIndex, getMoney);
  if (burst) {
    GoldCoinController::Instance()->AddGoldCoinCount = getMoney;
    coinEffect->CoinEffectShow();
  } else {
    CoinLedger::Instance()->credit(getMoney, reason);
  }
}

void SettlementCanvas::onDestroy() {
  // Left before the burst flew (a scene change in the first half second): still paid, once.
  if (started_) settle(false, "settlement left early");
  if (stand_) world().Destroy(stand_.get());  // taken off the page, so not destroyed with it
}

bool SettlementCanvas::leave() {
  if (leaving_) return false;
  leaving_ = true;
  if (receiveButton) receiveButton->setInteractable(false);
  return true;
}

void SettlementCanvas::ReceiveOnclick() {
  if (!leave()) return;
  if (tickerAni) tickerAni->Close();
  playShopSound(SoundEnum::Click);
  backToShop();
}

void SettlementCanvas::backToShop() {
  // A VIP order's open modes end with its settlement, whichever way it is left.
  if (RewardController::Instance()->IsVipOrder()) RewardController::Instance()->GetGameMode();
  if (gameLinks().showInterstitial) gameLinks().showInterstitial(kHomePlacement);
  GameController::Instance()->LoadTargetScene(MainScene);
}

}  // namespace game
