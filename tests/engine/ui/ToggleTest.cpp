/*
 * Puts three toggles in one group, the first switched on, and clicks them through pointer input.
 * Their listeners append the index and the new state to a log, so the tests can check the order of
 * changes as well as the final states.
 */
#include <gtest/gtest.h>

#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

class Toggles : public UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    group = canvas->gameObject().AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      // The boxes start at x = 0, 100 and 200 and are 50 wide, so click(i) aims at 100 * i + 25,
      // the middle of box i.
      UiImage* box = image("toggle" + std::to_string(i), canvas, {0, 0}, {50, 50}, {100.0f * i, 0});
      Toggle* t = box->gameObject().AddComponent<Toggle>();
      t->graphic = image("check", box, {.5f, .5f}, {20, 20});
      t->onValueChanged.addListener(
          [this, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
      // Set silently and before joining the group, so the log is still empty when a test makes its
      // first click.
      t->setIsOnWithoutNotify(i == 0);
      t->setGroup(group);
      toggles.push_back(t);
    }
    frame();
  }
  void click(int i) {
    press({100.0f * i + 25, 25});
    frame();
    release({100.0f * i + 25, 25});
    frame();
  }
  std::vector<bool> states() const {
    std::vector<bool> out;
    for (const Toggle* t : toggles) out.push_back(t->isOn());
    return out;
  }

  ToggleGroup* group = nullptr;
  std::vector<Toggle*> toggles;
  std::vector<std::string> log;
};

TEST_F(Toggles, AClickTurnsOneOnAndTheRestOfTheGroupOff) {
  click(1);
  EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
  // The toggle that loses its place reports before the clicked one reports that it is on.
  EXPECT_EQ(log, (std::vector<std::string>{"0-", "1+"}));
  EXPECT_TRUE(toggles[1]->graphic->enabled());
  EXPECT_FALSE(toggles[0]->graphic->enabled());
}

TEST_F(Toggles, TheOnlyToggleOnStaysOnUnlessTheGroupAllowsSwitchingOff) {
  click(0);
  EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
  group->allowSwitchOff = true;
  click(0);
  EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(group->anyTogglesOn());
}

TEST_F(Toggles, ADestroyedToggleLeavesItsGroup) {
  world.Destroy(&toggles[2]->gameObject());
  frame();
  // The last pointer refers to a destroyed object, so it must go before states() reads the list.
  // The two that remain must also match the group's own list, order included.
  toggles.pop_back();
  EXPECT_EQ(group->toggles(), toggles);
  click(1);
  EXPECT_EQ(states(), (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace engine::testing
