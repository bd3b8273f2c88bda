#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/content/PaintColor.h"
#include "game/core/SaveKeys.h"

namespace game {

class BottomLight;
class CoinEffect;

// One day slot of the sign-in week.
class SignDay : public engine::Component {
 public:
  static constexpr float kClaimedAlpha = 101.0f / 255.0f;

  engine::Ref<engine::GameObject> curBackImage;  // editor: highlight of the slot to claim
  engine::Ref<engine::GameObject> cover;         // editor
  engine::Ref<engine::GameObject> tickImage;     // editor
  engine::Ref<engine::Text> dayImage;            // editor: the day number
  engine::Ref<CoinEffect> coinEffect;            // editor
  engine::Ref<engine::Text> numberLayout;        // editor: the slot's coins
  engine::Ref<engine::UiImage> goldCoinImage;    // editor
  int32_t coinCount = 0;
  bool claimed = false;

  void SignDayStart(bool isSign, int32_t dayCount, int32_t money);
  void IsDay();
  // Shows the slot claimed and pays its coins through its burst.
  void SignDayOnclick();

 private:
  void showClaimed();
};

// The weekly sign-in page: six days of coins and a seventh reward (a reserved locked spray
// colour, or coins), one claim per calendar day, a new week whenever the week number changes.
class SignCanvas : public engine::Component {
 public:
  static constexpr int kDays = 7;
  static constexpr int32_t kSeventhCoins = 1000;
  static constexpr float kSprayWidth = 100.0f;
  // Years of the day stamp and of the saved week number: the older keys hold none, so a stamp or a
  // week from a year before would otherwise still count. 0 (absent): an older save, taken as is.
  static constexpr IntKey SignDayYear{"SignDayYear", 0};
  static constexpr IntKey weekYear{"weekYear", 0};

  engine::Ref<engine::Button> offButton, receiveButton, doubleButton;  // editor
  std::string signPrefab;                                              // editor: a SignDay
  engine::Ref<engine::GameObject> signParent;                          // editor
  engine::Ref<engine::UiImage> sprayImage;                             // editor
  std::array<bool, kDays> signStatus{};
  std::vector<engine::Ref<SignDay>> signDayList;
  int32_t weekNumber = 0;
  std::array<int32_t, 6> dayGold{100, 150, 200, 300, 400, 500};
  engine::Ref<BottomLight> bottomLight;  // editor
  bool IsSevenDayReward = true;
  std::shared_ptr<PaintColor> sevenColor;
  engine::Sprite goldCoinSprite;                // editor
  engine::Ref<CoinEffect> coinEffect;           // editor
  engine::Ref<engine::GameObject> signedImage;  // editor
  int32_t dayNumber = 0;

  void start() override;

  bool IsToDaySign();
  void Regress();
  void LoadSignStatus();
  void SaveSignStatus() const;
  void SignCanvasStart();
  void ReceiveOnclick();
  void DoubleOnclick();
  void OffOnclick();

  // Whether today may still be claimed.
  bool CanClaim() const;
  // Monday 0 to Sunday 6 of a weekday counted from Sunday 0.
  static int32_t DayNumber(int weekday);
  // Month and day joined by "-", without leading zeros.
  static std::string DateStamp(const engine::DateTime& day);
  static std::string StatusText(const std::array<bool, kDays>& status);
  // Seven "True"/"False" parts joined by ","; nothing for any other text.
  static std::optional<std::array<bool, kDays>> ParseStatus(const std::string& text);

 private:
  void reserveSeventhReward();
  void grantSeventhReward();
  void claimDay();
  void showClaimButtons(bool on);
  void spinLight(bool on);

  engine::DateTime today_;
  bool closed_ = false;
};

}  // namespace game
