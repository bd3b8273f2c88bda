/*
 * Shows the kit's widgets on a canvas of known size and checks their switches, position and
 * replacement, then steps the IconWobble animation by itself. start must run first in each widget
 * test, as it writes the configuration, starts the kit and registers the templates that the
 * widgets are made from.
 */
#include "game/kit/QxWidgets.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/kit/KitFixture.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

class Widgets : public KitTest {
 protected:
  void start(const Json& test) {
    writeConfig(Json{{"other", {{"vj_app_id", "app-7"}}}, {"test", test}}.dump());
    startKit();
    parent = world->CreateGameObject("Canvas")->AddComponent<engine::RectTransform>();
    parent->sizeDelta = {1000, 800};
    for (const char* path : {QxWidgets::kPrivacyTemplate, QxWidgets::kMoreGamesTemplate})
      world->templates().add(path, [](engine::World& w) {
        engine::GameObject* o = w.CreateGameObject("Widget");
        o->AddComponent<engine::RectTransform>()->sizeDelta = {100, 50};
        o->AddComponent<engine::Button>();
        return o;
      });
  }
  // Owned by the world and set by start.
  engine::RectTransform* parent = nullptr;
};

TEST_F(Widgets, ShownOnlyWithParametersAndTheirSwitchReplacingTheEarlierOne) {
  start({{"is_more_game", true}, {"is_privacy", false}});
  engine::LogCapture log;
  EXPECT_EQ(QxWidgets::showMoreGamesWidget(nullptr), nullptr);
  EXPECT_TRUE(log.contains("传入节点的参数异常"));
  const QxAdParame topLeft(nullptr, 20, 20, -1, -1);
  EXPECT_EQ(QxWidgets::showPrivacyWidget(&topLeft), nullptr);
  EXPECT_TRUE(log.contains("warn:用户协议挂件组件不显示！"));

  engine::GameObject* first = QxWidgets::showMoreGamesWidget(&topLeft);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform().parent(), &parent->transform());
  // The offsets are margins from the left and top, with -1 for an unused side. Measured from the
  // centre of the 1000 by 800 parent, a 100 by 50 widget lands at x = -500 + 20 + 50 = -430 and y
  // = 400 - 20 - 25 = 355.
  EXPECT_EQ(first->GetComponent<engine::RectTransform>()->anchoredPosition, glm::vec2(-430, 355));
  engine::GameObject* second = QxWidgets::showMoreGamesWidget(&topLeft);
  // The replaced widget is gone only after a frame, so the count waits for one.
  world->step(0.02f);
  EXPECT_EQ(world->FindObjectsOfType<engine::Button>().size(), 1u);
  second->GetComponent<engine::Button>()->onClick.invoke();
  EXPECT_TRUE(log.contains("点击了更多游戏挂件"));
}

TEST(IconWobble, SwingsWithinItsBoundsThenRestsAndRestarts) {
  IconWobble w;
  int frames = 0;
  bool ended = false;
  // The cap keeps a wobble that does not end from hanging the test.
  while (!ended && frames < 1000) {
    ended = w.step();
    ++frames;
    EXPECT_LE(std::abs(w.angle), w.maxRotate);
  }
  // 2 frames to the first end, then 3 frames per end, until the eleventh end.
  EXPECT_EQ(frames, 32);
  EXPECT_FALSE(w.step()) << "rests until restarted";
  w.restart();
  EXPECT_TRUE(w.isRotate);
  EXPECT_EQ(w.angle, 0.0f);
}

}  // namespace
}  // namespace game
