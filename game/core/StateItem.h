#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/StateEnum.h"

namespace game {

enum class PosSize { left = 0, mid = 1, right = 2 };

// One icon of the step bar. Its parts are objects of the bar's content, shown and hidden here.
class StateItem : public engine::Component {
 public:
  engine::Ref<engine::GameObject> rawimg_bk_done;    // highlight while the step is current
  engine::Ref<engine::GameObject> rawimg_checkmark;  // tick once the step is done
  engine::Ref<engine::GameObject> rawimg_playMode;
  engine::Ref<engine::GameObject> img_mask;
  engine::Ref<engine::GameObject> img_bk;    // connector to the next icon
  engine::Ref<engine::GameObject> endpoint;  // end marker
  StateEnum state = StateModel;
  std::vector<engine::Ref<engine::GameObject>> list_mask, list_bk;
  PosSize cur_size = PosSize::mid;

  void ToThisState();
  void LeaveThisState();
  void SetEndpoint();
};

}  // namespace game
