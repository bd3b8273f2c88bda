/*
 * Runs the spray mode as a chain of steps: glue, spray, dryer, then the shared ones of the base
 * class. Each confirm method closes its panel, prepares the tools of the next step and calls
 * scene->nextState or finishMainSteps, so they must be called in that order. Between confirms,
 * update watches progress and shows the confirm once enough is done. Events from the panels change
 * the colour, brush size, bottle or dryer meanwhile.
 */
#include "game/modes/ChuangYiMgr.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/GameEnum.h"

namespace game {
namespace {

using SprayMode = SprayDesignTools::SprayMode;

ModeShape sprayShape() {
  ModeShape shape;
  shape.gameEnum = SprayColorDesign;
  shape.skipPendantRecommend = StateGameOver;
  shape.spareFirstOrderAd = true;
  return shape;
}

}  // namespace

ChuangYiMgr::ChuangYiMgr() : ModeManagerBase(sprayShape()) {}

void ChuangYiMgr::awake() {
  if (instance_) engine::logWarn("ChuangYiMgr: a second manager replaces the scene's Instance");
  instance_ = this;
}

void ChuangYiMgr::onDestroy() {
  // A second manager may have taken over the slot; the old one must not clear it when it goes.
  if (instance_.get() == this) instance_ = nullptr;
}

// Ids run from 0 to count - 1; with 3 dryers, id 3 is logged and replaced by 0.
int ChuangYiMgr::checkedTool(int id, int count, const char* what) const {
  if (id >= 0 && id < count) return id;
  engine::logWarn("ChuangYiMgr: no {} {} among {}; {} 0 is used", what, id, count, what);
  return 0;
}

void ChuangYiMgr::create() {
  // Returning before the listeners are added keeps panel events from reaching handlers that use
  // tools without a check.
  if (!tools) {
    engine::logError("ChuangYiMgr: no spray tools were given");
    return;
  }
  const GameController& gc = *GameController::Instance();
  curGlueId = checkedTool(gc.PenId, tools->glueBottleCount(), "glue bottle");
  curDryerId = checkedTool(gc.DryerId, tools->dryerCount(), "dryer");
  tools->createGlueBottle(curGlueId, false);
  tools->glueInit();
  EventCenter::AddListener(EventType::SelectColor, life(),
                           CallBack<int32_t>([this](int32_t id) { SelectColor(id); }));
  EventCenter::AddListener(EventType::AdvertisingGlueOnclick, life(),
                           CallBack<int32_t>([this](int32_t id) { GetGlueId(id); }));
  EventCenter::AddListener(EventType::AdvertisingDryerOnclick, life(),
                           CallBack<int32_t>([this](int32_t id) { GetDryerId(id); }));
  EventCenter::AddListener(EventType::BrushSizeSlider, life(),
                           CallBack<float>([this](float v) { SetBrushSize(v); }));
}

void ChuangYiMgr::readModels() {
  ModeManagerBase::readModels();
  fitGlueTargets(list_fillPercent, scene->modelCount(), "ChuangYiMgr");
}

void ChuangYiMgr::onModelStaged(int index) {
  if (!tools) return;
  tools->showGlueLayer(true);
  // While cleaning, the case keeps the material it has.
  if (!isCleaning()) tools->applyCaseMaterial();
  tatget_fillPercent = glueTarget(list_fillPercent, index, "ChuangYiMgr");
}

// On the first order the glue step is opened and confirmed at once instead of being left out, so
// both of its nextState calls still happen.
void ChuangYiMgr::startMainSteps() {
  StartGlue();
  if (!firstOrderOfGame()) return;
  // The first order of the game goes straight to spraying.
  HideJiaoShuiCase();
  OK_JiaoShuiPanel();
}

void ChuangYiMgr::onFirstOrder() {
  HideJiaoShuiCase();
}

void ChuangYiMgr::StartGlue() {
  if (!tools) return;
  tools->applyCaseMaterial();
  tools->showGlueLayer(true);
  tools->showGlueBottle();
  scene->showPanel(ModePanel::Glue, true);
  tools->setGlueCanDraw(true);
  tools->startGlueCircle();
  // Hides the full model where a plane exists, and the core stays off for handles during this
  // step.
  tools->showModelPlane();
  tools->showCore(kind() != ModelKind::Handle);
  scene->nextState();
  EventCenter::Broadcast(EventType::AdvertisingInit);
}

void ChuangYiMgr::HideJiaoShuiCase() {
  if (tools) tools->hideGlue();
}

void ChuangYiMgr::OK_JiaoShuiPanel() {
  scene->click();
  CountChoice();
  scene->showPanel(ModePanel::Glue, false);
  tools->setGlueCanDraw(false);
  tools->fillColorList();
  tools->showSprayCan();
  scene->showPanel(ModePanel::Color, true);
  tools->bindUndo();
  sprayMode_ = SprayMode::paint;
  tools->setSprayMode(sprayMode_);
  tools->orthographicTopView(true);
  scene->nextState();
  // From here hasGlueBottle should be false, which makes GetGlueId treat a new bottle as a
  // preparation and not a swap.
  tools->destroyGlueBottle();
  EventCenter::Broadcast(EventType::AdvertisingHide);
}

void ChuangYiMgr::update() {
  if (!tools || !scene) return;
  // Reaching the target turns drawing off, so the measuring stops by itself and the confirm is
  // shown once.
  if (tools->glueCanDraw()) measureGlue(*tools, *scene, tatget_fillPercent);
  // Undo takes strokes away but not the count of strokes begun: once shown, the confirm stays.
  if (sprayMode_ == SprayMode::paint && !colourConfirmShown_ && tools->sprayStrokes() > 0) {
    colourConfirmShown_ = true;
    scene->showConfirm(ModePanel::Color, true);
  }
}

void ChuangYiMgr::SelectColor(int id) {
  CountChoice();
  tools->setSprayColor(id);
}

void ChuangYiMgr::SetBrushSize(float value) {
  // A slider value of 0 gives 0.02, 50 gives 2.02 and 100 gives 4.02, so the brush never shrinks
  // to nothing within that range.
  tools->setBrushProperty(value / 100.0f * 4.0f + 0.02f);
}

void ChuangYiMgr::OK_PaintPanel() {
  scene->click();
  scene->showPanel(ModePanel::Color, false);
  scene->showPanel(ModePanel::Dryer, true);
  tools->createDryer(curDryerId);
  sprayMode_ = SprayMode::drying;
  tools->setSprayMode(sprayMode_);
  // The spray is saved before its can is destroyed and the camera leaves the orthographic view.
  tools->saveSpray();
  tools->destroySprayCan();
  tools->orthographicTopView(false);
  scene->nextState();
  EventCenter::Broadcast(EventType::AdvertisingInit);
}

void ChuangYiMgr::OK_ChuifengjiPanel() {
  scene->click();
  scene->showPanel(ModePanel::Dryer, false);
  tools->hideDryer();
  EventCenter::Broadcast(EventType::AdvertisingHide);
  finishMainSteps();
}

void ChuangYiMgr::onDecorationStart() {
  sprayMode_ = SprayMode::stop;
  tools->setSprayMode(sprayMode_);
}

// Works both during the glue step, where the bottle in use is swapped, and outside it, where the
// new bottle is only set up.
void ChuangYiMgr::GetGlueId(int id) {
  curGlueId = checkedTool(id, tools->glueBottleCount(), "glue bottle");
  // During the glue step the new bottle takes over at once and keeps drawing.
  const bool replacing = tools->hasGlueBottle();
  tools->createGlueBottle(curGlueId, replacing);
  if (replacing)
    tools->setGlueCanDraw(true);
  else
    tools->glueInit();
}

void ChuangYiMgr::GetDryerId(int id) {
  curDryerId = checkedTool(id, tools->dryerCount(), "dryer");
  tools->createDryer(curDryerId);
}

}  // namespace game
