/*
 * Moves the customers through the shop: four markers from counter to entrance hold the queue, and
 * a fifth is the exit. roleQueueList keeps them in queue order with the head first, while curIndex
 * names the head's template except while CreateRole is filling places. head_ turns from Walking to
 * AtCounter on arrival and to Departing when a departure begins, and departures are accepted at
 * the counter alone. Arrival broadcasts GameStart; a departure saves the level as done, broadcasts
 * CustomerLeaves and then moves the rest up.
 */
#include "game/shop/HomePageLineUp.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformTweens.h"
#include "engine/scene/World.h"
#include "engine/tween/Sequence.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveListClass.h"
#include "game/shop/CustomerVoice.h"
#include "game/shop/HomePageCaseShow.h"
#include "game/shop/RoleAnimation.h"

namespace game {
namespace {

constexpr int kCounter = 0, kSecond = 1, kThird = 2, kEntrance = 3, kExit = 4;
constexpr int kSlowRole = 2;  // walks and collects more slowly

GameController& state() {
  return *GameController::Instance();
}

}  // namespace

RoleAnimation* roleOf(engine::GameObject* role) {
  return role ? role->GetComponent<RoleAnimation>() : nullptr;
}

void HomePageLineUp::awake() {
  EventCenter::AddListener(EventType::GameOverRole, life(),
                           CallBack<>::bind<&HomePageLineUp::GameOverRole>(this));
}

void HomePageLineUp::start() {
  EventCenter::AddListener(EventType::VIPSkip, life(),
                           CallBack<bool>::bind<&HomePageLineUp::QueueFirstRemove>(this));
  if (roleGameObjects.empty() || rolePositions.size() != 5) {
    engine::logError("HomePageLineUp: needs customer templates and five markers ({} and {})",
                     roleGameObjects.size(), rolePositions.size());
    return;
  }
  // Before the saved head is read, since settling the level moves QueueFirstId on by one.
  finishSettledLevel();
  // A saved head beyond the templates (the content shrank) starts the list again.
  const int32_t saved = QXLocalStorage::getIntItem(QueueFirstId, 0);
  curIndex = oriIndex = saved >= 0 && saved < templateCount() ? saved : 0;
  const GameController& game = state();
  // Without IsGameFirst the customers walk in; with it they are placed at once, and IsGameLobby
  // decides whether the head leaves or keeps its order.
  if (!game.IsGameFirst)
    firstEntry();
  else if (!game.IsGameLobby)
    returnAfterLevel();
  else
    sameOrder();
}

void HomePageLineUp::update() {
  // Sends the head away without a level played: for developers only.
  if (engine::settings().getBool("dev", false) && world().input().GetKeyUp("h"))
    QueueFirstRemove(false);
}

void HomePageLineUp::firstEntry() {
  GoQueueFirst(CreateRole(*marker(kThird)), kCounter, kFirstWalk);
  // Both later arrivals are timed from the start, so the head still carries the saved index.
  after(1.0f, [this] { GoQueueSecond(CreateRole(*marker(kEntrance))); });
  after(1.1f, [this] {
    GoQueueThird(CreateRole(*marker(kEntrance)));
    CreateRole(*marker(kEntrance));
    // Four CreateRole calls moved curIndex on: from a head of 4 among ten templates it stands at 8
    // and returns to 4, which GoQueueFirst reads on arrival.
    curIndex = oriIndex;
  });
}

void HomePageLineUp::returnAfterLevel() {
  for (int m = kCounter; m <= kEntrance; ++m) CreateRole(*marker(m));
  curIndex = oriIndex;
  head_ = Head::AtCounter;
  QueueFirstRemove(false);
}

void HomePageLineUp::sameOrder() {
  for (int m = kCounter; m <= kEntrance; ++m) {
    RoleAnimation* role = roleOf(CreateRole(*marker(m)));
    if (!role || m == kEntrance) continue;
    if (m == kSecond)
      role->Idle2();
    else
      role->Idle3();
  }
  // Set before the broadcast: HomePageCanvas gets -1 and looks up the head in curIndex.
  curIndex = oriIndex;
  head_ = Head::AtCounter;
  if (RoleAnimation* headRole = roleQueueList.empty() ? nullptr : roleOf(roleQueueList[0].get()))
    state().Sex = headRole->Sex();
  EventCenter::Broadcast(EventType::GameStart, int32_t{-1});
}

engine::GameObject* HomePageLineUp::marker(int index) const {
  return rolePositions.at(index).get();
}

void HomePageLineUp::after(float seconds, std::function<void()> action) {
  world().after(life(), seconds, std::move(action));
}

// Creates the customer curIndex points at and steps curIndex on, wrapping at the end of the
// templates. The new one joins the back of roleQueueList, so calls must run from the counter
// towards the entrance.
engine::GameObject* HomePageLineUp::CreateRole(engine::GameObject& parent) {
  if (curIndex >= templateCount()) curIndex = 0;
  engine::GameObject* role = world().Instantiate(roleGameObjects[curIndex], &parent.transform());
  ++curIndex;
  if (!role) return nullptr;
  role->transform().setPosition(parent.transform().position());
  role->transform().setLocalEulerAngles(glm::vec3(0.0f));
  roleQueueList.emplace_back(role);
  return role;
}

// Turns the customer towards the marker, moves it there and runs the arrived callback at the end.
// Without a RoleAnimation nothing moves and the callback does not run.
void HomePageLineUp::walkTo(engine::GameObject* role, int to, float duration, bool linear,
                            std::function<void(RoleAnimation&)> arrived) {
  RoleAnimation* r = roleOf(role);
  if (!r) return;
  r->WalkTarget();
  engine::GameObject* target = marker(to);
  // Faces the way it walks; the arrival turns it back to the counter.
  const glm::vec3 from = role->transform().position(), goal = target->transform().position();
  // Turned into the customer's own space: a way of (1, 0, 0) there gives atan2(1, 0), a turn of 90
  // degrees, and straight ahead along z gives 0.
  const glm::vec3 way = glm::inverse(role->transform().rotation()) * (goal - from);
  if (glm::length(glm::vec2(way.x, way.z)) > 1e-4f)
    r->SetRoleTowards({0.0f, glm::degrees(std::atan2(way.x, way.z)), 0.0f});
  auto move = engine::transformTweens::move(role->transform(), goal, duration);
  if (linear) move->setEase(engine::Ease::Linear);
  move->onComplete([this, alive = engine::Ref<HomePageLineUp>(this), ref = engine::Ref(r), target,
                    markerRef = engine::Ref<engine::GameObject>(target), arrived] {
    if (!alive || !ref || !markerRef) return;
    ref->transform().SetParent(&target->transform(), true);
    ref->SetRoleTowards(glm::vec3(0.0f));
    arrived(*ref);
  });
}

// Uses curIndex as it stands at arrival, so whoever creates customers around this call must set it
// back to the head by then. head_ and Sex are set before GameStart goes out, so its listeners find
// a waiting head.
void HomePageLineUp::GoQueueFirst(engine::GameObject* role, int positionIndex, float duration) {
  walkTo(role, positionIndex, duration, true, [this](RoleAnimation& r) {
    r.IdleTalk3();
    StopTalk(&r.gameObject(), curIndex);
    state().Sex = r.Sex();
    head_ = Head::AtCounter;
    engine::logInfo("shop: customer {} at the counter", curIndex);
    EventCenter::Broadcast(EventType::GameStart, curIndex);
    QXLocalStorage::setIntItem(QueueFirstId, curIndex);
    rolePause(r.RoleId());
  });
}

void HomePageLineUp::GoQueueSecond(engine::GameObject* role) {
  walkTo(role, kSecond, kMoveUp, true, [](RoleAnimation& r) {
    r.Idle2();
    rolePause(r.RoleId());
  });
}

void HomePageLineUp::GoQueueThird(engine::GameObject* role) {
  walkTo(role, kThird, kMoveUp, true, [](RoleAnimation& r) {
    r.Idle1();
    rolePause(r.RoleId());
  });
}

// Ends the talking pose after two seconds. The index is passed by value because curIndex moves on
// at a departure; a cleaning order is left alone, since QueueFirst has called HandPhone for its
// customer.
void HomePageLineUp::StopTalk(engine::GameObject* role, int32_t index) {
  after(2.0f, [this, ref = engine::Ref<engine::GameObject>(role), index] {
    if (state().CurDayLevelInfos.CurLevelInfos.CleanIndex != 0) return;
    if (!ref || !ref->activeInHierarchy() || leaveIndex == index) return;
    if (RoleAnimation* r = roleOf(ref.get())) r->Idle3();
  });
}

void HomePageLineUp::QueueFirst() {
  if (RoleAnimation* r = roleQueueList.empty() ? nullptr : roleOf(roleQueueList.front().get()))
    r->HandPhone();
}

void HomePageLineUp::QueueFirstRemove(bool isAccept) {
  if (head_ != Head::AtCounter || roleQueueList.empty()) {
    engine::logInfo("HomePageLineUp: the head is not waiting at the counter; no departure");
    return;
  }
  // Set ahead of the timed steps so that a second request during them is refused.
  head_ = Head::Departing;
  isEndAccept = isAccept;
  if (state().IsShowCase)
    WaitAndRemove(isAccept);
  else
    LevelAndRemoveRole(isAccept);
}

void HomePageLineUp::GameOverRole() {
  if (head_ != Head::AtCounter || roleQueueList.empty()) return;
  head_ = Head::Departing;
  LevelAndRemoveRole(isEndAccept);
}

// Lets the customer take the finished case first. The two waits add up to 1.5 + 2.5 = 4 seconds
// for the slow role and 0.5 + 1 = 1.5 for others; IsShowCase is cleared after them, before the
// normal departure.
void HomePageLineUp::WaitAndRemove(bool isAccept) {
  RoleAnimation* r = roleOf(roleQueueList.front().get());
  if (!r) return LevelAndRemoveRole(isAccept);
  r->Take();
  const bool slow = r->RoleId() == kSlowRole;
  after(slow ? 1.5f : 0.5f, [this, ref = engine::Ref(r), slow, isAccept] {
    if (ref) ref->CreatePhone(state().GameModel.get());
    if (homePageCaseShow) homePageCaseShow->EjectCase();
    after(slow ? 2.5f : 1.0f, [this, isAccept] {
      state().IsShowCase = false;
      LevelAndRemoveRole(isAccept);
    });
  });
}

void HomePageLineUp::LevelAndRemoveRole(bool isAccept) {
  // Goes first: it moves curIndex to the next customer, from which leaveIndex is worked back. With
  // ten templates, a new head of 0 means that 9 is leaving.
  LevelAdd();
  engine::GameObject* leaving = roleQueueList.front().get();
  roleQueueList.erase(roleQueueList.begin());
  leaveIndex = curIndex - 1 < 0 ? templateCount() - 1 : curIndex - 1;
  RoleAnimation* r = roleOf(leaving);
  if (!r) {
    engine::logWarn("HomePageLineUp: the leaving customer is gone; the queue moves up");
    return EjectQueueFirst();
  }
  GameController& game = state();
  engine::logInfo("shop: customer {} leaves", leaveIndex);
  float t;
  // t is how long the farewell lasts before the walk out; corrosion outranks the accept flag.
  if (game.IsCorrosion) {
    r->Vomiting();
    game.IsCorrosion = false;
    t = 4.0f;
  } else if (isAccept) {
    r->BowHead();
    t = 0.8f;
  } else {
    t = Photo(*r);
  }
  talk(talkClip(r->Sex(), "Thank"), r->Sex());
  const int roleId = r->RoleId();
  engine::GameObject* exit = marker(kExit);
  auto sequence = engine::tweens().sequence();
  sequence->setTarget(this, life());
  sequence->appendInterval(t);
  sequence->appendCallback([this, ref = engine::Ref(r), exit, roleId] {
    // Ahead of the check on ref, so the queue moves up even if the leaving customer is gone.
    EjectQueueFirst();
    rolePlaySound(SoundEnum::Footstep, roleId, true);
    if (!ref) return;
    ref->PlayAnimation("Walk");
    const glm::vec3 way = exit->transform().position() - ref->transform().position();
    ref->SetRoleTowards({0.0f, glm::degrees(std::atan2(way.x, way.z)), 0.0f});
  });
  sequence->append(engine::transformTweens::move(leaving->transform(), exit->transform().position(),
                                                 roleId == kSlowRole ? 10.0f : 5.0f));
  sequence->onComplete([roleId] { rolePause(roleId); });
}

// A level settled by a run that ended before its customer left is not played again.
void HomePageLineUp::finishSettledLevel() {
  const GameController& game = state();
  if (game.IsGameFirst || QXLocalStorage::getIntItem(SaveKeys::SettledLevel) != game.LevelIndex)
    return;
  engine::logInfo(
      "HomePageLineUp: level {} was settled before the last run ended; its customer "
      "has gone",
      game.LevelIndex);
  // Raises LevelIndex, so the saved SettledLevel no longer matches. No CustomerLeaves goes out, as
  // no customer stands there yet.
  SaveLevelDone();
}

void HomePageLineUp::LevelAdd() {
  SaveLevelDone();
  EventCenter::Broadcast(EventType::CustomerLeaves);
}

void HomePageLineUp::SaveLevelDone() {
  GameController& game = state();
  game.SaveFirstPlay();
  QXLocalStorage::setIntItem(SaveListClass::IsFinishAuction, 0);
  // From the saved head, not curIndex, which start has not set yet when it settles an old level. A
  // head of 9 among ten gives 10 and wraps to 0.
  int32_t next = QXLocalStorage::getIntItem(QueueFirstId, 0) + 1;
  if (next >= templateCount() || next < 0) next = 0;
  curIndex = next;
  QXLocalStorage::setIntItem(QueueFirstId, curIndex);
  QXLocalStorage::setIntItem("CurDayClientCount", ++game.CurDayClientCount);
  QXLocalStorage::setIntItem("LevelIndex", ++game.LevelIndex);
}

// Starts the farewell animation and returns the pause the departure waits for it. The photo needs
// a draw of 4 or more, a last model kind of 0 and a role other than the slow one.
float HomePageLineUp::Photo(RoleAnimation& role) {
  const int32_t draw = engine::random().range(0, 10);
  if (draw < 4 || state().LastModeIndex != 0 || role.RoleId() == kSlowRole) {
    role.Leave();
    return 2.0f;
  }
  role.Photo();
  return 3.0f;
}

void HomePageLineUp::EjectQueueFirst() {
  // No departure is accepted until GoQueueFirst has the new head at the counter.
  head_ = Head::Walking;
  if (roleQueueList.size() < 3) {
    engine::logError("HomePageLineUp: {} customers left behind the counter; three are needed",
                     roleQueueList.size());
    return;
  }
  GoQueueFirst(roleQueueList[0].get(), kCounter, kMoveUp);
  GoQueueSecond(roleQueueList[1].get());
  GoQueueThird(roleQueueList[2].get());
  const int32_t head = curIndex;
  // The newcomer stands three behind the head: head 8 of ten gives 11 % 10 = 1. curIndex then
  // returns to the head, which GoQueueFirst announces and saves on arrival.
  curIndex = (curIndex + 3) % templateCount();
  CreateRole(*marker(kEntrance));
  curIndex = head;
}

}  // namespace game
