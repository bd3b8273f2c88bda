#pragma once

#include "engine/image/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/modes/shuicai/ShuiCaiCtr.h"
#include "game/paint/NS_Fluid.h"

namespace game {

// A minimal controller of the watercolour parts with handlers to bind to buttons: drops, then
// the simulation, then a dip of a case that shows the water's picture.
class ShuiCaiMgr : public engine::Component {
 public:
  static constexpr float kDipY = 1.3f, kUpY = 1.6f;

  engine::Ref<NS_Fluid> ns_Fluid;
  ShuiCaiCtr* shuiCaiCtr = nullptr;
  engine::Ref<engine::GameObject> phoneCase;
  engine::Image* rt = nullptr;  // the picture the dipped case shows
  engine::Ref<engine::GameObject> btn_Start_simulate, btn_dye;

  void update() override;
  void BeginSimulateFluid();
  void ReduceWatercolor();
  void BeginDye();
};

}  // namespace game
