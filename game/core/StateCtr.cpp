/*
 * Steps through a bar of icons and sets the controller's CurState to that of each icon it enters.
 * awake collects the icons, so the methods that shorten the bar need it to have run. NextState
 * offers an ad, marks the old icon done, enters the next one and asks for its recommendations.
 */
#include "game/core/StateCtr.h"

#include "engine/platform/Log.h"
#include "game/core/GameController.h"
#include "game/core/GameEnum.h"
#include "game/core/QXLocalStorage.h"

namespace game {
namespace {

constexpr int kStepAdLocation = 1;

bool savedGameFirst() {
  return QXLocalStorage::getIntItem("GameFirst", 0) == 1;
}

}  // namespace

void StateCtr::awake() {
  arr_state = gameObject().GetComponentsInChildren<StateItem>();
  if (inBar(curIndex)) enter(curIndex);
}

void StateCtr::enter(int index) {
  arr_state[index]->ToThisState();
  GameController::Instance()->CurState = arr_state[index]->state;
}

void StateCtr::NextState() {
  GameController& gc = *GameController::Instance();
  gc.IsSelect = false;
  if (!inBar(curIndex)) return;  // past the last icon
  // Runs before curIndex moves, because ShowAD judges the step being left.
  ShowAD();
  arr_state[curIndex]->LeaveThisState();
  // Leaving the last icon puts curIndex at arr_state.size(), so further calls stop at the check
  // above.
  if (!inBar(++curIndex)) return;
  enter(curIndex);
  if (!gameLinks().showRecommend) return;
  const StateEnum state = arr_state[curIndex]->state;
  gameLinks().showRecommend(state, false);
  if (state != StateSticker) return;
  // The sticker panel also holds the 3D stickers and, outside acrylic creation, the marker.
  gameLinks().showRecommend(StateSticker3D, false);
  if (gc.CurGameEnum != Acryliccreation) gameLinks().showRecommend(StateMark, false);
}

void StateCtr::ShowAD() {
  if (!inBar(curIndex)) return;
  const GameController& gc = *GameController::Instance();
  const bool leavingModel = arr_state[curIndex]->state == StateModel;
  const bool modelRequested = gc.CurDayLevelInfos.CurLevelInfos.HaveModelIndex >= 0;
  // Only leaving the model step of a level that requests a model (HaveModelIndex 0 or more) is
  // exempt; other steps need just the saved flag and the hook.
  if ((!leavingModel || !modelRequested) && savedGameFirst() && gameLinks().showInterstitial)
    gameLinks().showInterstitial(kStepAdLocation);
}

void StateCtr::trim(const std::vector<int>& hidden, int end) {
  for (int i : hidden) {
    if (!inBar(i)) {
      engine::logWarn("StateCtr: the bar has {} icons, none at {} to hide", arr_state.size(), i);
      continue;
    }
    // Hidden icons stay in arr_state, so the positions of the others do not shift.
    arr_state[i]->gameObject().SetActive(false);
  }
  if (inBar(end))
    arr_state[end]->SetEndpoint();
  else
    engine::logWarn("StateCtr: the bar has {} icons, none at {} to end on", arr_state.size(), end);
}

void StateCtr::GameTypePlayNum() {
  const GameController& gc = *GameController::Instance();
  const int n = static_cast<int>(arr_state.size());
  // With 6 icons, this hides 5 and ends the bar on 4.
  if (gc.JudgeFirstPlay(gc.CurGameEnum) == 0) trim({n - 1}, n - 2);
  ShowClean1();
}

void StateCtr::ShowClean1() {
  const GameController& gc = *GameController::Instance();
  if (gc.Clean1ModelIndex != 0 || gc.CurDayLevelInfos.CurLevelInfos.CleanIndex != 1) return;
  std::vector<int> after;
  for (int i = 1; i < static_cast<int>(arr_state.size()); ++i) after.push_back(i);
  trim(after, 0);
}

void StateCtr::GameFirst() {
  if (!savedGameFirst()) trim({0, 1, 4}, 3);
}

}  // namespace game
