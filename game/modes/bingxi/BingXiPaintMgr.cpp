/*
 * Supplies the acrylic steps that the shared order run places between the model choice and the
 * decoration. ShowPropylene opens the colour list, and a pick arrives as a SelectColor event that
 * colours the film, enables the blob and sends for the pen. While spreading_ is set, update turns
 * the blob's coverage into bar width until the target is met. The panel's confirm then removes the
 * pen and returns control to the base through finishMainSteps.
 */
#include "game/modes/bingxi/BingXiPaintMgr.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/Transform.h"
#include "game/core/EventCenter.h"
#include "game/core/GameEnum.h"
#include "game/paint/Deformation_Custom.h"

namespace game {
namespace {

ModeShape acrylicShape() {
  ModeShape shape;
  shape.gameEnum = Acryliccreation;
  shape.skipPendantRecommend = StatePendant;
  shape.hideBarOnDecorationConfirm = true;
  // The first order of the game runs the same full path here as any later one.
  shape.firstOrderShortcut = false;
  return shape;
}

bool isGrey878989(const glm::vec4& c) {
  const glm::vec4 grey{0x87 / 255.0f, 0x89 / 255.0f, 0x89 / 255.0f, 1.0f};
  // The tolerance is half of one 8-bit step, so a red of 0x88 is already a mismatch. Alpha has to
  // match as well.
  for (int i = 0; i < 4; ++i)
    if (std::abs(c[i] - grey[i]) > 0.5f / 255.0f) return false;
  return true;
}

}  // namespace

BingXiPaintMgr::BingXiPaintMgr() : ModeManagerBase(acrylicShape()) {}

void BingXiPaintMgr::awake() {
  if (instance_) engine::logWarn("BingXiPaintMgr: a second manager replaces the scene's Instance");
  instance_ = this;
}

void BingXiPaintMgr::onDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

glm::vec4 BingXiPaintMgr::noiseFor(const glm::vec4& targetColor) {
  return isGrey878989(targetColor) ? glm::vec4(191, 191, 191, 0) : glm::vec4(191, 53, 0, 0);
}

void BingXiPaintMgr::create() {
  if (!tools) {
    engine::logError("BingXiPaintMgr: no acrylic tools were given");
    return;
  }
  EventCenter::AddListener(EventType::SelectColor, life(),
                           CallBack<int32_t>([this](int32_t id) { SelectBingXiColor(id); }));
}

void BingXiPaintMgr::startMainSteps() {
  ShowPropylene();
}

void BingXiPaintMgr::ShowPropylene() {
  if (!tools) return;
  tools->showModelPlane();
  scene->showPanel(ModePanel::Color, true);
  tools->fillAcrylicList();
  scene->nextState();
}

void BingXiPaintMgr::SelectBingXiColor(int id) {
  if (!tools) return;
  const PaintColorMap* colors = tools->acrylicColors();
  const PaintColorRef* entry = colors ? colors->find(id) : nullptr;
  // Covers both an id absent from the map and an entry whose reference is empty.
  if (!entry || !*entry) {
    engine::logInfo("BingXiPaintMgr: {} is not an acrylic colour; ignored", id);
    return;
  }
  const PaintColor& color = **entry;
  // Counted only after the lookup succeeds, so an ignored id does not add to the order's choices.
  CountChoice();
  tools->setFilmColors(color.OriginColor, color.TargetColor, noiseFor(color.TargetColor));
  tools->recommendUsed(id);
  if (Deformation_Custom* blob = tools->blob()) blob->CanDraw = true;
  // Measuring needs both this flag and the blob's CanDraw, and it can begin before the pen
  // arrives.
  spreading_ = true;
  scene->showPanel(ModePanel::Color, false);
  tools->showSpreadPanel(true);
  CreatePen(id, color);
}

void BingXiPaintMgr::CreatePen(int id, const PaintColor& color) {
  glm::vec3 target{0.0f};
  // The absolute value puts the pen above the blob whichever sign z has.
  if (const Deformation_Custom* blob = tools->blob())
    target = blob->transform().position() + glm::vec3(0.0f, std::abs(blob->z), 0.0f);
  else
    engine::logWarn("BingXiPaintMgr: the model has no acrylic blob; the pen goes to the origin");
  // Each request takes a new number. If a second colour is picked while pen 1 is still travelling,
  // penCall_ becomes 2 and the arrival of call 1 returns without touching the film or the pen.
  const int call = ++penCall_;
  tools->createPen(id, color.OriginColor, target, kind() == ModelKind::Handle,
                   [this, call, alive = engine::Ref<BingXiPaintMgr>(this)] {
                     if (!alive || call != penCall_) return;
                     tools->penFollowsFinger(true);
                     tools->showFilm(true);
                     tools->tutorialCircle();
                   });
}

void BingXiPaintMgr::update() {
  if (!tools || !spreading_) return;
  Deformation_Custom* blob = tools->blob();
  if (!blob || !blob->CanDraw) return;
  const float p = blob->CalPercent();
  // With the default values, a share of 0.375 gives 355 pixels. A share of 0.9 would give 852 and
  // is held at 710.
  tools->setSpreadBar(
      std::clamp(p / target_fillPercent * maxWidth_bingxifill, 0.0f, maxWidth_bingxifill));
  if (p >= target_fillPercent) spreadDone();
}

void BingXiPaintMgr::spreadDone() {
  // Cleared first so that update stops measuring and this completion runs once per chosen colour.
  spreading_ = false;
  engine::logInfo("BingXiPaintMgr: the acrylic is spread");
  Deformation_Custom* blob = tools->blob();
  blob->springForce = kSpreadSpring;
  blob->CanDraw = false;
  tools->showSpreadConfirm(true);
  scene->after(1.0f, [this] {
    // The blob is looked up again because a second has passed since the spreading ended.
    if (Deformation_Custom* b = tools->blob()) b->OffSound();
    tools->vibrate(500);
    scene->showStars();
  });
}

void BingXiPaintMgr::OK_bingxiPanel() {
  if (!tools) return;
  scene->click();
  tools->showSpreadPanel(false);
  tools->destroyPen();
  if (JudgeFirstPlay() <= 0) scene->recommend(StateGameOver, true);
  finishMainSteps();
}

void BingXiPaintMgr::onDecorationStart() {
  tools->decorateOnShell();
  // Phone and flat models show their core during decoration, while handles keep it hidden.
  tools->showCore(kind() != ModelKind::Handle);
}

void BingXiPaintMgr::beforeHandOver() {
  if (tools) tools->turnOffFilm();
}

}  // namespace game
