#pragma once

#include <cstdint>

namespace game {

// Index of a fixed clip: position k of the "Audio/FixeAudio" folder's load order. Scoped, since
// names such as Spray, Glue and Random would clash with other enumerations of the game.
enum class SoundEnum : int32_t {
  AuctionHammer = 0,
  BGM = 1,
  Propylene = 2,
  WipeStain = 3,
  Dryer = 4,
  GetHammer = 5,
  Bubble = 6,
  Coin1 = 7,
  Coin = 8,
  BrokenEgg = 9,
  Click = 10,
  Drip = 11,
  PhaseEnds = 12,
  GetThrough = 13,
  HomingHammer = 14,
  Clap = 15,
  Cheer = 16,
  Stir = 17,
  Footstep = 18,
  Glue = 19,
  Screenshot = 20,
  Fireworks = 21,
  Mark = 22,
  Spray = 23,
  Slider = 24,
  KnockEgg = 25,
  Toggle = 26,
  Random = 27,
  FanWind = 28,
  Win = 29,
  Tear = 30,
  PutUp = 31,
  Stickers = 32,
  Star = 33,
  DrippingColor = 34,
};

inline constexpr int32_t kSoundEnumCount = 35;

}  // namespace game
