/*
 * Runs a small acrylic demo driven by button handlers and a per-frame poll. Choosing a case spawns
 * its template and keeps child 1 as the blob. Choosing a colour tints the shared material,
 * activates that blob and sets the controller that update measures. A case therefore has to be
 * chosen before a colour, and nothing is measured until both are done.
 */
#include "game/modes/bingxi/BingXiMgr.h"

#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "game/paint/Deformation_Custom.h"

namespace game {

void BingXiMgr::awake() {
  if (instance_) engine::logWarn("BingXiMgr: a second controller replaces the scene's Instance");
  instance_ = this;
}

void BingXiMgr::onDestroy() {
  // A replaced controller that is destroyed late must not clear its successor's registration.
  if (instance_.get() == this) instance_ = nullptr;
}

void BingXiMgr::ChooseBingXiCase(int i) {
  if (i < 0 || i >= static_cast<int>(list_bingxiCase.size())) {
    engine::logWarn("BingXiMgr: no case {} among {}", i, list_bingxiCase.size());
    return;
  }
  if (bingxiCase) world().Destroy(bingxiCase.get());
  // Stops update from measuring until a colour is chosen for the new case.
  bingxiCtr = nullptr;
  bingxiCase = world().Instantiate(list_bingxiCase[i]);
  engine::Transform* blob = bingxiCase ? bingxiCase->transform().GetChild(1) : nullptr;
  bingxi = blob ? &blob->gameObject() : nullptr;
  if (!bingxi) {
    engine::logWarn("BingXiMgr: case {} has no blob", i);
    return;
  }
  if (auto* r = bingxi->GetComponent<engine::MeshRenderer>()) r->material = mat_bingxi;
}

void BingXiMgr::ChooseBingXiColor(int i) {
  if (i < 0 || i >= static_cast<int>(list_color.size()) || !bingxi) {
    engine::logWarn("BingXiMgr: no colour {} among {}, or no case", i, list_color.size());
    return;
  }
  mat_bingxi.properties.setColor("_baseColor", list_color[i]);
  if (auto* r = bingxi->GetComponent<engine::MeshRenderer>()) r->material = mat_bingxi;
  bingxi->SetActive(true);
  bingxiCtr = bingxi->GetComponent<Deformation_Custom>();
  if (slider_Percent) slider_Percent->gameObject().SetActive(true);
}

void BingXiMgr::update() {
  Deformation_Custom* blob = bingxiCtr.get();
  if (!blob) return;
  const float p = blob->CalPercent();
  // A share of 0.4 puts the slider at 0.5, and 0.8 puts it at 1.0.
  percent_slider = p * kSliderScale;
  if (slider_Percent) slider_Percent->setValue(percent_slider);
  // The controller stays set after this point, so later frames at or above kDone simply assign the
  // same two values again.
  if (p < kDone) return;
  blob->CanDraw = false;
  blob->springForce = 10.0f;
}

}  // namespace game
