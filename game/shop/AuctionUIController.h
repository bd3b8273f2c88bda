#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace game {

class AuctionRole;
class BottomLight;
class CoinEffect;
class PictureAnimation;
class RotationAni;

// The auction of a finished case: four bidders in turn, accept a bid or go on, a video for the
// best bid after the fourth, the hammer and the coins, a video for extra coins, the winner's
// photograph, then back to the shop where the customer waits with the same order. Each step runs
// once: a second tap, or a video answering late, finds the auction past it.
class AuctionUIController : public engine::Component {
 public:
  enum class Stage { Bidding, FinalChoice, Hammer, Sold, Over };

  static constexpr int32_t kMinBid = 200, kMaxBid = 300;  // drawn in [min, max)
  static constexpr int32_t kExtraCoins = 999;
  static constexpr float kSoldDelay = 2.5f, kLeaveDelay = 5.0f;
  static constexpr int kHomeLocation = 1;

  engine::Ref<engine::GameObject> coreModelTransform;             // editor: the podium anchor
  engine::Ref<engine::Text> coreModelText;                        // editor: the current bid
  engine::Ref<engine::Text> curRoleCountImage;                    // editor: the bidder's number
  engine::Ref<engine::GameObject> soldImage;                      // editor
  engine::Ref<engine::Button> nextButton, stage1AcceptButton;     // editor
  engine::Ref<engine::Button> optimalButton, stage3AcceptButton;  // editor
  engine::Ref<engine::Button> obtainButton, abandonButton;        // editor
  std::vector<engine::Ref<engine::GameObject>> stageList;         // editor: 3 panels
  engine::Ref<AuctionRole> auctionRole;                           // editor
  std::string testPrefab;   // editor: the case auctioned when no finished case exists
  std::string orderPrefab;  // editor: the blank model of the current order
  engine::Ref<PictureAnimation> skeletonAnimation;  // editor: the hammer
  engine::Ref<CoinEffect> coinEffect;               // editor
  engine::Ref<RotationAni> rotationAni;             // editor
  engine::Ref<BottomLight> bottomLight;             // editor
  engine::Ref<engine::GameObject> model;            // editor: the podium
  std::vector<int32_t> priceList;
  int32_t curRoleIndex = 1;
  engine::Ref<engine::GameObject> curGameObject;

  void start() override;
  void onEnable() override;
  void onDisable() override;

  void AuctionStart();
  void NextOnclick();
  void AcceptOnclick();
  void Stage2();
  void Stage3();
  void OptimalOnclick();
  void Accept3Onclick() { AcceptOnclick(); }
  void ObtainOnclick();
  void AbandonOnclick();
  void Over();
  void ShowRoleModel();

  Stage stage() const { return stage_; }
  int32_t shownBid() const { return shownBid_; }
  // The case for the podium: the order's blank model wearing the finished case's materials, or
  // the fallback case; its stage controller is left off.
  engine::GameObject* copyCase(engine::Transform* parent);

 private:
  void showBid(int32_t bid);
  void showRoleNumber();
  void showPanel(int panel);
  void wire(const engine::Ref<engine::Button>& button, void (AuctionUIController::*handler)());
  // Asks for a video; `watched` runs only if the auction is still at `during` when it answers.
  void askVideo(std::string what, Stage during, std::function<void()> watched);

  Stage stage_ = Stage::Bidding;
  int32_t shownBid_ = 0;
  int32_t soldLevel_ = 0;   // the level the sale counted, reported when the sold panel shows
  bool videoOpen_ = false;  // a video is on screen: its buttons wait for the answer
};

}  // namespace game
