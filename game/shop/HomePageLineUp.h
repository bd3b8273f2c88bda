#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class HomePageCaseShow;
class RoleAnimation;

// The customer queue at the counter: customers walk in, the head tells its order, collects the
// finished case, reacts and leaves, and the queue moves up.
class HomePageLineUp : public engine::Component {
 public:
  // Where the head customer is in its visit. Departure requests are taken only at the counter,
  // once per head, so no second request can count a level twice or send the next one away.
  enum class Head { Walking, AtCounter, Departing };

  static constexpr float kFirstWalk = 1.5f;
  static constexpr float kMoveUp = 2.0f;

  std::vector<std::string> roleGameObjects;  // content: template paths, cyclic
  std::vector<engine::Ref<engine::GameObject>> roleQueueList;
  std::vector<engine::Ref<engine::GameObject>> rolePositions;  // content: the five markers
  engine::Ref<HomePageCaseShow> homePageCaseShow;              // content
  int32_t curIndex = 0;
  int32_t leaveIndex = -1;
  int32_t oriIndex = 0;
  std::string QueueFirstId = "QueueFirst";
  bool isEndAccept = false;

  void awake() override;
  void start() override;
  void update() override;

  engine::GameObject* CreateRole(engine::GameObject& marker);
  void GoQueueFirst(engine::GameObject* role, int positionIndex, float duration);
  void GoQueueSecond(engine::GameObject* role);
  void GoQueueThird(engine::GameObject* role);
  void StopTalk(engine::GameObject* role, int32_t index);
  void QueueFirst();
  void QueueFirstRemove(bool isAccept);
  void GameOverRole();
  void LevelAdd();
  // The saved half of LevelAdd: the next customer's turn.
  void SaveLevelDone();
  float Photo(RoleAnimation& role);
  void EjectQueueFirst();

  Head head() const { return head_; }
  int templateCount() const { return static_cast<int>(roleGameObjects.size()); }

 private:
  void WaitAndRemove(bool isAccept);
  void LevelAndRemoveRole(bool isAccept);
  void walkTo(engine::GameObject* role, int marker, float duration, bool linear,
              std::function<void(RoleAnimation&)> arrived);
  engine::GameObject* marker(int index) const;
  void firstEntry();
  void finishSettledLevel();
  void returnAfterLevel();
  void sameOrder();
  void after(float seconds, std::function<void()> action);

  Head head_ = Head::Walking;
};

RoleAnimation* roleOf(engine::GameObject* role);

}  // namespace game
