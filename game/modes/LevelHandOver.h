#pragma once

#include <memory>

namespace engine {
class GameObject;
}

namespace game {

// What a finished level hands to the settlement.
struct LevelResult {
  int gameEnum = 0;
  int modelKind = 0;
  int caseId = 0;
  int gameSelectCount = 0;
  int allSelectCount = 0;
};

// The one door from a craft scene to the settlement: the finished piece and its counts.
class LevelHandOver {
 public:
  virtual ~LevelHandOver() = default;
  virtual void HandOver(engine::GameObject* piece, const LevelResult& result) = 0;
};

// The installed hand-over; until the settlement installs its own, a finished level logs its
// result and returns to the shop scene.
LevelHandOver& levelHandOver();
// Installs a hand-over (nothing restores the default one); returns the previous one.
std::unique_ptr<LevelHandOver> installLevelHandOver(std::unique_ptr<LevelHandOver> handOver);

}  // namespace game
