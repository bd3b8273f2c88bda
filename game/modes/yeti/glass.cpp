/*
 * Fills a list of compartments in order from per-frame pointer input. Update pours into the
 * compartment at liquidIndex while the pointer is held; once that one reports itself full, a later
 * frame steps the index or sets fillOver. Start must run before the first Update or ChangeColor,
 * because it sets fillOver for an empty list, which both would otherwise index.
 */
#include "game/modes/yeti/glass.h"

#include "engine/platform/Log.h"
#include "game/paint/SyringeAni.h"

namespace game {

void glass::Start() {
  if (liquids.empty() || liquidsPos.size() < liquids.size()) {
    // Nothing to fill, or no place for the syringe: the insert counts as full so the order ends.
    engine::logWarn("glass: {} compartments and {} syringe places; nothing to fill", liquids.size(),
                    liquidsPos.size());
    fillOver = true;
    return;
  }
  if (hooks_.switchSyringe) hooks_.switchSyringe(liquidsPos[0]);
}

void glass::Update(float dt, bool held, bool released, bool overUI) {
  if (fillOver) return;
  fillLiquid* current = liquids[liquidIndex];
  if (current->fillisDone) {
    moveOn();
    return;
  }
  if (held && !overUI) {
    if (hooks_.recommendShowing && hooks_.recommendShowing() && hooks_.colourUsed)
      hooks_.colourUsed(colorId);
    if (syringeAni) syringeAni->Play(true);
    if (!isSoundPlaying) {
      isSoundPlaying = true;
      if (hooks_.playDrip) hooks_.playDrip();
    }
    current->fill(dt);
  }
  if (released && !overUI) stopSyringe();
}

void glass::moveOn() {
  // With three compartments, index 2 gives 3 >= 3 and ends the filling; the index stays on the
  // last one.
  if (liquidIndex + 1 >= static_cast<int>(liquids.size())) {
    fillOver = true;
    stopSyringe();
    return;
  }
  // The index moves before the hook runs, since answering SwitchSyringe recolours the current
  // compartment, which must already be the new one.
  ++liquidIndex;
  if (!(hooks_.recommendShowing && hooks_.recommendShowing())) isFinishRecommend = true;
  if (hooks_.switchSyringe) hooks_.switchSyringe(liquidsPos[liquidIndex]);
}

void glass::stopSyringe() {
  if (syringeAni) syringeAni->Stop();
  if (!isSoundPlaying) return;
  isSoundPlaying = false;
  if (hooks_.pauseDrip) hooks_.pauseDrip();
}

void glass::ChangeColor(const Rgba& colour) {
  if (fillOver) return;
  fillLiquid* current = liquids[liquidIndex];
  current->SetCurFrontColor(colour);
  current->fillisDone = false;
  // The difference leads back to the base: baseHeight 1 and height 4 pass -3.
  current->AddHeight(current->baseHeight - current->height);
  if (syringeAni) syringeAni->SetColor(colour);
}

void glass::ClearRecommend(int id) {
  if (!isFinishRecommend && hooks_.revoke) hooks_.revoke(id);
}

void glass::OffLiquid() {
  for (fillLiquid* l : liquids) l->Off();
  stopSyringe();
  fillOver = true;
}

}  // namespace game
