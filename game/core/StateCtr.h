#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/core/StateItem.h"

namespace game {

// The step bar of a craft scene: its icons in play order and the current one, published as the
// game state's CurState. Builders add it to the bar after the icons, which it collects on creation.
class StateCtr : public engine::Component {
 public:
  std::vector<StateItem*> arr_state;
  int curIndex = 0;

  void awake() override;
  void NextState();
  void GameTypePlayNum();
  void GameFirst();
  void ShowClean1();
  void ShowAD();

 private:
  bool inBar(int index) const { return index >= 0 && index < static_cast<int>(arr_state.size()); }
  // Hides the icons at `hidden` and makes icon `end` the visible end of the bar; positions the
  // bar does not have are skipped (logged).
  void trim(const std::vector<int>& hidden, int end);
  void enter(int index);
};

}  // namespace game
