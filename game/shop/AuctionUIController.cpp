/*
 * Runs the auction as a one-way sequence of stages. AuctionStart puts up the case and the first
 * bid, and NextOnclick brings the next bidder and price until the fourth, when Stage3 offers the
 * final choice. Both accept buttons and the best-bid video end in AcceptOnclick, which saves the
 * sale and schedules Stage2; Over then clears the podium and schedules the return to the shop.
 * stage_ and videoOpen_ decide whether a tap or a late answer still counts. curRoleIndex counts
 * from 1 while places and priceList count from 0, so the current bidder stands at curRoleIndex -
 * 1.
 */
#include "game/shop/AuctionUIController.h"

#include <algorithm>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Random.h"
#include "engine/render/FrozenModel.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "game/content/SoundEnum.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/GameLinks.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"
#include "game/core/SceneNameForIndex.h"
#include "game/modes/BottomLight.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/modes/RotationAni.h"
#include "game/shop/AuctionRole.h"
#include "game/shop/CoinGift.h"
#include "game/shop/PictureAnimation.h"
#include "game/shop/PieceCopy.h"
#include "game/shop/RewardedVideo.h"
#include "game/shop/ShopSound.h"
#include "game/shop/ShowHide.h"

namespace game {
namespace {

int32_t drawBid() {
  return engine::random().range(AuctionUIController::kMinBid, AuctionUIController::kMaxBid);
}

}  // namespace

engine::GameObject* AuctionUIController::copyCase(engine::Transform* parent) {
  // The finished case as it left the workshop, stickers, pendant and all.
  const engine::GameObject* finished = GameController::Instance()->GameModel.get();
  const auto* frozen = finished ? finished->GetComponent<engine::FrozenModelView>() : nullptr;
  // A frozen model gives a complete view of the finished case, so neither prefab nor any material
  // copying is needed on this path.
  if (frozen && frozen->model) {
    engine::GameObject* view = frozen->model->makeView(world(), parent);
    view->transform().setLocalEulerAngles(glm::vec3(0.0f));
    engine::logInfo("AuctionUIController: on the podium the finished {}", view->name());
    return view;
  }
  engine::GameObject* copy =
      orderPrefab.empty() ? nullptr : world().Instantiate(orderPrefab, parent);
  // The fallback covers both an empty orderPrefab and one that could not be instantiated.
  if (!copy) copy = world().Instantiate(testPrefab, parent);
  if (!copy) {
    engine::logError("AuctionUIController: no case to auction ({} or {})", orderPrefab, testPrefab);
    return nullptr;
  }
  // On the podium the case only turns with it.
  for (auto* stage : copy->GetComponentsInChildren<CaseAni_ctr>(true)) stage->setEnabled(false);
  copy->transform().setLocalPosition(glm::vec3(0.0f));
  copy->transform().setLocalEulerAngles(glm::vec3(0.0f));
  engine::logInfo("AuctionUIController: on the podium {}{}", copy->name(),
                  finished ? ", wearing the finished case" : "");
  if (!finished) return copy;
  const auto from = finished->GetComponentsInChildren<engine::MeshRenderer>(true);
  const auto to = copy->GetComponentsInChildren<engine::MeshRenderer>(true);
  // Renderers are paired purely by their position in the two lists, so equal counts are the
  // precondition for the copy below. With 5 on one side and 4 on the other, the indexes would run
  // past the shorter list or dress the wrong parts.
  if (from.size() != to.size()) {
    engine::logWarn("AuctionUIController: the finished case does not match {}; shown blank",
                    orderPrefab);
    return copy;
  }
  for (size_t i = 0; i < to.size(); ++i) {
    to[i]->material = from[i]->material;
    to[i]->properties = from[i]->properties;
  }
  keepPicturesOf(*finished, *copy);
  return copy;
}

void AuctionUIController::start() {
  playShopSound(SoundEnum::Cheer);
  AuctionStart();
}

void AuctionUIController::onEnable() {
  EventCenter::AddListener(EventType::ShowRoleModel, life(),
                           CallBack<>::bind<&AuctionUIController::ShowRoleModel>(this));
}

void AuctionUIController::onDisable() {
  EventCenter::RemoveListener(EventType::ShowRoleModel,
                              CallBack<>::bind<&AuctionUIController::ShowRoleModel>(this));
}

// Old listeners are removed before the new one is added, so wiring a button twice still gives one
// call per tap. This also drops listeners added elsewhere, and it makes a hidden button visible
// again.
void AuctionUIController::wire(const engine::Ref<engine::Button>& button,
                               void (AuctionUIController::*handler)()) {
  if (!button) return;
  button->gameObject().SetActive(true);
  button->onClick.removeAllListeners();
  button->onClick.addListener([this, handler] { (this->*handler)(); }, life());
}

// Panel 0 is the bidding, 1 the sale and 2 the final choice. An index that matches no panel, such
// as the -1 passed by AcceptOnclick, hides them all.
void AuctionUIController::showPanel(int panel) {
  for (size_t i = 0; i < stageList.size(); ++i)
    setShown(stageList[i], static_cast<int>(i) == panel);
}

void AuctionUIController::showBid(int32_t bid) {
  // The sale pays shownBid_, not the text, so the amount stays right even when no text is
  // attached.
  shownBid_ = bid;
  if (coreModelText) coreModelText->text = std::to_string(bid);
}

void AuctionUIController::showRoleNumber() {
  if (curRoleCountImage)
    curRoleCountImage->text = fmt::format("{}/{}", curRoleIndex, AuctionRole::kBidders);
}

void AuctionUIController::AuctionStart() {
  const Level_Info& order = GameController::Instance()->CurDayLevelInfos.CurLevelInfos;
  engine::logInfo("AuctionUIController: level {} under the hammer{}", order.LevelId,
                  order.IsAuction == 1 ? "" : " (not an auction order)");
  // The loop stops at the shorter of the four places and the chosen characters, so a short
  // selection leaves the later places unfilled.
  if (auctionRole)
    for (int place = 0; place < AuctionRole::kBidders &&
                        place < static_cast<int>(auctionRole->selectedNumbers.size());
         ++place)
      auctionRole->CreateRole(place, auctionRole->selectedNumbers[place]);
  if (coreModelTransform) curGameObject = copyCase(&coreModelTransform->transform());
  // One bid is stored per bidder, in order of appearance, so priceList[place] is the offer of that
  // place. OptimalOnclick relies on this to turn a price back into a bidder.
  priceList.push_back(drawBid());
  showBid(priceList.back());
  if (auctionRole) auctionRole->Bid(0);
  showRoleNumber();
  setShown(soldImage, false);
  showPanel(0);
  wire(nextButton, &AuctionUIController::NextOnclick);
  wire(stage1AcceptButton, &AuctionUIController::AcceptOnclick);
}

void AuctionUIController::NextOnclick() {
  playShopSound(SoundEnum::Click);
  if (stage_ != Stage::Bidding || curRoleIndex >= AuctionRole::kBidders) return;
  if (auctionRole) {
    // Before the increment, curRoleIndex - 1 is the bidder on show and curRoleIndex is the place
    // of the next one. On the first tap it is 1, so place 0 leaves, place 1 bids and the counter
    // then reads 2/4.
    auctionRole->Leave(curRoleIndex - 1);
    auctionRole->Bid(curRoleIndex);
  }
  ++curRoleIndex;
  showRoleNumber();
  priceList.push_back(drawBid());
  showBid(priceList.back());
  // The third tap brings the fourth bidder, and with nobody left to call the choice narrows to
  // this bid or the best one.
  if (curRoleIndex == AuctionRole::kBidders) Stage3();
}

void AuctionUIController::Stage3() {
  stage_ = Stage::FinalChoice;
  showPanel(2);
  setShown(nextButton, false);
  setShown(stage1AcceptButton, false);
  wire(optimalButton, &AuctionUIController::OptimalOnclick);
  wire(stage3AcceptButton, &AuctionUIController::Accept3Onclick);
}

void AuctionUIController::askVideo(std::string what, Stage during, std::function<void()> watched) {
  if (stage_ != during || videoOpen_) return;
  videoOpen_ = true;
  const engine::Ref<AuctionUIController> ref(this);
  rewardedVideo().ADVideoPlay(
      {[ref, during, watched] {
         if (!ref) return;
         // The flag must be cleared before watched runs, because the best-bid callback calls
         // AcceptOnclick, which does nothing while a video is open. The callbacks use a bare this,
         // so they may only run after the ref check above.
         ref->videoOpen_ = false;
         // The auction may have gone on while the video played.
         if (ref->stage_ == during) watched();
       },
       [ref, what](const std::string& why) {
         engine::logInfo("AuctionUIController: no {} without the video ({})", what, why);
         if (ref) ref->videoOpen_ = false;
       }});
}

void AuctionUIController::OptimalOnclick() {
  playShopSound(SoundEnum::Click);
  askVideo("best bid", Stage::FinalChoice, [this] {
    const auto best = std::ranges::max_element(priceList);  // the first of equal bids
    // With bids 210, 280, 250 and 280 the first 280 wins: place is 1, curRoleIndex becomes 2 and
    // the counter reads 2/4. AcceptOnclick then sells to that bidder.
    const int place = static_cast<int>(best - priceList.begin());
    showBid(*best);
    curRoleIndex = place + 1;
    showRoleNumber();
    // NextOnclick has sent places 0 to 2 away by now, but the fourth bidder never left and needs
    // no calling back.
    if (place != AuctionRole::kBidders - 1 && auctionRole) {
      auctionRole->IsHighest = true;
      auctionRole->ComeBack(place);
    }
    AcceptOnclick();
  });
}

void AuctionUIController::AcceptOnclick() {
  playShopSound(SoundEnum::Click);
  if ((stage_ != Stage::Bidding && stage_ != Stage::FinalChoice) || videoOpen_) return;
  // Moving the stage on first makes a second accept tap, or a tap on next, return at its guard, so
  // the coins are given once.
  stage_ = Stage::Hammer;
  showPanel(-1);
  if (bottomLight) bottomLight->IsRotate = false;
  if (rotationAni) rotationAni->StopAni();
  if (auctionRole)
    for (int place = 0; place < AuctionRole::kBidders; ++place) {
      // Places that left earlier are told to leave again here, so Leave has to cope with a bidder
      // who is already gone.
      if (place == curRoleIndex - 1)
        auctionRole->Accept(place);
      else
        auctionRole->Leave(place);
    }
  if (skeletonAnimation) {
    skeletonAnimation->gameObject().SetActive(true);
    skeletonAnimation->Play("animation", false);
  }
  playShopSound(SoundEnum::AuctionHammer);
  engine::logInfo("AuctionUIController: sold to bidder {} for {}", curRoleIndex, shownBid_);
  {
    // The sale is one saved step: the won level's count, the auction marked done and the coins
    // (the report follows with the sold panel). A run that ends after it opens on the same
    // customer's craft order, not on the auction again.
    engine::PreferenceStore::Transaction together(engine::prefs());
    // The level index is read before the win is counted and kept in soldLevel_, because Stage2
    // reports it only after the delay.
    soldLevel_ = GameController::Instance()->ReportedLevelIndex;
    GameController::Instance()->CountLevelWon();
    QXLocalStorage::setIntItem(SaveKeys::IsFinishAuction.name, 1);
    giveCoins(coinEffect.get(), shownBid_, "auction");
  }
  world().after(life(), kSoldDelay, [this] { Stage2(); });
}

void AuctionUIController::Stage2() {
  if (stage_ != Stage::Hammer) return;
  stage_ = Stage::Sold;
  showPanel(1);
  setShown(soldImage, true);
  // A bid accepted during the bidding never passes through Stage3, so the next and first accept
  // buttons may still be visible here.
  for (const auto* b : {&nextButton, &stage1AcceptButton, &optimalButton, &stage3AcceptButton})
    setShown(*b, false);
  wire(obtainButton, &AuctionUIController::ObtainOnclick);
  wire(abandonButton, &AuctionUIController::AbandonOnclick);
  GameController::Instance()->ReportLevelWon(soldLevel_);
}

void AuctionUIController::ObtainOnclick() {
  playShopSound(SoundEnum::Click);
  // If the video is not watched, the stage stays at Sold and both buttons keep working, so the
  // player can try again or decline.
  askVideo("extra coins", Stage::Sold, [this] {
    giveCoins(coinEffect.get(), kExtraCoins, "auction video");
    Over();
  });
}

void AuctionUIController::AbandonOnclick() {
  playShopSound(SoundEnum::Click);
  // Leaving while the video is open would move the stage to Over, and the answer would then be
  // dropped along with its coins.
  if (videoOpen_) return;
  Over();
}

void AuctionUIController::Over() {
  if (stage_ != Stage::Sold) return;
  // Both the extra-coins callback and the decline button end here, and setting the stage at once
  // lets only the first of them schedule the scene change.
  stage_ = Stage::Over;
  setShown(obtainButton, false);
  setShown(abandonButton, false);
  setShown(model, false);
  if (curGameObject) world().Destroy(curGameObject.get());
  if (auctionRole) auctionRole->Photo(curRoleIndex - 1);
  // The five seconds outlast the three of AuctionRole::kPhotoTime. The callback uses no member of
  // this component, only the global controller and links.
  world().after(life(), kLeaveDelay, [] {
    if (gameLinks().showInterstitial) gameLinks().showInterstitial(kHomeLocation);
    GameController* game = GameController::Instance();
    game->IsGameLobby = true;
    QXLocalStorage::setIntItem(SaveKeys::IsFinishAuction.name, 1);
    engine::logInfo("AuctionUIController: back to the shop with the same order");
    game->LoadTargetScene(MainScene);
  });
}

void AuctionUIController::ShowRoleModel() {
  if (bottomLight) bottomLight->gameObject().SetActive(false);
  setShown(skeletonAnimation, false);
  if (auctionRole) auctionRole->ShowModel();
  // The copy is only hidden here; destroying it is left to Over.
  setShown(curGameObject, false);
}

}  // namespace game
