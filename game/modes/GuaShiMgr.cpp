/*
 * Hangs one pendant at a time on the case. Enabling the panel copies the catalog, offers it
 * through the fill hook and sets the game state; a pick then builds the chosen template in place
 * of the previous pendant. SetHeight and CloseDrag work on that same object through guashi and do
 * nothing while it is empty. A pick does not place the pendant, so SetHeight has to come after it.
 */
#include "game/modes/GuaShiMgr.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/content/SoundEnum.h"
#include "game/core/GameController.h"
#include "game/core/GameLinks.h"
#include "game/core/StateEnum.h"
#include "game/modes/GuaShiCtr.h"
#include "game/paint/PaintGameLinks.h"

namespace game {

// Only z varies: mode 1 is flat and every other mode shares the second figure, so mode 2 with a
// shell gives 0.0075 and mode 1 without one gives 0.0014.
glm::vec3 pendantPlace(int modeIndex, bool haveShell) {
  const bool flat = modeIndex == 1;
  const float z = haveShell ? (flat ? 0.0042f : 0.0075f) : (flat ? 0.0014f : 0.0067f);
  return {0.0f, 0.1f, z};
}

GuaShiMgr::Hooks GuaShiMgr::gameHooks() {
  Hooks hooks;
  // The link is looked up at each call, so one set after the hooks were made is still used.
  hooks.showRecommend = [](int state, bool isClear) {
    if (gameLinks().showRecommend) gameLinks().showRecommend(state, isClear);
  };
  hooks.isShowRecommend = isShowRecommend;
  hooks.reportRecommendClick = reportRecommendClick;
  hooks.playPutUp = [] { playEffect(SoundEnum::PutUp, false); };
  return hooks;
}

void GuaShiMgr::onEnable() {
  // With no ReadInfo the list is filled from whatever PendantDic already holds.
  if (ReadInfo::HasInstance()) {
    PendantDic = ReadInfo::Instance()->PendantDic;
    list_guashi = ReadInfo::Instance()->PendantList;
  }
  if (hooks.fillPendantList) hooks.fillPendantList(PendantDic, EventType::SelectPendant);
  if (GameController::HasInstance()) GameController::Instance()->CurState = StatePendant;
  if (hooks.showRecommend) hooks.showRecommend(StatePendant, true);
}

bool GuaShiMgr::SelectGuaShi(int id) {
  const PaintColorRef* entry = PendantDic.find(id);
  // Checked before the old pendant is touched, so a refused id leaves the current one hanging.
  if (!entry || !*entry || (*entry)->Sticker.empty()) {
    engine::logWarn("GuaShiMgr: no pendant {} in the catalog", id);
    return false;
  }
  if (engine::GameObject* old = guashi.get()) {
    // Gone at once: the new pendant must not swing against the old one's chain this frame.
    old->SetActive(false);
    world().Destroy(old);
  }
  guashi = world().Instantiate((*entry)->Sticker);
  if (!guashi) engine::logWarn("GuaShiMgr: the template '{}' made nothing", (*entry)->Sticker);
  if (hooks.isShowRecommend && hooks.isShowRecommend() && hooks.reportRecommendClick)
    hooks.reportRecommendClick(id);
  if (hooks.playPutUp) hooks.playPutUp();
  return guashi.get() != nullptr;
}

void GuaShiMgr::SetHeight() {
  engine::GameObject* pendant = guashi.get();
  if (!pendant) return;
  // Without a controller the pendant hangs as on kind 0.
  const int kind = GameController::HasInstance() ? GameController::Instance()->ModeIndex : 0;
  pendant->transform().setLocalPosition(pendantPlace(kind, haveShell));
}

void GuaShiMgr::CloseDrag() {
  engine::GameObject* pendant = guashi.get();
  if (!pendant) return;
  // The anchor is child 0; if it or its GuaShiCtr is absent, guashi_ctr ends up empty and nothing
  // is closed.
  engine::Transform* anchor =
      pendant->transform().childCount() > 0 ? pendant->transform().GetChild(0) : nullptr;
  guashi_ctr = anchor ? anchor->gameObject().GetComponent<GuaShiCtr>() : nullptr;
  GuaShiCtr* ctr = guashi_ctr.get();
  if (!ctr) {
    engine::logWarn("GuaShiMgr: pendant '{}' has no anchor to close", pendant->name());
    return;
  }
  ctr->canDrag = false;
  ctr->AttractWait(true);
}

}  // namespace game
