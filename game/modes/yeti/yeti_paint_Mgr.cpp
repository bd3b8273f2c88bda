/*
 * Runs the liquid colouring mode from the glue step to the filled insert. StartGlue opens the glue
 * step, OK_JiaoShuiPanel closes it and schedules CreateGlass, and update then feeds the pointer to
 * the insert until it is full and the confirm button may appear. The insert asks for its syringe
 * through the SwitchSyringe event, which comes back to CreateSyringe and from there to
 * SelectColor. The flags glueOn_, insertShown_ and isFill tell update which part of this path is
 * active.
 */
#include "game/modes/yeti/yeti_paint_Mgr.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/GameEnum.h"
#include "game/paint/SyringeAni.h"

namespace game {
namespace {

ModeShape liquidShape() {
  ModeShape shape;
  shape.gameEnum = liquidColoring;
  shape.decoration = false;
  shape.pendants = false;
  shape.handleCore = false;
  shape.firstOrderShortcut = false;
  return shape;
}

constexpr float kGlassY = 0.079f, kGlassZ = 0.008f;
constexpr glm::vec3 kFlatGlass{0.0014f, 0.097f, 0.0028f};

// Phone models whose inserts sit elsewhere: the model's x and the designs that differ again.
struct PhoneShift {
  int model;
  float x;
  std::vector<std::pair<int, float>> designs;
};
const PhoneShift kPhoneShifts[] = {
    {3, 0.009f, {{6, 0.0183f}}},
    {10, 0.0058f, {{2, 0.0005f}, {6, 0.0129f}, {8, 0.002f}}},
};

}  // namespace

// Flat models share one fixed place; for the others only x varies, and a design's entry beats its
// model's. Model 10 gives 0.0129 for design 6 and 0.0058 for design 5, while a model outside the
// table keeps designX.
glm::vec3 glassPlacement(ModelKind kind, int model, int design, float designX) {
  if (kind == ModelKind::Flat) return kFlatGlass;
  glm::vec3 at{designX, kGlassY, kGlassZ};
  for (const PhoneShift& shift : kPhoneShifts) {
    if (shift.model != model) continue;
    at.x = shift.x;
    for (const auto& [d, x] : shift.designs)
      if (d == design) at.x = x;
  }
  return at;
}

yeti_paint_Mgr::yeti_paint_Mgr() : ModeManagerBase(liquidShape()) {}

// Null when there is no map, no such id or an empty entry, so callers must test the result.
const PaintColor* yeti_paint_Mgr::liquid(int id) const {
  const PaintColorRef* entry = SyringeColorDic ? SyringeColorDic->find(id) : nullptr;
  return entry ? entry->get() : nullptr;
}

void yeti_paint_Mgr::create() {
  if (!tools) {
    engine::logError("yeti_paint_Mgr: no liquid parts were given");
    return;
  }
  if (SyringeColorDic && !SyringeColorDic->empty() && SyringeColorDic->front().second)
    syringeColor = SyringeColorDic->front().second->OriginColor;
  EventCenter::AddListener(EventType::SwitchSyringe, life(),
                           CallBack<glm::vec3>([this](glm::vec3 p) { CreateSyringe(p); }));
  EventCenter::AddListener(EventType::SelectColor, life(),
                           CallBack<int32_t>([this](int32_t id) { SelectColor(id); }));
  EventCenter::AddListener(EventType::AdvertisingGlueOnclick, life(),
                           CallBack<int32_t>([this](int32_t id) { GetGlueId(id); }));
  // The listener only hears later picks; this call makes the bottle for the pen already chosen.
  GetGlueId(GameController::Instance()->PenId);
}

void yeti_paint_Mgr::GetGlueId(int id) {
  if (!tools) return;
  const int count = tools->glueBottleCount();
  // A negative id, or one at or past the count, falls back to 0: with 4 bottles, 3 is kept and 4
  // becomes 0.
  curGlueId = id >= 0 && id < count ? id : 0;
  if (curGlueId != id)
    engine::logWarn("yeti_paint_Mgr: no glue bottle {} among {}; bottle 0 is used", id, count);
  tools->createGlueBottle(curGlueId);
  // StartGlue showed and enabled the earlier bottle, so one picked while the glue step is running
  // needs the same again.
  if (glueOn_) {
    tools->showGlueBottle();
    tools->setGlueCanDraw(true);
  }
}

void yeti_paint_Mgr::readModels() {
  ModeManagerBase::readModels();
  fitGlueTargets(list_fillPercent, scene->modelCount(), "yeti_paint_Mgr");
}

void yeti_paint_Mgr::onModelStaged(int index) {
  // CreateGlass later uses this index as the model when it places the insert.
  curPhoneCaseId = index;
  tatget_fillPercent = glueTarget(list_fillPercent, index, "yeti_paint_Mgr");
  if (!tools) return;
  tools->applyCaseMaterial();
  tools->showGlueLayer(true);
  if (isCleaning()) tools->hideGlue();
}

void yeti_paint_Mgr::startMainSteps() {
  StartGlue();
}

void yeti_paint_Mgr::StartGlue() {
  if (!tools) return;
  tools->showGlueBottle();
  tools->showGlueLayer(true);
  scene->showPanel(ModePanel::Glue, true);
  tools->showModelPlane();
  tools->setGlueCanDraw(true);
  glueOn_ = true;
  scene->nextState();
  EventCenter::Broadcast(EventType::AdvertisingInit);
}

void yeti_paint_Mgr::update() {
  if (!tools || !scene) return;
  if (glueOn_ && measureGlue(*tools, *scene, tatget_fillPercent)) glueOn_ = false;
  if (glass_ctr) {
    bool held = false, released = false, overUI = false;
    tools->pointer(held, released, overUI);
    glass_ctr->Update(world().time().deltaTime, held, released, overUI);
  }
  // An insert that could not be made counts as finished, so the player can still go on. isFill
  // latches, which makes the confirm button appear once, and insertShown_ holds it back until
  // CreateGlass has run.
  if (insertShown_ && !isFill && (!glass_ctr || glass_ctr->fillOver)) {
    isFill = true;
    scene->showConfirm(ModePanel::Color, true);
  }
}

void yeti_paint_Mgr::OK_JiaoShuiPanel() {
  scene->click();
  CountChoice();
  scene->showPanel(ModePanel::Glue, false);
  glueOn_ = false;
  tools->setGlueCanDraw(false);
  scene->presentation({});
  scene->after(lastAniTime, [this] {
    CreateGlass();
    scene->showPanel(ModePanel::Color, true);
  });
  scene->nextState();
  tools->destroyGlueBottle();
  EventCenter::Broadcast(EventType::AdvertisingHide);
}

void yeti_paint_Mgr::CreateGlass() {
  // Set ahead of the early returns below, because update offers the confirm button only when this
  // is true, even with no insert.
  insertShown_ = true;
  const int count = tools->glassCount();
  if (count == 0) {
    // No insert in the content: the step can only be confirmed, not lost.
    engine::logError("yeti_paint_Mgr: no insert designs; the liquid step ends at once");
    return;
  }
  const int k = tools->randomDesign(count);
  // A design without an x of its own in the content sits at 0.
  const float x = k < static_cast<int>(glassX.size()) ? glassX[k] : 0.0f;
  glass_ctr = tools->createGlass(k, glassPlacement(kind(), curPhoneCaseId, k, x));
  if (!glass_ctr) {
    engine::logError("yeti_paint_Mgr: insert design {} could not be made", k);
    return;
  }
  if (SyringeColorDic && !SyringeColorDic->empty())
    glass_ctr->colorId = SyringeColorDic->front().first;
  tools->fillSyringeList();
  // Comes last because it can lead straight into CreateSyringe and SelectColor, which use
  // glass_ctr and its colorId.
  glass_ctr->Start();
}

void yeti_paint_Mgr::CreateSyringe(glm::vec3 position) {
  if (!tools) return;
  // Selecting the current colour again empties and tints the compartment just reached, and
  // refreshes syringeColor before the syringe is placed with it.
  SelectColor(curId);
  if (!syringePlaced_) tools->clickHint();
  syringePlaced_ = true;
  SyringeAni* ani = tools->placeSyringe(position, syringeColor);
  if (glass_ctr) glass_ctr->syringeAni = ani;
}

void yeti_paint_Mgr::SelectColor(int id) {
  // Runs before colorId is overwritten, so it concerns the colour being left, and it happens even
  // when the new id is unknown.
  if (glass_ctr) glass_ctr->ClearRecommend(glass_ctr->colorId);
  const PaintColor* chosen = liquid(id);
  if (!chosen) return;
  CountChoice();
  curId = id;
  syringeColor = chosen->OriginColor;
  if (!glass_ctr) return;
  glass_ctr->colorId = id;
  glass_ctr->ChangeColor(syringeColor);
}

void yeti_paint_Mgr::OK_PaintPanel() {
  // isFill is set in update once the filling is over, so an earlier press does nothing.
  if (!isFill) return;
  scene->click();
  tools->hideSyringe();
  scene->showPanel(ModePanel::Color, false);
  EventCenter::Broadcast(EventType::Wobble);
  scene->recommend(StatePendant, true);
  scene->nextState();
  GameOver();
}

void yeti_paint_Mgr::beforeHandOver() {
  // The insert stays on the case for the photo; only its filling stops. The hand-over takes the
  // case away, insert and all, so the manager lets go of it here.
  if (glass_ctr) glass_ctr->OffLiquid();
  glass_ctr = nullptr;
}

}  // namespace game
