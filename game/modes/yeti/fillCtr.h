#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/modes/yeti/glass.h"
#include "game/paint/DrawOn3D_jiaoshui.h"

namespace game {

// A minimal controller of a glue-then-insert run with handlers to bind to buttons: choose a case,
// glue it with the finger painter until the coat is nearly whole, then lay a random insert on it.
class fillCtr : public engine::Component {
 public:
  enum Step { chooseCase = 0, jiaoshui = 1, liquid = 2 };
  static constexpr float kSliderFull = 28, kGlueDone = 27;  // glue percent

  std::vector<std::string> cases;  // content: case templates
  engine::Ref<engine::GameObject> casePoint;
  int caseIndex = 0;
  engine::Ref<engine::GameObject> curPhoneCase;
  std::vector<std::string> list_glass;  // content: insert templates
  engine::Ref<engine::GameObject> cur_glassObject;
  glass* cur_glass = nullptr;
  // Content: the insert's glass on its object.
  std::function<glass*(engine::GameObject&)> glassOf;
  engine::Ref<engine::Slider> slider_percent;
  engine::Ref<engine::Text> text_percent;
  engine::Ref<engine::GameObject> jiaoshui_btn_next;
  DrawOn3D_jiaoshui* jiaoshuiCtr = nullptr;  // the glue painter on its own object
  int curStep = chooseCase;

  void start() override;
  void update() override;

  void ChooseCase(int i);
  void SetCurStep(int i) { curStep = i; }
  void JiaoShuiDone();

 private:
  engine::GameObject* underCasePoint(const std::string& path);
  bool glueFilled_ = false;
};

}  // namespace game
