/*
 * Stages the bidders of an auction: picks characters, places their figures, and animates bidding,
 * leaving, returning, accepting and posing for the photo. A bidder is known by its place, which
 * indexes the chosen characters, the figures and the bubbles alike, so those lists must stay in
 * step. Movement runs as tweens on the figure's transform, and ComeBack and Accept kill the
 * running ones before the figure changes course. Photo ends by calling Leave after the pose.
 */
#include "game/shop/AuctionRole.h"

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/TransformTweens.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/content/SoundDotDie.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/shop/AuctionFontImage.h"
#include "game/shop/PictureAnimation.h"

namespace game {
namespace {

// The figures are drawn facing the room; one turned away is mirrored.
void face(engine::GameObject& role, bool away) {
  // The sign is set from the absolute value, so repeated calls do not flip the figure back: 0.8
  // turned away twice stays -0.8.
  glm::vec3 s = role.transform().localScale();
  s.x = away ? -std::abs(s.x) : std::abs(s.x);
  role.transform().setLocalScale(s);
}

}  // namespace

void AuctionRole::Play(engine::GameObject& role, std::string_view animation) {
  if (auto* picture = role.GetComponentInChildren<PictureAnimation>())
    picture->Play(animation, false);
}

// Draws without replacement, so an entry is used once: picking position 1 of {4, 7, 9} appends 7
// and leaves {4, 9}. Fewer entries than kBidders simply give fewer bidders.
void AuctionRole::GetRoles() {
  for (int i = 0; i < kBidders && !numbers.empty(); ++i) {
    const int at = engine::random().range(0, static_cast<int32_t>(numbers.size()));
    selectedNumbers.push_back(numbers[at]);
    numbers.erase(numbers.begin() + at);
  }
}

void AuctionRole::CreateRole(int place, int32_t character) {
  engine::GameObject* role = nullptr;
  // The figure gets the same parent as its marker, so the marker's local position can be used for
  // it unchanged.
  if (character >= 0 && character < static_cast<int32_t>(roleGameObjects.size()))
    role = world().Instantiate(
        roleGameObjects[character],
        rolePositions[place] ? rolePositions[place]->transform().parent() : nullptr);
  if (!role) engine::logWarn("AuctionRole: no figure for character {}", character);
  if (role) role->transform().setLocalPosition(spot(place));
  // An empty entry is added even when no figure was made; otherwise later figures would move down
  // a place and no longer match selectedNumbers.
  roleQueueList.emplace_back(role);
}

glm::vec3 AuctionRole::spot(int marker) const {
  return rolePositions[marker] ? rolePositions[marker]->transform().localPosition()
                               : glm::vec3(0.0f);
}

// Returns null for a place out of range, a figure that is gone or one switched off, so callers
// need a single check.
engine::GameObject* AuctionRole::bidder(int place) const {
  if (place < 0 || place >= static_cast<int>(roleQueueList.size())) return nullptr;
  engine::GameObject* role = roleQueueList[place].get();
  return role && role->activeSelf() ? role : nullptr;
}

// Goes from place to character to sex: with selectedNumbers {4, 2}, place 1 reads roleSex[2]. A
// gap at either step falls back to "M".
std::string AuctionRole::sexOf(int place) const {
  const int32_t character =
      place >= 0 && place < static_cast<int>(selectedNumbers.size()) ? selectedNumbers[place] : -1;
  if (character >= 0 && character < static_cast<int32_t>(roleSex.size())) return roleSex[character];
  return "M";
}

void AuctionRole::showBubble(AuctionFontImage* bubble, int place) {
  if (!bubble) return;
  // Set before the bubble is enabled, because its onEnable builds the clip name from Sex.
  // Switching off first makes onEnable run again for a bubble already showing.
  bubble->Sex = sexOf(place);
  bubble->gameObject().SetActive(false);
  bubble->gameObject().SetActive(true);
}

void AuctionRole::Bid(int place) {
  // A random start, then one step for each idling figure, keeps successive idlers different:
  // starting at 1 they play Idle3, Idle1, Idle2.
  int c = engine::random().range(0, 3);
  static constexpr std::array<const char*, 3> kIdles = {"Idle1", "Idle2", "Idle3"};
  for (int j = 0; j < static_cast<int>(roleQueueList.size()); ++j) {
    engine::GameObject* role = bidder(j);
    if (j == place && roleQueueList[j]) {
      Play(*roleQueueList[j], "Chushou");
      // Only places below kBidders have a bubble of their own.
      if (place < kBidders) showBubble(fontGameObjects[place].get(), place);
    } else if (role && j != curLeaveIndex) {
      c = (c + 1) % 3;
      Play(*role, kIdles[c]);
    }
  }
}

void AuctionRole::Leave(int place) {
  engine::GameObject* role = bidder(place);
  if (!role) return;
  AuctionFontImage* bubble = IsHighest ? highestPriceObject.get() : fontGameObjects[place].get();
  if (bubble) bubble->gameObject().SetActive(false);
  // Recorded so that a later Bid leaves this figure's animation alone.
  curLeaveIndex = place;
  Play(*role, "TurnRound");
  face(*role, true);
  // The delay grows by a tenth of a second per place, so place 3 starts its footsteps after 0.3 s;
  // the place also identifies the sound for RolePause on arrival.
  if (SoundDotDie::HasInstance())
    SoundDotDie::Instance()->DelayPlaySound(SoundEnum::Footstep, place, place / 10.0f, true);
  engine::transformTweens::localMove(role->transform(), spot(kExit), kLeaveTime)
      ->setEase(engine::Ease::Linear)
      .onComplete([place] {
        if (SoundDotDie::HasInstance()) SoundDotDie::Instance()->RolePause(place);
      });
}

void AuctionRole::ComeBack(int place) {
  engine::GameObject* role = bidder(place);
  if (!role) return;
  // The walk to the exit must stop here, or it would go on moving the figure after it has turned
  // back.
  engine::tweens().killByTarget(&role->transform());
  face(*role, false);
  // Accept reads this to choose the walk time and the turn on arrival.
  isComeBack = true;
}

void AuctionRole::Accept(int place) {
  // Bubbles are cleared even if the place turns out to have no active figure.
  OffAllFont();
  engine::GameObject* role = bidder(place);
  if (!role) return;
  isAccept = true;
  curAcceptRole = role;
  Play(*role, "WalkTarget");
  // Facing the room also makes x positive before the growth to scale 1; from a mirrored scale, x
  // would pass through zero on the way.
  face(*role, false);
  // Must come before the new sequence, which would otherwise compete with an unfinished walk for
  // the same position.
  engine::tweens().killByTarget(&role->transform());
  auto walk = engine::tweens().sequence();
  walk->append(engine::transformTweens::localMove(role->transform(), spot(kStage),
                                                  isComeBack ? kComeBackWalk : kWalkTime)
                   ->setEase(engine::Ease::Linear));
  walk->appendCallback([this, place] {
    if (isComeBack && place != kBidders - 1 && curAcceptRole) Play(*curAcceptRole, "TurnRound 1");
  });
  walk->append(engine::transformTweens::scale(role->transform(), glm::vec3(1.0f), kGrowTime)
                   ->setEase(engine::Ease::Linear));
  // Gives the sequence the same target as the single moves, so that killByTarget finds it too.
  walk->setTarget(&role->transform(), role->life());
  walk->onComplete([this, place] {
    if (SoundDotDie::HasInstance()) SoundDotDie::Instance()->RolePause(place);
    // The winning bubble waits until the figure has walked and grown, since enabling it also
    // starts its voice line.
    if (IsHighest) showBubble(highestPriceObject.get(), place);
    if (curAcceptRole) Play(*curAcceptRole, "Guzhang");
  });
}

void AuctionRole::Photo(int place) {
  // Sent before the figure is looked up, so listeners hear it even when the place is empty.
  EventCenter::Broadcast(EventType::ShowRoleModel);
  engine::GameObject* role = bidder(place);
  if (!role) return;
  if (SoundDotDie::HasInstance()) SoundDotDie::Instance()->PauseTime(0.5f);
  if (IsHighest && highestPriceObject) highestPriceObject->gameObject().SetActive(false);
  GameController* game = GameController::Instance();
  float pose = kPhotoTime;
  if (game->IsCorrosion) {
    // Cleared at once, so one corrosion spoils one photo; the vomiting pose also has its own
    // duration.
    game->IsCorrosion = false;
    Play(*role, "Vomiting");
    pose = kVomitTime;
  } else {
    Play(*role, "Paizhao");
  }
  // Leave looks the figure up again, so one switched off during the pose is not moved.
  world().after(life(), pose, [this, place] { Leave(place); });
}

void AuctionRole::ShowModel() {
  if (!curAcceptRole) return;
  engine::GameObject* phone = world().CreateGameObject("Phone");
  phone->transform().SetParent(&curAcceptRole->transform(), false);
  auto* rect = phone->AddComponent<engine::RectTransform>();
  rect->sizeDelta = {90.0f, 160.0f};
  rect->anchoredPosition = {70.0f, -20.0f};
  auto* picture = phone->AddComponent<engine::UiImage>();
  picture->sprite = phoneSprite;
  picture->preserveAspect = true;
  // The phone is only a picture and must not catch clicks meant for what lies behind it.
  picture->raycastTarget = false;
}

void AuctionRole::OffAllFont() {
  for (auto& bubble : fontGameObjects)
    if (bubble) bubble->gameObject().SetActive(false);
  if (highestPriceObject) highestPriceObject->gameObject().SetActive(false);
}

}  // namespace game
