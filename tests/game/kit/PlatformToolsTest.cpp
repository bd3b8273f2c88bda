/*
 * Drives the on-screen and platform tools behind QxUtils: a toast, the real-name panel and leaving
 * the game. The toast is followed across stepped frames through an engine::Ref, which turns false
 * once the bar is destroyed. The other calls go to whichever tool a test puts in QxUtils::qxTool,
 * and their outcome is read from bridge calls, log lines or the world's quit flag.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/QxTool.h"
#include "tests/game/kit/FakeNativeBridge.h"
#include "tests/game/kit/KitFixture.h"

namespace game {
namespace {

class PlatformTools : public KitTest {
 protected:
  // The screen size is static and KitTest does not restore it, so a size set by one test would
  // otherwise carry over into the next.
  void TearDown() override {
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    KitTest::TearDown();
  }
};

TEST_F(PlatformTools, ToastSpansTheScreenByOrientationAndGoesAfterThreeSeconds) {
  struct Case {
    int width, height;
    float left, right;
  } cases[] = {{1920, 1080, 0.15f, 0.85f}, {1080, 1920, 0.0f, 1.0f}};
  for (const Case& c : cases) {
    engine::Screen::width = c.width;
    engine::Screen::height = c.height;
    world->CreateGameObject("Canvas")->AddComponent<engine::RectTransform>();
    engine::Ref<engine::GameObject> bar = QxUtils::showMsg("saved");
    ASSERT_TRUE(bar);
    auto* rect = bar->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(rect->anchorMin.x, c.left) << c.width;
    EXPECT_FLOAT_EQ(rect->anchorMax.x, c.right) << c.width;
    EXPECT_FLOAT_EQ(rect->sizeDelta.y, 80.0f);
    auto* text = bar->GetComponentInChildren<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "saved");
    EXPECT_FLOAT_EQ(text->fontSize, 45.0f);
    // Five frames of 0.5 s make 2.5 s, short of the limit; two more make 3.5 s, past it.
    frames(5, 0.5f);
    EXPECT_TRUE(bar) << "still shown before three seconds";
    frames(2, 0.5f);
    EXPECT_FALSE(bar) << "removed after three seconds";
    // The next case needs a world without this case's Canvas.
    world = std::make_unique<engine::World>();
  }
}

TEST_F(PlatformTools, ToastWithoutACanvasIsLoggedAndShowsNothing) {
  engine::LogCapture log;
  EXPECT_EQ(QxUtils::showMsg("lost"), nullptr);
  EXPECT_TRUE(log.contains("no \"Canvas\""));
}

TEST_F(PlatformTools, RealNamePanelReachesTheNativeSideOnlyWhenAllowed) {
  struct Case {
    bool android;
    int configured;  // "qx_game_real_name"
    bool called;
  } cases[] = {{true, 0, true}, {true, -1, false}, {false, 0, false}};
  for (const Case& c : cases) {
    ScopedFakeBridge fake;
    PlatUtils::isAndroid = c.android;
    QxUtils::qxTool = std::make_unique<QxToolNativeAndroid>();
    QxUtils::configJsonData = {{"qx_game_real_name", c.configured}};
    engine::LogCapture log;
    QxUtils::showQxRealNameAuthPanel();
    const bool called =
        std::any_of(fake.bridge->calls.begin(), fake.bridge->calls.end(),
                    [](const auto& call) { return call.method == "showRealNameAuthPanel"; });
    EXPECT_EQ(called, c.called) << c.android << c.configured;
    // Expected in all three cases, even when the native call is made; the line checked next
    // belongs only to Android with a negative value.
    EXPECT_TRUE(log.contains("当前平台不显示实名弹窗！"));
    EXPECT_EQ(log.contains("服务器配置不显示实名弹窗！"), c.android && c.configured < 0);
  }
}

TEST_F(PlatformTools, ExitOnTheDesktopEndsTheGameAfterTheFrame) {
  QxUtils::qxTool = std::make_unique<QxToolDebug>();
  EXPECT_FALSE(world->quitRequested());
  engine::LogCapture log;
  QxUtils::exitGame();
  EXPECT_TRUE(log.contains("调用退出游戏功能"));
  EXPECT_TRUE(world->quitRequested());
}

}  // namespace
}  // namespace game
