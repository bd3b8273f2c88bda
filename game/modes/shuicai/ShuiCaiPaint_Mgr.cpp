/*
 * Runs the dyeing scene as a chain of steps kept in step_: drops, stirring, dyeing, after. create
 * prepares the water and listens for colour picks, startMainSteps opens the drops, and update
 * shows the confirms of the drops and stirring steps when their conditions are met. Each OK_
 * handler checks step_ before moving the chain on, so a press out of turn does nothing. The dip
 * runs on nested timers, and the way back leads to decoration or straight to the presentation.
 */
#include "game/modes/shuicai/ShuiCaiPaint_Mgr.h"

#include "engine/platform/Log.h"
#include "game/core/EventCenter.h"
#include "game/core/GameEnum.h"

namespace game {
namespace {

constexpr const char* kCaseGrey = "#9A9696";

ModeShape dyeingShape() {
  ModeShape shape;
  shape.gameEnum = ColorfulDyeing;
  shape.hideBarOnDecorationConfirm = true;
  shape.skipPendantRecommend = StatePendant;
  shape.firstOrderShortcut = false;
  return shape;
}

}  // namespace

ShuiCaiPaint_Mgr::ShuiCaiPaint_Mgr() : ModeManagerBase(dyeingShape()) {}

void ShuiCaiPaint_Mgr::create() {
  if (!tools || !shuicaiCtr) {
    engine::logError("ShuiCaiPaint_Mgr: no watercolour parts were given");
    return;
  }
  shuicaiCtr->Init();
  // Presses while the model is chosen are no drops: the water opens with the drops step.
  shuicaiCtr->can_Draw = false;
  tools->clearCaseMap();
  EventCenter::AddListener(EventType::SelectColor, life(),
                           CallBack<int32_t>([this](int32_t id) { SelectColor(id); }));
}

void ShuiCaiPaint_Mgr::onModelStaged(int) {
  if (tools) tools->setCaseColour(kCaseGrey);
}

void ShuiCaiPaint_Mgr::startMainSteps() {
  WaterColorStart();
}

void ShuiCaiPaint_Mgr::WaterColorStart() {
  if (!tools || !shuicaiCtr) return;
  tools->rotateCamToCup();
  tools->fillWaterColorList();
  tools->showModelPlane();
  if (kind() == ModelKind::Handle) tools->showCore(false);
  scene->showPanel(ModePanel::Color, true);
  shuicaiCtr->can_Draw = true;
  tools->createPen();
  // colorId comes from Init or from a pick made since, so the pen starts on the selected
  // watercolour.
  tools->penColour(shuicaiCtr->colorId);
  step_ = Step::drops;
  scene->nextState();
}

void ShuiCaiPaint_Mgr::SelectColor(int id) {
  // A pick of another kind still counts: the player did choose.
  CountChoice();
  // The pen changes only if SetCurColor accepts the id, so it keeps its picture when a pick is no
  // watercolour.
  if (shuicaiCtr && shuicaiCtr->SetCurColor(id) && tools) tools->penColour(id);
}

void ShuiCaiPaint_Mgr::update() {
  if (!tools || !shuicaiCtr) return;
  // surfaceIsFull stays true once set, so the shown flag is what keeps the confirm from being
  // shown again every frame.
  if (step_ == Step::drops && !colourConfirmShown_ && shuicaiCtr->surfaceIsFull) {
    colourConfirmShown_ = true;
    scene->showConfirm(ModePanel::Color, true);
  }
  if (step_ == Step::stirring && !stirConfirmShown_ && tools->hasStirred()) {
    stirConfirmShown_ = true;
    tools->showConfirm(ShuiCaiTools::Panel::Stir, true);
  }
}

void ShuiCaiPaint_Mgr::OK_selectColorPanel() {
  // Only through the confirm, once a drop is on the water.
  if (step_ != Step::drops || !colourConfirmShown_) return;
  scene->click();
  scene->showPanel(ModePanel::Color, false);
  tools->showPanel(ShuiCaiTools::Panel::Stir, true);
  // The drops close before stirring starts, because ring stamps would paint over the surface the
  // simulation writes to.
  shuicaiCtr->open = false;
  tools->startStirring();
  tools->showCore(false);
  tools->swapPenForStick();
  tools->tutorialCircle();
  step_ = Step::stirring;
}

void ShuiCaiPaint_Mgr::OK_JiaobanPanel() {
  if (step_ != Step::stirring || !stirConfirmShown_) return;
  scene->click();
  tools->showPanel(ShuiCaiTools::Panel::Stir, false);
  // Stirring stops before the dip, so the water picture that dyeCase puts on the case no longer
  // changes.
  tools->stopStirring();
  tools->showPanel(ShuiCaiTools::Panel::Dye, true);
  tools->destroyPenAndStick();
  CountChoice();
  step_ = Step::dyeing;
  tools->caseToCupUp();
  // With a lift of 1 s and a ranseTime of 2 s, the dip starts at 1 s, the dyed look comes at 2 s
  // and the confirm at 4 s.
  scene->after(tools->toShuiCaiUpTime(), [this] {
    tools->dip();
    // Half way through the dip the case is at the bottom: it comes out dyed.
    scene->after(tools->ranseTime() * 0.5f, [this] {
      tools->dyeCase();
      scene->after(tools->ranseTime(),
                   [this] { tools->showConfirm(ShuiCaiTools::Panel::Dye, true); });
    });
  });
}

void ShuiCaiPaint_Mgr::OK_RansePanel() {
  if (step_ != Step::dyeing) return;
  // Moving on first makes a second press return at the check above, so the way back starts once.
  step_ = Step::after;
  scene->click();
  tools->showPanel(ShuiCaiTools::Panel::Dye, false);
  tools->cupAway();
  tools->wayBack([this] { afterWayBack(); });
  tools->prepareDecoration();
  // OK_selectColorPanel hid the core for every kind of model; a handle stays without it here.
  if (kind() != ModelKind::Handle) tools->showCore(true);
  scene->nextState();
}

void ShuiCaiPaint_Mgr::afterWayBack() {
  // At 0 or below, decoration is skipped. At 1 it runs, but its confirm does not advance the
  // state, since onDecorationConfirmed asks for 2.
  if (JudgeFirstPlay() > 0) {
    startDecoration();
    return;
  }
  scene->recommend(StateGameOver, true);
  presentThenEnd();
}

void ShuiCaiPaint_Mgr::onDecorationConfirmed() {
  if (JudgeFirstPlay() >= 2) scene->nextState();
}

}  // namespace game
