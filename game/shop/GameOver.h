#pragma once

#include <cstdint>

#include "engine/scene/Ref.h"
#include "game/modes/LevelHandOver.h"

namespace game {

// Stars of a level: the choices made over the choices offered, times three, in 32-bit float,
// rounded half to even. Choices can outnumber the offer (every colour tap counts), so the result
// is held to 0..3; a level that offered nothing, or one of the first two plays of its mode on a
// model kind (`plays` below 2), earns three.
int32_t SettlementStars(int32_t gameSelectCount, int32_t allSelectCount, int32_t plays);
// Coins of a star count, before the VIP bonus.
constexpr int32_t SettlementMoney(int32_t stars) {
  return stars * 20 + 100;
}

// The end of every craft level: the album photo, the frozen copy of the piece that the shop and
// the auction show, then the auction scene or the settlement page. A piece is handed over once.
class GameOver : public LevelHandOver {
 public:
  void HandOver(engine::GameObject* piece, const LevelResult& result) override;

 private:
  engine::Ref<engine::GameObject> last_;
};

}  // namespace game
