#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Singleton.h"
#include "game/core/RecommendDisplay.h"

namespace engine {
class GameObject;
}

namespace game {

// The craft scene's recommendation panel: for the current step it shows the item the customer
// recommends, ticks it when the player uses it and brings it back when the use is undone. Slot 0
// holds the step's main item, slot 1 the 3D sticker and slot 2 the marker; child 0 of a slot's
// button is the item picture, child 1 the tick. While created it serves the step sequencer's
// showRecommend link.
class RecommeController : public engine::MonoSingleton<RecommeController> {
 public:
  static constexpr int kSlotCount = 3;
  static constexpr float kPictureHeight = 90.0f;

  std::string rewardEffect;  // editor: template path of the effect played on a use
  std::array<engine::Ref<engine::GameObject>, kSlotCount> recommendList;    // editor
  std::map<int32_t, engine::Ref<engine::GameObject>> recommendDic;          // shown, not yet used
  std::map<int32_t, engine::Ref<engine::GameObject>> recommendRepealIdDic;  // can come back
  // -1 until a marker recommendation shows, so clearing the marker then brings nothing back.
  int32_t curMarkId = -1;
  int32_t curId = -1;  // id of the last recommendation looked up

  void Init() override;
  void onDestroy() override;

  void ShowRecommend(int state, bool isClear);
  void RecommendButtonClick(int32_t recommendId);
  void Revocation(int state, int32_t id);
  void IsShow(bool isShow);
  // The step's recommendation from the first-play or the drawn table; remembers its id in curId.
  std::optional<RecommendDisplay> GetSprite(int state);

 private:
  engine::GameObject* slot(int index) const;
  void showSlot(int index, int state);
  void spawnRewardEffect();

  inline static RecommeController* linked_ = nullptr;  // the controller serving the link
};

}  // namespace game
