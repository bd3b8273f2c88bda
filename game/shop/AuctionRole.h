#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class AuctionFontImage;

// The four bidders of the auction: drawn from the shop's characters (never the VIP ones), they
// stand at their places, bid, leave for the exit, come back when called, and the winner walks to
// the stage, applauds, photographs the case and leaves.
class AuctionRole : public engine::Component {
 public:
  static constexpr int kBidders = 4, kExit = 4, kStage = 5;
  static constexpr float kLeaveTime = 2.0f, kWalkTime = 1.0f, kComeBackWalk = 2.0f,
                         kGrowTime = 1.5f, kPhotoTime = 3.0f, kVomitTime = 4.0f;

  std::vector<std::string> roleGameObjects;                      // editor: character templates
  std::vector<std::string> roleSex;                              // editor: "M" or "F" per character
  std::array<engine::Ref<engine::GameObject>, 6> rolePositions;  // editor: 4 places, exit, stage
  std::array<engine::Ref<AuctionFontImage>, kBidders> fontGameObjects;  // editor
  engine::Ref<AuctionFontImage> highestPriceObject;                     // editor
  engine::Sprite phoneSprite;  // editor: the case as the winner holds it
  std::vector<engine::Ref<engine::GameObject>> roleQueueList;
  std::vector<int32_t> numbers{0, 2, 3, 4, 6, 7, 8, 10, 11, 12, 14, 15};
  std::vector<int32_t> selectedNumbers;
  int32_t curLeaveIndex = 0;
  engine::Ref<engine::GameObject> curAcceptRole;
  bool isAccept = false;
  bool isComeBack = false;
  bool IsHighest = false;

  void awake() override { GetRoles(); }

  void GetRoles();
  void CreateRole(int place, int32_t character);
  void Bid(int place);
  void Leave(int place);
  void ComeBack(int place);
  void Accept(int place);
  void Photo(int place);
  void ShowModel();
  void OffAllFont();

  // The bidder at a place while it is there and active; nullptr otherwise.
  engine::GameObject* bidder(int place) const;
  std::string sexOf(int place) const;
  // Plays a named animation on the figure (its picture moves to it).
  static void Play(engine::GameObject& role, std::string_view animation);

 private:
  void showBubble(AuctionFontImage* bubble, int place);
  glm::vec3 spot(int marker) const;
};

}  // namespace game
