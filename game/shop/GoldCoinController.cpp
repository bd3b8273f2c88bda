#include "game/shop/GoldCoinController.h"

#include <algorithm>
#include <array>

#include "engine/platform/Log.h"
#include "game/core/GameController.h"
#include "game/core/QXLocalStorage.h"

namespace game {
namespace {

struct Unit {
  CoinAmount divisor;
  const char* suffix;
};

constexpr CoinAmount pow10(int e) {
  CoinAmount v = 1;
  for (int i = 0; i < e; ++i) v *= 10;
  return v;
}

// From the top; the first threshold reached is the unit. Thousands are counted in ten-thousands.
constexpr std::array<Unit, 9> kUnits = {{{pow10(26), "AE"},
                                         {pow10(24), "AD"},
                                         {pow10(21), "AC"},
                                         {pow10(18), "AB"},
                                         {pow10(15), "AA"},
                                         {pow10(12), "T"},
                                         {pow10(9), "B"},
                                         {pow10(6), "M"},
                                         {pow10(4), "K"}}};
constexpr int kMaxDecimals = 9;

std::string digits(CoinAmount v) {
  if (v == 0) return "0";
  std::string out;
  const bool negative = v < 0;
  for (; v != 0; v /= 10) out.push_back(static_cast<char>('0' + (negative ? -(v % 10) : v % 10)));
  if (negative) out.push_back('-');
  std::ranges::reverse(out);
  return out;
}

// n / divisor with `decimals` digits after the point, halves away from zero (n is positive).
std::string quotient(CoinAmount n, CoinAmount divisor, int decimals) {
  const CoinAmount scale = pow10(decimals);
  CoinAmount whole = n / divisor;
  CoinAmount frac = (n % divisor) * scale * 2;  // twice the fraction in units of 10^-decimals
  CoinAmount scaled = frac / divisor;
  CoinAmount rounded = (scaled + 1) / 2;  // remainder exactly one half rounds up
  if (rounded == scale) {
    ++whole;
    rounded = 0;
  }
  std::string text = digits(whole);
  if (decimals == 0) return text;
  std::string tail = digits(rounded);
  return text + "." + std::string(decimals - tail.size(), '0') + tail;
}

}  // namespace

std::string GoldCoinController::FormatNum(CoinAmount n, int32_t fixNum) {
  const int decimals = std::clamp(fixNum, 0, kMaxDecimals);
  if (decimals != fixNum)
    engine::logWarn("coins: {} decimals asked for; using {}", fixNum, decimals);
  for (const Unit& unit : kUnits)
    if (n >= unit.divisor) return quotient(n, unit.divisor, decimals) + unit.suffix;
  return digits(n);
}

std::string GoldCoinController::CounterText(int32_t balance) {
  std::string text = FormatNum(balance, 1);
  return text.size() > 4 ? FormatNum(balance, 0) : text;
}

int32_t GoldCoinController::SaveBalance() {
  if (!GameController::HasInstance()) return 0;  // shutting down: the saved balance stands
  GameController* game = GameController::Instance();
  if (!game->IsInitialised()) return game->GoldCoinCount;  // the saved balance is not read yet
  if (game->GoldCoinCount < 0) {
    engine::logWarn("coins: a balance of {} is shown and saved as 0", game->GoldCoinCount);
    game->GoldCoinCount = 0;
  }
  QXLocalStorage::setIntItem(SaveKeys::GoldCoinCount.name, game->GoldCoinCount);
  return game->GoldCoinCount;
}

void GoldCoinController::GoldCoinShow() {
  // Saved even without the counter: coins credited during a scene change must not stay in memory.
  const int32_t balance = SaveBalance();
  if (!goldCoinParent) return;
  if (goldCoinText) goldCoinText->text = CounterText(balance);
}

void GoldCoinController::Hid() {
  if (goldCoinParent) goldCoinParent->SetActive(false);
}

void GoldCoinController::Show() {
  if (goldCoinParent) goldCoinParent->SetActive(true);
}

}  // namespace game
