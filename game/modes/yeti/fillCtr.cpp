/*
 * Places a case and later an insert under one point, and follows the glue painter's coverage in
 * between. Each frame update lets the painter draw only in the glue step and copies its percent to
 * the slider and text. When the coat reaches kGlueDone, it shows the next button and fills the
 * rest.
 */
#include "game/modes/yeti/fillCtr.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/World.h"

namespace game {

void fillCtr::start() {
  curStep = chooseCase;
  ChooseCase(caseIndex);
}

engine::GameObject* fillCtr::underCasePoint(const std::string& path) {
  engine::GameObject* o = world().Instantiate(path);
  if (!o) return nullptr;
  if (casePoint) o->transform().SetParent(&casePoint->transform(), false);
  o->transform().setLocalPosition(glm::vec3(0.0f));
  return o;
}

void fillCtr::ChooseCase(int i) {
  // Checked before anything is destroyed, so a bad index leaves the present case standing.
  if (i < 0 || i >= static_cast<int>(cases.size())) {
    engine::logWarn("fillCtr: no case {} among {}", i, cases.size());
    return;
  }
  if (curPhoneCase) world().Destroy(curPhoneCase.get());
  caseIndex = i;
  curPhoneCase = underCasePoint(cases[i]);
}

void fillCtr::update() {
  if (!jiaoshuiCtr) return;
  jiaoshuiCtr->canDraw = curStep == jiaoshui;
  const float percent = jiaoshuiCtr->percent();
  // Measured against 28: a glue percent of 14 reads 0.5, and 27, where the coat counts as done,
  // about 0.96.
  if (slider_percent) slider_percent->setValueWithoutNotify(percent / kSliderFull);
  if (text_percent) text_percent->text = fmt::format("{:.0f}%", percent);
  // The flag lets the finish run once, while the slider and text above keep following the painter.
  if (glueFilled_ || percent < kGlueDone) return;
  glueFilled_ = true;
  if (jiaoshui_btn_next) jiaoshui_btn_next->SetActive(true);
  jiaoshuiCtr->FillAll();
}

void fillCtr::JiaoShuiDone() {
  if (list_glass.empty()) {
    engine::logWarn("fillCtr: no insert designs to lay on the case");
    return;
  }
  const int k = engine::random().range(0, static_cast<int>(list_glass.size()));
  if (cur_glassObject) world().Destroy(cur_glassObject.get());
  cur_glassObject = underCasePoint(list_glass[k]);
  cur_glass = cur_glassObject && glassOf ? glassOf(*cur_glassObject) : nullptr;
}

}  // namespace game
