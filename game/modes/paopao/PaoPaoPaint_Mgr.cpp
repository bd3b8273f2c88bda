/*
 * Runs the bubble mode as a chain of confirms: startMainSteps opens the spraying, OK_PaintPanel
 * moves on to drying, OK_ChuifengjiPanel to pressing, and OK_pressPaoPaoPanel ends with GameOver.
 * Events for colour, dryer and brush size are passed on to the spray tools, while update polls the
 * tools and the bubble controller to see when a confirm is due. A null tools pointer marks the
 * mode as unusable.
 */
#include "game/modes/paopao/PaoPaoPaint_Mgr.h"

#include "engine/platform/Log.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/GameEnum.h"
#include "game/modes/paopao/paopaoCaseItem.h"

namespace game {
namespace {

ModeShape bubbleShape() {
  ModeShape shape;
  shape.gameEnum = PopBubbles;
  shape.firstOrderShortcut = false;  // only the spray design mode has the first-order path
  shape.fixedAndCleaning = false;
  shape.decoration = false;
  shape.pendants = false;
  shape.handleCore = false;
  return shape;
}

}  // namespace

PaoPaoPaint_Mgr::PaoPaoPaint_Mgr() : ModeManagerBase(bubbleShape()) {}

void PaoPaoPaint_Mgr::awake() {
  if (instance_) engine::logWarn("PaoPaoPaint_Mgr: a second manager replaces the scene's Instance");
  instance_ = this;
}

void PaoPaoPaint_Mgr::onDestroy() {
  // Clears the Instance only while it is still this manager, so one that was already replaced does
  // not take away its successor.
  if (instance_.get() == this) instance_ = nullptr;
}

void PaoPaoPaint_Mgr::create() {
  // Bubble cases come from their own list, whatever the model kind.
  CurrentType = EventType::SelectPopBubbles;
  // Clearing tools even when only bubbleTools is absent lets the later steps test one pointer for
  // both.
  if (!tools || !bubbleTools) {
    engine::logError("PaoPaoPaint_Mgr: no spray or bubble tools were given");
    tools = nullptr;
    return;
  }
  // Only the index is settled here; the dryer itself is created in OK_PaintPanel or by GetDryerId.
  curDryerId = checkedIndex(GameController::Instance()->DryerId, tools->dryerCount(), "dryer");
  bubbleTools->setCaseMetallic(kMetallic);
  tools->bindUndo();
  EventCenter::AddListener(EventType::SelectColor, life(),
                           CallBack<int32_t>([this](int32_t id) { SelectColor(id); }));
  EventCenter::AddListener(EventType::AdvertisingDryerOnclick, life(),
                           CallBack<int32_t>([this](int32_t id) { GetDryerId(id); }));
  EventCenter::AddListener(EventType::BrushSizeSlider, life(),
                           CallBack<float>([this](float v) { SetBrushSize(v); }));
}

void PaoPaoPaint_Mgr::setSprayMode(SprayMode mode) {
  sprayMode_ = mode;
  tools->setSprayMode(mode);
}

void PaoPaoPaint_Mgr::startMainSteps() {
  if (!tools) return;
  tools->showSprayCan();
  tools->fillColorList();
  scene->nextState();
  scene->showPanel(ModePanel::Color, true);
  setSprayMode(SprayMode::paint);
}

void PaoPaoPaint_Mgr::update() {
  if (!tools || !scene) return;
  if (sprayMode_ == SprayMode::paint) {
    const bool painted = tools->sprayStrokes() > 0;
    // Follows the strokes both ways: the confirm goes away again if the count falls back to zero.
    // The panel is called only on a change.
    if (painted != colourConfirm_) scene->showConfirm(ModePanel::Color, painted);
    colourConfirm_ = painted;
  }
  // Once shown, the confirm stays when the bubbles pop back; a case without bubbles can be
  // confirmed at once.
  const paopaoCaseItem* bubbles = bubbleTools->bubbles();
  if (pressing_ && !pressConfirm_ && (!bubbles || bubbles->ConfirmReached())) {
    pressConfirm_ = true;
    bubbleTools->showPressConfirm(true);
  }
}

void PaoPaoPaint_Mgr::SelectColor(int id) {
  CountChoice();
  if (tools) tools->setSprayColor(id);
}

void PaoPaoPaint_Mgr::SetBrushSize(float value) {
  // Maps the slider linearly to the brush size: 0 gives 0.02, 50 gives 2.02 and 100 gives 4.02.
  if (tools) tools->setBrushProperty(value / 100.0f * 4.0f + 0.02f);
}

void PaoPaoPaint_Mgr::GetDryerId(int id) {
  if (!tools) return;
  curDryerId = checkedIndex(id, tools->dryerCount(), "dryer");
  tools->createDryer(curDryerId);
}

void PaoPaoPaint_Mgr::OK_PaintPanel() {
  if (!tools) return;
  scene->click();
  scene->showPanel(ModePanel::Color, false);
  scene->showPanel(ModePanel::Dryer, true);
  tools->createDryer(curDryerId);
  // Leaving paint mode keeps update from polling the strokes of the can destroyed below.
  setSprayMode(SprayMode::drying);
  // The bubble mode serves no cleaning orders: the painting is not kept.
  tools->destroySprayCan();
  scene->nextState();
  EventCenter::Broadcast(EventType::AdvertisingInit);
}

void PaoPaoPaint_Mgr::OK_ChuifengjiPanel() {
  if (!tools) return;
  scene->click();
  scene->showStars();
  scene->showPanel(ModePanel::Dryer, false);
  setSprayMode(SprayMode::stop);
  tools->hideDryer();
  scene->hideStepBar();
  scene->presentation({});
  bubbleTools->showPressPanel(true);
  // From here on update looks for the press confirm.
  pressing_ = true;
  if (paopaoCaseItem* bubbles = bubbleTools->bubbles()) {
    // Pressing needs both: canPress lets the controller's update run, and the colliders, switched
    // off in setUpBubbles, let its ray hit a bubble.
    bubbles->canPress = true;
    bubbles->OpenAllCollider();
  } else {
    engine::logWarn("PaoPaoPaint_Mgr: case {} has no bubbles; the pressing can be confirmed",
                    caseId);
  }
  if (JudgeFirstPlay() == 0) bubbleTools->showClickHint();
  EventCenter::Broadcast(EventType::AdvertisingHide);
}

void PaoPaoPaint_Mgr::OK_pressPaoPaoPanel() {
  scene->click();
  pressing_ = false;
  if (tools) {
    if (paopaoCaseItem* bubbles = bubbleTools->bubbles()) bubbles->CloseAllCollider();
    bubbleTools->showPressPanel(false);
  }
  GameOver();
}

}  // namespace game
