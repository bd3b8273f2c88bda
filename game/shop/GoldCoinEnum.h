#pragma once

namespace game {

// Unit letters of the compact coin format, as the counter's letter pictures are indexed.
enum class GoldCoinEnum { M = 0, B = 1, T = 2, A = 3, C = 4, D = 5, E = 6, K = 7 };

}  // namespace game
