/*
 * Links the colour drops, the fluid simulation and the dip of a case. Once the drops report a full
 * surface, update shows the two buttons. BeginSimulateFluid closes the drops and restarts the
 * simulation, and BeginDye lowers the case, changes its picture and raises it again.
 */
#include "game/modes/shuicai/ShuiCaiMgr.h"

#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace game {

namespace tt = engine::transformTweens;

void ShuiCaiMgr::update() {
  if (!shuiCaiCtr || !shuiCaiCtr->surfaceIsFull) return;
  // Checked every frame, so a button hidden while the surface is full comes back on the next one.
  for (auto* button : {btn_Start_simulate.get(), btn_dye.get()})
    if (button && !button->activeSelf()) button->SetActive(true);
}

void ShuiCaiMgr::BeginSimulateFluid() {
  if (shuiCaiCtr) shuiCaiCtr->open = false;
  if (!ns_Fluid) return;
  ns_Fluid->ReInitTexture();
  ns_Fluid->beginUpdateRt = true;
}

void ShuiCaiMgr::ReduceWatercolor() {
  if (ns_Fluid) ns_Fluid->ReduceWatercolor();
}

void ShuiCaiMgr::BeginDye() {
  engine::GameObject* dipped = phoneCase.get();
  if (!dipped) {
    engine::logWarn("ShuiCaiMgr: no case to dye");
    return;
  }
  dipped->SetActive(true);
  auto* renderer = dipped->GetComponentInChildren<engine::MeshRenderer>();
  engine::Transform& t = dipped->transform();
  auto seq = engine::tweens().sequence();
  // Steps run in order: one second down, the picture swapped at the bottom, one second of rest,
  // one second up.
  seq->append(tt::moveAxis(t, 1, kDipY, 1.0f))
      .appendCallback([this, r = engine::Ref<engine::MeshRenderer>(renderer)] {
        if (r && rt) r->material.properties.setTexture(engine::kBaseMap, rt);
        ReduceWatercolor();
      })
      .appendInterval(1.0f)
      .append(tt::moveAxis(t, 1, kUpY, 1.0f));
}

}  // namespace game
