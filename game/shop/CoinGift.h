#pragma once

#include <cstdint>
#include <string_view>

namespace game {

class CoinEffect;

// Gives coins through a page's burst when it has one, else at once; either way the balance is
// saved, the counter refreshed and CoinShow broadcast.
void giveCoins(CoinEffect* burst, int32_t amount, std::string_view reason);

// Takes coins off the balance (never below 0), saves it and refreshes the counter.
void spendCoins(int32_t amount, std::string_view reason);

}  // namespace game
