/*
 * Follows the consent panel from opening to a saved or refused answer, and checks the arithmetic
 * that places a node inside its parent. The panel is built from a template registered in the
 * world, its button handlers are called directly, and a frame is stepped wherever a panel has to
 * appear or go. Restarting replaces the world but keeps the in-memory preferences, so only saved
 * consent and static state carry over.
 */
#include "game/kit/PrivacyPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"
#include "game/kit/QxTool.h"
#include "game/kit/QxUtils.h"

namespace game {
namespace {

class ExitRecorder final : public QxTool {
 public:
  // Keeps a reference to the fixture's counter, so the tool must not be called once that fixture
  // is gone.
  explicit ExitRecorder(int& exits) : exits_(exits) {}
  void init(const nlohmann::ordered_json&) override {}
  void jumpMoreGame() override {}
  void jumpPravicy() override {}
  void exitGame() override { ++exits_; }
  void vibrate(VibrateType) override {}
  void getDeviceInfo(nlohmann::ordered_json&, const DeviceInfoDone&) override {}
  void showQxRealNameAuthPanel() override {}

 private:
  int& exits_;
};

engine::GameObject* area(engine::World& w, engine::GameObject& root, const char* name) {
  engine::GameObject* o = w.CreateGameObject(name);
  o->transform().SetParent(&root.transform(), false);
  return o;
}

// A small panel template with its four areas; each "process" is a fresh world over the same
// saves.
class Privacy : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first so that the resets and the first world already work on an empty store.
    previous_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    PrivacyPanel::Reset();
    QxUtils::Reset();
    QxUtils::qxTool = std::make_unique<ExitRecorder>(exits);
    restart();
  }
  void TearDown() override {
    // The world goes while the store it used is still installed; the previous store returns last.
    world.reset();
    PrivacyPanel::Reset();
    QxUtils::Reset();
    engine::installPrefs(std::move(previous_));
  }
  // Templates belong to a world, so the panel's template has to be registered again each time.
  // PrivacyPanel's own static state is left alone here.
  void restart() {
    world.reset();
    world = std::make_unique<engine::World>();
    world->templates().add(PrivacyPanel::kTemplate, [](engine::World& w) {
      engine::GameObject* root = w.CreateGameObject("PrivacyPanel");
      auto* panel = root->AddComponent<PrivacyPanel>();
      panel->mainPanel = area(w, *root, "mainPanel");
      panel->checkPanel = area(w, *root, "checkPanel");
      panel->contentPanel = area(w, *root, "contentPanel");
      panel->btnView = area(w, *root, "btnView");
      return root;
    });
    world->step(0.02f);
  }
  PrivacyPanel* panel() const { return world->FindObjectOfType<PrivacyPanel>(); }
  void frame() { world->step(0.02f); }

  std::unique_ptr<engine::World> world;
  int exits = 0;

 private:
  std::unique_ptr<engine::PreferenceStore> previous_;
};

TEST_F(Privacy, AcceptedOnceItNeverOpensAtStartAgainButStillFromTheWidget) {
  int released = 0;
  PrivacyPanel::registerPrivacyPanelCloseEvent([&released] { ++released; });
  PrivacyPanel::showPrivacyPanel(false);
  frame();
  ASSERT_NE(panel(), nullptr);
  // The close event is held back while the panel is open and fires when BtnOK has closed it.
  EXPECT_EQ(released, 0);
  EXPECT_TRUE(panel()->mainPanel->activeSelf());
  panel()->BtnOK();
  frame();
  EXPECT_EQ(panel(), nullptr);
  EXPECT_EQ(released, 1);
  EXPECT_EQ(QXLocalStorage::getIntItem(SaveKeys::st_key_privacy_panel), 1);

  restart();
  PrivacyPanel::registerPrivacyPanelCloseEvent([&released] { ++released; });
  // The count goes from 1 to 2 during registration itself, with no panel opened and no frame
  // stepped.
  EXPECT_EQ(released, 2) << "consent saved: at once";
  PrivacyPanel::showPrivacyPanel(false);
  frame();
  EXPECT_EQ(panel(), nullptr);
  PrivacyPanel::showPrivacyPanel(true);
  frame();
  ASSERT_NE(panel(), nullptr);
  EXPECT_FALSE(panel()->mainPanel->activeSelf()) << "from the widget: the text at once";
  EXPECT_TRUE(panel()->contentPanel->activeSelf());
  // Opened from the widget, closing the text closes the whole panel; opened at start, it leads
  // back to mainPanel.
  panel()->BtnCloseContent();
  frame();
  EXPECT_EQ(panel(), nullptr);
}

TEST_F(Privacy, TwoRefusalsLeaveTheGameAndNothingIsSaved) {
  PrivacyPanel::showPrivacyPanel(false);
  frame();
  ASSERT_NE(panel(), nullptr);
  panel()->BtnCancel();
  EXPECT_TRUE(panel()->checkPanel->activeSelf());
  EXPECT_FALSE(panel()->mainPanel->activeSelf());
  EXPECT_EQ(exits, 0);
  // The first refusal only swaps mainPanel for checkPanel; the second one reaches the tool's
  // exitGame.
  panel()->BtnCancel();
  EXPECT_EQ(exits, 1);
  // The store began empty and acceptance would have left 1, so -1 shows that no consent was
  // written.
  EXPECT_EQ(QXLocalStorage::getIntItem(SaveKeys::st_key_privacy_panel), -1);
}

TEST_F(Privacy, ReadingTheTextAndComingBack) {
  PrivacyPanel::showPrivacyPanel(false);
  frame();
  ASSERT_NE(panel(), nullptr);
  panel()->linkDesc();
  EXPECT_TRUE(panel()->contentPanel->activeSelf());
  panel()->BtnCloseContent();
  EXPECT_FALSE(panel()->contentPanel->activeSelf());
  EXPECT_TRUE(panel()->mainPanel->activeSelf());
  // Opening again replaces the open panel.
  PrivacyPanel::showPrivacyPanel(false);
  frame();
  EXPECT_EQ(world->FindObjectsOfType<PrivacyPanel>().size(), 1u);
}

// Positions run from the parent's centre to the widget's centre, with y upwards. Left 20 gives
// -500 + 50 + 20 = -430 and top 20 gives 400 - 25 - 20 = 355. Scale 2 doubles the widget's half
// size to 100 by 50, hence -400 and 350. An offset of -1 means unset, while 0 is a real offset
// that touches the edge.
TEST(NodePosition, OffsetsFromTheParentsEdges) {
  const glm::vec2 parent{1000, 800}, widget{100, 50};
  struct Case {
    const char* what;
    QxAdParame parame;
    glm::vec2 expected;
  } cases[] = {
      {"top 20, left 20: the top-left corner 20 from the parent's",
       QxAdParame(nullptr, 20, 20, -1, -1),
       {-430, 355}},
      {"bottom 10, right 30", QxAdParame(nullptr, -1, -1, 30, 10), {420, -365}},
      {"nothing set: centred", QxAdParame(nullptr, -1, -1, -1, -1), {0, 0}},
      {"scale 2 with top 0, left 0", QxAdParame(nullptr, 0, 0, -1, -1, 2), {-400, 350}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nodePosition(parent, widget, c.parame), c.expected) << c.what;
}

}  // namespace
}  // namespace game
