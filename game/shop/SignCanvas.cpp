/*
 * Runs the weekly sign-in page, from building the day slots to paying and saving a claim. Two
 * records work side by side: GameController's SignDay counts the claims of the week and picks the
 * reward, while signStatus marks the weekdays claimed and, with the stored date, blocks a second
 * claim on the same day. start settles the week first and builds the slots from the result. Both
 * claim buttons end in ReceiveOnclick, the place where the counter, the flags and the date move
 * forward together.
 */
#include "game/shop/SignCanvas.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "game/content/CatalogRewardPools.h"
#include "game/content/ReadInfo.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/UIController.h"
#include "game/modes/BottomLight.h"
#include "game/shop/CoinGift.h"
#include "game/shop/RewardedVideo.h"
#include "game/shop/ShopSound.h"
#include "game/shop/ShowHide.h"

namespace game {
void SignDay::SignDayStart(bool isSign, int32_t dayCount, int32_t money) {
  if (isSign) showClaimed();
  if (dayImage) dayImage->text = std::to_string(dayCount);
  if (numberLayout) numberLayout->text = std::to_string(money);
  coinCount = money;
}

void SignDay::IsDay() {
  setShown(curBackImage, true);
}

void SignDay::showClaimed() {
  claimed = true;
  setShown(cover, true);
  setShown(tickImage, true);
  setShown(curBackImage, false);
  if (goldCoinImage) goldCoinImage->color.a = kClaimedAlpha;
}

void SignDay::SignDayOnclick() {
  // Marked as claimed before the coins are given; claimDay calls IsDay afterwards to bring back
  // the highlight that showClaimed hides.
  showClaimed();
  giveCoins(coinEffect.get(), coinCount, fmt::format("sign-in day {}", coinCount));
}

// Turns a week that starts on Sunday into one that starts on Monday: Sunday 0 becomes 6, Monday 1
// becomes 0, Saturday 6 becomes 5.
int32_t SignCanvas::DayNumber(int weekday) {
  return weekday == 0 ? 6 : weekday - 1;
}

// The stamp has no year, so 7 March gives "3-7" every year; that is why SignDayYear is stored and
// compared beside it.
std::string SignCanvas::DateStamp(const engine::DateTime& day) {
  return fmt::format("{}-{}", day.month, day.day);
}

std::string SignCanvas::StatusText(const std::array<bool, kDays>& status) {
  std::string text;
  for (int i = 0; i < kDays; ++i)
    text += (i ? "," : "") + std::string(status[i] ? "True" : "False");
  return text;
}

std::optional<std::array<bool, SignCanvas::kDays>> SignCanvas::ParseStatus(
    const std::string& text) {
  std::array<bool, kDays> status{};
  size_t at = 0;
  for (int i = 0; i < kDays; ++i) {
    // With no comma left, find gives npos and min turns it into the text's end, so the last part
    // is read like the others.
    const size_t end = std::min(text.find(',', at), text.size());
    const std::string part = text.substr(at, end - at);
    if (part != "True" && part != "False") return std::nullopt;
    status[i] = part == "True";
    // Too few parts: "True,False" reaches the end at the second one and is refused. Leaving here
    // also keeps the next substr from starting past the end.
    if (i + 1 < kDays && end == text.size()) return std::nullopt;
    at = end + 1;
  }
  // After exactly seven parts, at is one past the size. A trailing comma leaves at equal to the
  // size and is refused as well.
  if (at <= text.size()) return std::nullopt;  // more than seven parts
  return status;
}

void SignCanvas::start() {
  // Read once, so that the stamp, the weekday and the week all come from the same moment even if
  // midnight passes while the page is open.
  today_ = engine::clock().local();
  reserveSeventhReward();  // before the stamp check: the page shows the reward either way
  IsToDaySign();
  dayNumber = DayNumber(today_.weekday);
  weekNumber = GameController::WeekOfYear(today_);
  // The week number alone would match the same week of another year, so the year is compared too;
  // a saved year of 0 is not compared.
  const int32_t savedYear = QXLocalStorage::getIntItem(weekYear);
  if (weekNumber != QXLocalStorage::getIntItem(SaveKeys::weekNumber) ||
      (savedYear != 0 && savedYear != today_.year))
    Regress();
  // Must follow Regress, which saves cleared flags in a new week; loading earlier would bring back
  // last week's claims.
  LoadSignStatus();
  if (offButton) offButton->onClick.addListener([this] { OffOnclick(); }, life());
  if (!signStatus[dayNumber]) {
    if (receiveButton) receiveButton->onClick.addListener([this] { ReceiveOnclick(); }, life());
    if (doubleButton) doubleButton->onClick.addListener([this] { DoubleOnclick(); }, life());
  }
  SignCanvasStart();
  if (!CanClaim()) showClaimButtons(false);  // today's weekday was claimed under another date
}

bool SignCanvas::IsToDaySign() {
  const int32_t year = QXLocalStorage::getIntItem(SignDayYear);
  const bool signedToday =
      QXLocalStorage::getStringItem(SaveKeys::IsSignDay) == DateStamp(today_) &&
      (year == 0 || year == today_.year);
  setShown(signedImage, signedToday);
  showClaimButtons(!signedToday);
  return signedToday;
}

void SignCanvas::Regress() {
  signStatus.fill(false);
  SaveSignStatus();
  GameController::Instance()->SignDay = 0;
  QXLocalStorage::setIntItem(SaveKeys::weekNumber.name, weekNumber);
  QXLocalStorage::setIntItem(weekYear.name, today_.year);
  QXLocalStorage::setIntItem(SaveKeys::SignDay.name, 0);
}

void SignCanvas::LoadSignStatus() {
  const std::string text = QXLocalStorage::getStringItem(SaveKeys::SignStatus);
  if (text.empty()) return;
  if (auto status = ParseStatus(text)) {
    signStatus = *status;
    return;
  }
  engine::logWarn("SignCanvas: saved sign-in flags \"{}\" unreadable; the week starts unclaimed",
                  text);
  signStatus.fill(false);
}

void SignCanvas::SaveSignStatus() const {
  QXLocalStorage::setStringItem(SaveKeys::SignStatus.name, StatusText(signStatus));
}

void SignCanvas::reserveSeventhReward() {
  // The flag lets the reservation run once, until grantSeventhReward sets it again.
  if (!IsSevenDayReward) return;
  IsSevenDayReward = false;
  std::vector<int32_t>& pool = catalogRewardPools().SprayLockList;
  int32_t reserved = QXLocalStorage::getIntItem(SaveKeys::sevenColorId);
  // -1 means that no colour is reserved. The first one of the pool is taken out and its key saved,
  // so later openings show the same reward.
  if (reserved == -1 && !pool.empty()) {
    reserved = pool.front();
    pool.erase(pool.begin());
    QXLocalStorage::setIntItem(SaveKeys::sevenColorId.name, reserved);
    QXLocalStorage::setIntItem(SaveKeys::curSignSprayColor.name, reserved);
  }
  // sevenColor stays empty when nothing is reserved, the record is missing or the colour is
  // already unlocked; the coin picture is then shown and coins are paid.
  sevenColor.reset();
  if (reserved != -1)
    if (auto* record = ReadInfo::Instance()->SprayPaintColorDic.find(reserved);
        record && !(*record)->IsUnLock)
      sevenColor = *record;
  if (!sprayImage) return;
  const engine::Sprite& picture = sevenColor ? sevenColor->UITexture : goldCoinSprite;
  sprayImage->sprite = picture;
  // Keeps the picture's proportions at a fixed width: one of 200 by 100 gets half of kSprayWidth
  // as its height. The test prevents a division by zero.
  if (picture.rect.w > 0)
    sprayImage->rectTransform()->sizeDelta = {
        kSprayWidth, kSprayWidth * static_cast<float>(picture.rect.h) / picture.rect.w};
  if (!sevenColor) sprayImage->rectTransform()->anchoredPosition = glm::vec2(0.0f);
}

void SignCanvas::SignCanvasStart() {
  // Slots follow the number of claims, not the weekday: with 2 claims, slots 0 and 1 are covered
  // and slot 2 is the next to be highlighted.
  const int32_t claims = GameController::Instance()->SignDay;
  for (int i = 0; i < static_cast<int>(dayGold.size()); ++i) {
    engine::GameObject* slot =
        signPrefab.empty()
            ? nullptr
            : world().Instantiate(signPrefab, signParent ? &signParent->transform() : nullptr);
    auto* day = slot ? slot->GetComponent<SignDay>() : nullptr;
    if (!day) {
      if (!signPrefab.empty()) engine::logWarn("SignCanvas: {} makes no day slot", signPrefab);
      // The list may end up shorter than dayGold; claimDay then pays a missing slot's coins
      // directly.
      break;
    }
    day->SignDayStart(i < claims, i + 1, dayGold[i]);
    if (i == claims && !signStatus[std::min(claims, kDays - 1)]) day->IsDay();
    signDayList.emplace_back(day);
  }
  // Six claims made and today still free means that the seventh reward is next.
  spinLight(claims == 6 && !signStatus[dayNumber]);
}

// Makes the same date test as IsToDaySign without touching the page, so a late video answer can
// ask it too. SignDay reaches 7 after the last reward, which blocks claims until Regress sets it
// back to 0.
bool SignCanvas::CanClaim() const {
  const int32_t year = QXLocalStorage::getIntItem(SignDayYear);
  const bool stamped = QXLocalStorage::getStringItem(SaveKeys::IsSignDay) == DateStamp(today_) &&
                       (year == 0 || year == today_.year);
  return !closed_ && !stamped && !signStatus[dayNumber] &&
         GameController::Instance()->SignDay < kDays;
}

void SignCanvas::ReceiveOnclick() {
  playShopSound(SoundEnum::Click);
  if (!CanClaim()) return;
  GameController* game = GameController::Instance();
  // The reward is chosen while SignDay still holds the old count: at 2 the third slot is paid and
  // 3 is saved, at 6 the seventh reward is given and 7 is saved.
  if (game->SignDay == kDays - 1)
    grantSeventhReward();
  else
    claimDay();
  signStatus[dayNumber] = true;
  SaveSignStatus();
  game->SignDay += 1;
  QXLocalStorage::setIntItem(SaveKeys::SignDay.name, game->SignDay);
  game->IsSignDay = DateStamp(today_);
  QXLocalStorage::setStringItem(SaveKeys::IsSignDay.name, game->IsSignDay);
  QXLocalStorage::setIntItem(SignDayYear.name, today_.year);
  EventCenter::Broadcast(EventType::JumpStop);
  // Comes last because it reads the date and year saved just above to swap the buttons for the
  // signed mark.
  IsToDaySign();
}

void SignCanvas::claimDay() {
  const int32_t slot = GameController::Instance()->SignDay;
  if (slot < static_cast<int32_t>(signDayList.size()) && signDayList[slot]) {
    signDayList[slot]->SignDayOnclick();
    signDayList[slot]->IsDay();
  } else {
    giveCoins(nullptr, dayGold[slot], "sign-in day");
  }
}

void SignCanvas::grantSeventhReward() {
  spinLight(false);
  IsSevenDayReward = true;
  if (sevenColor) {
    sevenColor->IsUnLock = 1;
    ReadInfo::Instance()->SaveUnLock(ReadInfo::Instance()->SprayPaintColorDic,
                                     SaveKeys::UnLockSprayColorList.name);
    // A reservation read back from storage is not taken out of the pool by reserveSeventhReward,
    // so the colour may still be there and could be given a second time.
    std::erase(catalogRewardPools().SprayLockList, sevenColor->ColorId);
    engine::logInfo("SignCanvas: spray colour {} unlocked as the seventh reward",
                    sevenColor->ColorId);
    // Frees the reservation, so that the next one takes a new colour.
    QXLocalStorage::setIntItem(SaveKeys::sevenColorId.name, -1);
    return;
  }
  giveCoins(coinEffect.get(), kSeventhCoins, "sign-in seventh day");
}

void SignCanvas::DoubleOnclick() {
  playShopSound(SoundEnum::Click);
  // The seventh reward is a colour or a fixed sum: only the coin days double.
  if (!CanClaim() || GameController::Instance()->SignDay >= static_cast<int32_t>(dayGold.size()))
    return;
  playRewardedVideo("sign-in double", [ref = engine::Ref<SignCanvas>(this)] {
    // A late answer may find the day claimed or the page gone.
    if (!ref || !ref->CanClaim()) return;
    const int32_t slot = GameController::Instance()->SignDay;
    if (slot >= static_cast<int32_t>(ref->dayGold.size())) return;
    // The double is one extra payment plus the normal claim: a day of 100 coins pays 100 here and
    // 100 through ReceiveOnclick. The extra comes first because the claim moves SignDay to the
    // next slot.
    giveCoins(nullptr, ref->dayGold[slot], "sign-in double");
    ref->ReceiveOnclick();
  });
}

void SignCanvas::OffOnclick() {
  playShopSound(SoundEnum::Click);
  // Makes CanClaim false, so a video that ends after the page was closed pays nothing.
  closed_ = true;
  if (UIController::HasInstance()) UIController::Instance()->OffPages(PagesEnum::SignCanvas);
}

void SignCanvas::showClaimButtons(bool on) {
  if (receiveButton) receiveButton->gameObject().SetActive(on);
  // Only coin days double.
  if (doubleButton)
    doubleButton->gameObject().SetActive(on && GameController::Instance()->SignDay <
                                                   static_cast<int32_t>(dayGold.size()));
}

void SignCanvas::spinLight(bool on) {
  if (!bottomLight) return;
  bottomLight->gameObject().SetActive(on);
  bottomLight->IsRotate = on;
}

}  // namespace game
