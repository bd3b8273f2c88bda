/*
 * Tests the event system, in which listeners are stored per event type and a broadcast calls them
 * in the order they were added. An event's listeners share one signature, and a call with another
 * one is logged and returns false. Each listener is added with a lifetime reference, and it is
 * skipped once that owner is gone. Most tests use the fixture's own EventTable, while one goes
 * through the process-wide EventCenter. Listeners append to a string or vector, so one comparison
 * shows who ran, in which order and with what arguments.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Lifetime.h"
#include "engine/platform/Log.h"
#include "game/core/EventCenter.h"
#include "game/core/EventType.h"

namespace game {
namespace {

// Each test has its own table; the process-wide center is the same class behind a static face.
class EventCenterTest : public ::testing::Test {
 protected:
  // The log capture lets a test show that a legal call writes nothing and that a misuse writes
  // exactly one line.
  EventTable table;
  engine::Lifetime owner;
  engine::LogCapture log;
  std::string calls;

  // Each call makes a new callback that equals no other, even for the same letter. A test that
  // wants to remove a listener must therefore keep the one it added.
  CallBack<int32_t> record(char name) {
    return CallBack<int32_t>([this, name](int32_t) { calls += name; });
  }
};

TEST_F(EventCenterTest, ListenersRunInOrderAndRemoveTakesTheLastOccurrence) {
  const auto a = record('A');
  const auto b = record('B');
  auto fire = [&] {
    calls.clear();
    EXPECT_TRUE(table.Broadcast(EventType::SelectColor, 7));
    return calls;
  };
  ASSERT_TRUE(table.AddListener(EventType::SelectColor, owner.ref(), a));
  ASSERT_TRUE(table.AddListener(EventType::SelectColor, owner.ref(), b));
  ASSERT_TRUE(table.AddListener(EventType::SelectColor, owner.ref(), a));
  EXPECT_EQ(fire(), "ABA");

  // Of the two A entries the later one goes: ABA becomes AB, where removing the first would leave
  // BA.
  EXPECT_TRUE(table.RemoveListener(EventType::SelectColor, a));
  EXPECT_EQ(fire(), "AB");
  // The event exists and the signature fits, so removing an unknown listener counts as success and
  // changes nothing.
  EXPECT_TRUE(table.RemoveListener(EventType::SelectColor, record('C')));  // never added
  EXPECT_EQ(fire(), "AB");

  EXPECT_TRUE(table.RemoveListener(EventType::SelectColor, a));
  EXPECT_TRUE(table.RemoveListener(EventType::SelectColor, b));
  EXPECT_EQ(fire(), "");
  // Checked before the failing removal below, so that its message is the one line in the log.
  EXPECT_TRUE(log.lines().empty());

  // The entry went with its last listener: the next removal finds no event at all.
  EXPECT_FALSE(table.RemoveListener(EventType::SelectColor, b));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "移除监听错误：没有事件码SelectColor");
}

TEST_F(EventCenterTest, EveryArityDeliversItsArguments) {
  struct Colour {
    float r, g, b, a;
  };
  enum class Kind { table, dryer, pen };
  std::vector<std::string> got;
  const CallBack<> none([&] { got.push_back("none"); });
  const CallBack<bool> one([&](bool v) { got.push_back(v ? "true" : "false"); });
  const CallBack<int32_t, Kind> two([&](int32_t id, Kind k) {
    // The enum is written as its number, so pen shows as 2.
    got.push_back(std::to_string(id) + "/" + std::to_string(int(k)));
  });
  const CallBack<float, float, float> three(
      [&](float x, float y, float z) { got.push_back(std::to_string(x + y + z)); });
  const CallBack<int, int, int, Colour> four([&](int a, int b, int c, Colour col) {
    got.push_back(std::to_string(a * b * c + static_cast<int>(col.g * 10)));
  });
  const CallBack<std::string, int, int, int, int> five(
      [&](std::string s, int a, int b, int c, int d) {
        got.push_back(s + std::to_string(a + b + c + d));
      });

  const engine::LifetimeRef o = owner.ref();
  ASSERT_TRUE(table.AddListener(EventType::CustomerLeaves, o, none));
  ASSERT_TRUE(table.AddListener(EventType::VIPSkip, o, one));
  ASSERT_TRUE(table.AddListener(EventType::ChangeSelectID, o, two));
  ASSERT_TRUE(table.AddListener(EventType::SwitchSyringe, o, three));
  ASSERT_TRUE(table.AddListener(EventType::CreateCaseEffect, o, four));
  ASSERT_TRUE(table.AddListener(EventType::ShowPhotoDetail, o, five));

  // One broadcast for each number of arguments from none to five. The expected texts come from the
  // listeners above: 1 + 2 + 3 prints as 6.000000, 2 * 3 * 4 + 10 gives 34, and 1 + 2 + 3 + 4
  // after "s" gives s10.
  EXPECT_TRUE(table.Broadcast(EventType::CustomerLeaves));
  EXPECT_TRUE(table.Broadcast(EventType::VIPSkip, true));
  EXPECT_TRUE(table.Broadcast(EventType::ChangeSelectID, 5, Kind::pen));
  EXPECT_TRUE(table.Broadcast(EventType::SwitchSyringe, 1.0f, 2.0f, 3.0f));
  EXPECT_TRUE(table.Broadcast(EventType::CreateCaseEffect, 2, 3, 4, Colour{0, 1, 0, 0}));
  // The string is built explicitly because argument types must match the listener's.
  EXPECT_TRUE(table.Broadcast(EventType::ShowPhotoDetail, std::string("s"), 1, 2, 3, 4));
  EXPECT_EQ(got, (std::vector<std::string>{"none", "true", "5/2", "6.000000", "34", "s10"}));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(EventCenterTest, BroadcastWithoutListenersDoesNothing) {
  // True means that no signature clashed, not that someone was listening.
  EXPECT_TRUE(table.Broadcast(EventType::CustomerLeaves));
  EXPECT_TRUE(table.Broadcast(EventType::SelectColor, 3));
  EXPECT_TRUE(log.lines().empty());
}

// Every misuse is logged with its message, reports failure and leaves the int32 listener of
// SelectColor as it was.
TEST_F(EventCenterTest, MisuseIsLoggedAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<bool(EventTable&)> misuse;
    const char* message;
  };
  const engine::LifetimeRef o = owner.ref();
  // Adding, broadcasting and removing are each tried with a wrong signature. The messages say
  // CallBack<int> for a listener declared with int32_t, as the two are the same type here. The
  // last case uses an event without an entry, so it fails for that reason and not for its
  // signature.
  const Case cases[] = {
      {"add without argument",
       [&](EventTable& t) { return t.AddListener(EventType::SelectColor, o, CallBack<>([] {})); },
       "尝试为事件SelectColor添加不同类型的委托，当前事件所对应的委托是CallBack<int>，"
       "要添加的委托类型为CallBack"},
      {"add float",
       [&](EventTable& t) {
         return t.AddListener(EventType::SelectColor, o, CallBack<float>([](float) {}));
       },
       "尝试为事件SelectColor添加不同类型的委托，当前事件所对应的委托是CallBack<int>，"
       "要添加的委托类型为CallBack<float>"},
      {"broadcast without argument",
       [](EventTable& t) { return t.Broadcast(EventType::SelectColor); },
       "广播事件错误：事件SelectColor对应委托具有不同的类型"},
      {"broadcast two arguments",
       [](EventTable& t) { return t.Broadcast(EventType::SelectColor, 1, 2); },
       "广播事件错误：事件SelectColor对应委托具有不同的类型"},
      {"remove float",
       [](EventTable& t) {
         return t.RemoveListener(EventType::SelectColor, CallBack<float>([](float) {}));
       },
       "移除监听错误：尝试为事件SelectColor移除不同类型的委托，当前委托类型为CallBack<int>，"
       "要移除的委托类型为CallBack<float>"},
      {"remove from an event never listened to",
       [](EventTable& t) {
         return t.RemoveListener(EventType::GameStart, CallBack<int>([](int) {}));
       },
       "移除监听错误：没有事件码GameStart"},
  };
  for (const Case& c : cases) {
    // A table per case keeps one misuse from affecting the next.
    EventTable t;
    int received = 0;
    ASSERT_TRUE(t.AddListener(EventType::SelectColor, o,
                              CallBack<int32_t>([&](int32_t v) { received = v; })));
    // Opened after the valid AddListener, so it holds what the misuse itself logs.
    engine::LogCapture caseLog;
    EXPECT_FALSE(c.misuse(t)) << c.what;
    ASSERT_EQ(caseLog.lines().size(), 1u) << c.what;
    EXPECT_EQ(caseLog.lines()[0], c.message) << c.what;
    EXPECT_EQ(received, 0) << c.what << ": a listener was called";
    // The misuse has returned false and left received at 0. Getting 9 now shows that the original
    // listener is still registered and still called with its own signature.
    EXPECT_TRUE(t.Broadcast(EventType::SelectColor, 9)) << c.what;
    EXPECT_EQ(received, 9) << c.what << ": the listener was lost";
  }
}

TEST_F(EventCenterTest, BroadcastCallsTheListHeldWhenItStarted) {
  const auto b = record('B');
  const auto c = record('C');
  // Lets A change the list just once; otherwise the second broadcast would add another C.
  bool first = true;
  const CallBack<int32_t> a([&](int32_t) {
    calls += 'A';
    if (!first) return;
    first = false;
    table.RemoveListener(EventType::SelectSticker, b);
    table.AddListener(EventType::SelectSticker, owner.ref(), c);
  });
  table.AddListener(EventType::SelectSticker, owner.ref(), a);
  table.AddListener(EventType::SelectSticker, owner.ref(), b);

  table.Broadcast(EventType::SelectSticker, 1);
  // A has already removed B and added C, yet this round still runs B and leaves C out. The change
  // shows in the next broadcast, which gives AC.
  EXPECT_EQ(calls, "AB");
  calls.clear();
  table.Broadcast(EventType::SelectSticker, 1);
  EXPECT_EQ(calls, "AC");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(EventCenterTest, ListenerOfAGoneOwnerIsNeverCalled) {
  // Held by pointer so that the test can end each owner at a chosen moment.
  auto kept = std::make_unique<engine::Lifetime>();
  auto gone = std::make_unique<engine::Lifetime>();
  const auto a = record('A');
  const auto b = record('B');
  // A destroys B's owner mid-broadcast: B must not run even though it is in the snapshot.
  const CallBack<int32_t> killer([&](int32_t) {
    calls += 'K';
    gone.reset();
  });
  table.AddListener(EventType::SelectMarkPen, kept->ref(), killer);
  table.AddListener(EventType::SelectMarkPen, gone->ref(), b);
  table.AddListener(EventType::SelectMarkPen, kept->ref(), a);
  table.Broadcast(EventType::SelectMarkPen, 1);
  // B was registered between K and A, so its absence shows that the owner is checked just before
  // each call and not once at the start. A still runs, since a dead listener does not end the
  // broadcast.
  EXPECT_EQ(calls, "KA");

  kept.reset();
  calls.clear();
  // Both owners are gone now. Dead listeners are no error: the broadcast succeeds, calls nobody
  // and logs nothing.
  EXPECT_TRUE(table.Broadcast(EventType::SelectMarkPen, 1));
  EXPECT_EQ(calls, "");
  EXPECT_TRUE(log.lines().empty());

  // The entry outlived its listeners and holds nothing: removal says so, and a listener of any
  // signature may take the event over.
  EXPECT_FALSE(table.RemoveListener(EventType::SelectMarkPen, a));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "移除监听错误：事件SelectMarkPen没有对应的委托");
  bool called = false;
  // The event held int32 listeners before. With none of them alive, a callback without arguments
  // is accepted, where a living one would have made this a signature clash.
  EXPECT_TRUE(
      table.AddListener(EventType::SelectMarkPen, owner.ref(), CallBack<>([&] { called = true; })));
  EXPECT_TRUE(table.Broadcast(EventType::SelectMarkPen));
  EXPECT_TRUE(called);
}

TEST_F(EventCenterTest, UnownedListenerAlwaysRuns) {
  // An unowned reference has no lifetime that can end, so such a listener stays until it is
  // removed.
  table.AddListener(EventType::SelectPhone, engine::LifetimeRef::unowned(), record('U'));
  table.Broadcast(EventType::SelectPhone, 0);
  EXPECT_EQ(calls, "U");
}

TEST_F(EventCenterTest, FailingListenerStopsTheBroadcastAndReachesTheCaller) {
  table.AddListener(EventType::HoldingPhone, owner.ref(),
                    CallBack<int32_t>([](int32_t) { throw std::runtime_error("listener broke"); }));
  table.AddListener(EventType::HoldingPhone, owner.ref(), record('B'));
  // The exception passes through Broadcast to the caller, and B, next in line, is not run.
  // Listeners called before a failing one would already have had their effect.
  EXPECT_THROW(table.Broadcast(EventType::HoldingPhone, 2), std::runtime_error);
  EXPECT_EQ(calls, "");
}

// Keeps the ids it is given, so a test can see which object was reached.
struct Receiver {
  std::vector<int> got;
  void OnSelect(int32_t id) { got.push_back(id); }
};

TEST_F(EventCenterTest, BoundMemberFunctionsCompareByObjectAndFunction) {
  Receiver r1, r2;
  const auto bind1 = CallBack<int32_t>::bind<&Receiver::OnSelect>(&r1);
  // Two binds of the same function to the same object are equal, so a bound listener can be
  // removed without keeping the callback. A lambda has no such identity: a copy equals its source,
  // but two callbacks made separately differ even when they do the same.
  EXPECT_TRUE(bind1 == CallBack<int32_t>::bind<&Receiver::OnSelect>(&r1));
  EXPECT_FALSE(bind1 == CallBack<int32_t>::bind<&Receiver::OnSelect>(&r2));
  const auto lambda = record('L');
  EXPECT_TRUE(lambda == CallBack<int32_t>(lambda));
  EXPECT_FALSE(lambda == record('L'));

  table.AddListener(EventType::SelectFlat, owner.ref(), bind1);
  table.AddListener(EventType::SelectFlat, owner.ref(),
                    CallBack<int32_t>::bind<&Receiver::OnSelect>(&r2));
  table.Broadcast(EventType::SelectFlat, 4);
  // A fresh bind removes what an earlier bind added.
  table.RemoveListener(EventType::SelectFlat, CallBack<int32_t>::bind<&Receiver::OnSelect>(&r1));
  // Just r2 is left to receive 5, since r1 was taken out by a callback equal to its own.
  table.Broadcast(EventType::SelectFlat, 5);
  EXPECT_EQ(r1.got, std::vector<int>{4});
  EXPECT_EQ(r2.got, (std::vector<int>{4, 5}));
}

TEST_F(EventCenterTest, ProcessCenterKeepsListenersAcrossCalls) {
  float size = 0;
  const CallBack<float> onSize([&](float v) { size = v; });
  // These static calls work on one shared table, so a listener added here is found by the later
  // ones.
  ASSERT_TRUE(EventCenter::AddListener(EventType::BrushSizeSlider, owner.ref(), onSize));
  EXPECT_TRUE(EventCenter::Broadcast(EventType::BrushSizeSlider, 0.25f));
  EXPECT_EQ(size, 0.25f);
  EXPECT_FALSE(EventCenter::Broadcast(EventType::BrushSizeSlider, 0.5));  // a double is not a float
  EXPECT_TRUE(EventCenter::RemoveListener(EventType::BrushSizeSlider, onSize));
  // Succeeds without a listener, and size keeps 0.25 from the first broadcast.
  EXPECT_TRUE(EventCenter::Broadcast(EventType::BrushSizeSlider, 0.75f));
  EXPECT_EQ(size, 0.25f);
}

// A name's place in the list is its number, so a type inserted or moved in the enum shifts those
// after it and fails here. The array is sized by kEventTypeCount, so a surplus name does not
// compile.
TEST(EventTypeTest, NamesAndNumbersAreFixed) {
  const std::array<const char*, kEventTypeCount> names = {
      "SprayShow",
      "SprayHid",
      "SwitchSyringe",
      "WaterColorPenClick",
      "CleanCompleted",
      "TemplateOut",
      "PaintingEnd",
      "SelectColor",
      "SelectPendant",
      "SelectSticker",
      "SelectHandleCore",
      "SelectSticker3D",
      "SelectMarkPen",
      "SelectPhone",
      "SelectFlat",
      "SelectHandle",
      "SelectPopBubbles",
      "ChangeSelectOff",
      "ChangeSelectID",
      "SelectItemUI",
      "UnLockAll",
      "GameStart",
      "CustomerLeaves",
      "VIPSkip",
      "ShowRoleModel",
      "JumpStop",
      "Wobble",
      "ClearMark",
      "AdvertisingInit",
      "AdvertisingHide",
      "AdvertisingGlueOnclick",
      "AdvertisingDryerOnclick",
      "BackStarShow",
      "BackStarHide",
      "GameOverRole",
      "AllExpressionHide",
      "CoinShow",
      "BrushSizeSlider",
      "SwitchReward",
      "HoldingPhone",
      "CreateCaseEffect",
      "DestroyCaseEffect",
      "ShowPhotoDetail",
      "DeleteNew",
  };
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(EventTypeName(static_cast<EventType>(i)), names[i]) << i;
  // Numbers are also checked directly, so the list and the enum cannot be reordered together
  // unnoticed at these two places.
  EXPECT_EQ(static_cast<int>(EventType::SelectColor), 7);
  EXPECT_EQ(static_cast<int>(EventType::BrushSizeSlider), 37);
  // The last name, DeleteNew, is number 43. A value past the end gives its number as text.
  EXPECT_EQ(EventTypeName(static_cast<EventType>(44)), "44");
}

}  // namespace
}  // namespace game
