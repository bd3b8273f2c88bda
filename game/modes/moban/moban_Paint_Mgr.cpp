/*
 * Drives the colouring step from the staged model to the confirm button. Events from the stencil
 * set show and hide the can, colour choices go to the spray, and the end of the last sheet opens
 * the confirm. The scene side is reached through tools, which create checks before it registers
 * listeners that use it.
 */
#include "game/modes/moban/moban_Paint_Mgr.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/EventCenter.h"
#include "game/core/GameEnum.h"
#include "game/modes/moban/SidePlane.h"
#include "game/modes/moban/moban_Ctr.h"
#include "game/paint/SprayPaintTemplate.h"

namespace game {
namespace {

ModeShape patternShape() {
  ModeShape shape;
  shape.gameEnum = PatternColoring;
  shape.firstOrderShortcut = false;  // only the spray design mode has the first-order path
  shape.hideBarOnDecorationConfirm = true;
  return shape;
}

}  // namespace

moban_Paint_Mgr::moban_Paint_Mgr() : ModeManagerBase(patternShape()) {}

void moban_Paint_Mgr::awake() {
  if (instance_) engine::logWarn("moban_Paint_Mgr: a second manager replaces the scene's Instance");
  instance_ = this;
}

void moban_Paint_Mgr::onDestroy() {
  // A second manager may have replaced this one, and its entry must survive.
  if (instance_.get() == this) instance_ = nullptr;
}

void moban_Paint_Mgr::create() {
  if (!tools) {
    engine::logError("moban_Paint_Mgr: no stencil tools were given");
    return;
  }
  // The can stays out of sight until the first sheet has landed and SprayShow arrives.
  tools->showCan(false);
  EventCenter::AddListener(EventType::SprayHid, life(),
                           CallBack<>([this] { tools->showCan(false); }));
  EventCenter::AddListener(EventType::SprayShow, life(),
                           CallBack<>([this] { tools->showCan(true); }));
  EventCenter::AddListener(EventType::SelectColor, life(),
                           CallBack<int32_t>([this](int32_t id) { SelectColor(id); }));
  EventCenter::AddListener(EventType::PaintingEnd, life(), CallBack<>([this] { PaintButton(); }));
}

void moban_Paint_Mgr::Paint() {
  if (!tools) return;
  scene->showPanel(ModePanel::Color, true);
  tools->setProgress(0.0f);
  CreateTemplate();
  if (SprayPaintTemplate* spray = tools->spray()) spray->canDraw = true;
  tools->fillColorList();
  tools->showModelPlane();
  scene->nextState();
  tools->showRecommendButtons(false);
}

// Places the set before starting it, then passes its masks to the spray and its sheets to the film
// painter. The order matters: TemplateStart loads the pictures that the later steps read.
void moban_Paint_Mgr::CreateTemplate() {
  SidePlane* set = tools->createStencilSet();
  if (!set) {
    // Without a stencil the colours cannot be sprayed; the level goes on without them.
    engine::logWarn("moban_Paint_Mgr: no stencil set for model kind {}", modelIndex);
    PaintButton();
    return;
  }
  cur_mobanItem = set;
  set->CurCaseIndex = caseId;
  tools->placeStencilSet(*set, TemplateOri(kind(), caseId, set->index),
                         kind() == ModelKind::Handle);
  set->TemplateStart(kind() == ModelKind::Handle);
  if (SprayPaintTemplate* spray = tools->spray()) {
    spray->list_mobanT.assign(set->listDownTexture2Ds.begin(), set->listDownTexture2Ds.end());
    // sheetCount is at most the number of mask pictures, so this only shortens: 4 pictures for 3
    // sheets leave 3.
    spray->list_mobanT.resize(set->sheetCount());
    spray->GetOriColor();
  }
  tools->layFilms(*set);
  set->gameObject().SetActive(true);
  if (auto* films = GetComponent<moban_Ctr>()) films->StartMobanPaint();
}

// Handle and flat sets have one offset each, whatever the model or set. For the other kind, model
// 10 with set 8 gives (0.0033, -0.0044, 0.002) from the default offset; with another set its x
// stays 0.
glm::vec3 moban_Paint_Mgr::TemplateOri(ModelKind kind, int model, int set) const {
  if (kind == ModelKind::Handle) return handleTemplateOri;
  if (kind == ModelKind::Flat) return flatTemplateOri;
  glm::vec3 p = phoneTemplateOri;
  if (model == 3) p = {0.0045f, phoneTemplateOri.z, phoneTemplateOri.z};
  // Set 8's pictures sit off centre on these two cases.
  if (set == 8 && model == 3) p.x = 0.0095f;
  if (set == 8 && model == 10) p.x = 0.0033f;
  return p;
}

// The choice is counted even when there is no spray to recolour.
void moban_Paint_Mgr::SelectColor(int id) {
  CountChoice();
  if (SprayPaintTemplate* spray = tools ? tools->spray() : nullptr) spray->ChangeMainTColor(id);
}

// Reached after the last sheet, or straight from CreateTemplate when there is no set, so the level
// can always be confirmed.
void moban_Paint_Mgr::PaintButton() {
  scene->showStars();
  scene->showConfirm(ModePanel::Color, true);
  if (SprayPaintTemplate* spray = tools ? tools->spray() : nullptr) spray->canDraw = false;
}

void moban_Paint_Mgr::OK_PaintPanel() {
  scene->click();
  scene->showPanel(ModePanel::Color, false);
  // The can is not needed after the colours, so it goes before the shared steps begin.
  if (tools) tools->destroyCan();
  finishMainSteps();
}

// Brings back the buttons that Paint hid for the colouring step.
void moban_Paint_Mgr::onDecorationStart() {
  if (tools) tools->showRecommendButtons(true);
}

}  // namespace game
