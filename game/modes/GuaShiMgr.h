#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/content/ReadInfo.h"
#include "game/core/EventType.h"

namespace game {

class GuaShiCtr;

// Where a pendant hangs under the case, by model kind (0 phone, 1 flat, 2 handle) and shell.
glm::vec3 pendantPlace(int modeIndex, bool haveShell);

// The pendant panel: fills the pendant list, hangs the chosen pendant on the case and closes
// dragging when the step is confirmed.
class GuaShiMgr : public engine::Component {
 public:
  // What the panel asks of the rest of the game; empty hooks do nothing.
  struct Hooks {
    std::function<void(const PaintColorMap&, EventType)> fillPendantList;
    std::function<void(int state, bool isClear)> showRecommend;
    std::function<bool()> isShowRecommend;
    std::function<void(int id)> reportRecommendClick;
    std::function<void()> playPutUp;
  };

  Hooks hooks = gameHooks();
  PaintColorMap PendantDic;
  std::vector<std::string> list_guashi;
  engine::Ref<engine::GameObject> guashi;
  engine::Ref<GuaShiCtr> guashi_ctr;
  bool haveShell = false;
  std::string folderPathPendant = "prefabs/guashi";

  void onEnable() override;

  // Hangs pendant `id` in place of the current one; false (logged) when there is no such pendant.
  bool SelectGuaShi(int id);
  void SetHeight();
  void CloseDrag();

  static Hooks gameHooks();
};

}  // namespace game
