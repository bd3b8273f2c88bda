/*
 * Drives the scale effects by single clock steps or whole frames and checks the scale that
 * results. SteppedScale is tested bare, through stepFrames; the button and pulse tests put a
 * component on an image, call its pointer handlers directly and let frames run in between. In the
 * pulse tests make has to come first, because scale reads the element it stores.
 */
#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "game/widgets/ScaleAnimation.h"
#include "game/widgets/UIBtnScaleEffect.h"
#include "tests/engine/ui/UiFixture.h"

namespace game {
namespace {

constexpr float kStep = engine::Time::kFixedDeltaTime;

// Gives the value of the last step that returned one, or 0 if none did.
float stepFrames(SteppedScale& s, int frames) {
  float v = 0.0f;
  for (int i = 0; i < frames; ++i)
    if (auto x = s.step(kStep)) v = *x;
  return v;
}

TEST(SteppedScale, PressAndEarlyReleaseFollowTheSteppedClock) {
  SteppedScale s;
  s.start(1.0f, 0.85f, 0.2f);
  // Five steps cover half of the 0.2 s: (1.0 + 0.85) / 2 = 0.925.
  EXPECT_NEAR(stepFrames(s, 5), 0.925f, 1e-5);
  // An early release goes back from where the press got to, over 0.15 s of the same clock.
  s.start(0.925f, 1.0f, 0.15f);
  EXPECT_LT(stepFrames(s, 7), 1.0f);
  // 0.15 s is seven and a half steps, so the eighth must stop exactly on the target.
  EXPECT_EQ(stepFrames(s, 1), 1.0f);
  EXPECT_FALSE(s.running());
  EXPECT_FALSE(s.step(kStep).has_value());
}

class Effects : public engine::testing::UiWorld {};

TEST_F(Effects, APressedButtonShrinksAndDisablingRestoresItsScale) {
  engine::UiImage* button = image("Button", canvas, {0.5f, 0.5f}, {200, 100});
  button->transform().setLocalScale(glm::vec3(1.2f));
  auto* effect = button->gameObject().AddComponent<UIBtnScaleEffect>();
  engine::PointerEventData e;
  effect->OnPointerDown(e);
  frame(20);
  // The pressed scale is absolute: 0.85, not 1.2 * 0.85 = 1.02.
  EXPECT_NEAR(button->transform().localScale().x, 0.85f, 1e-5);
  button->gameObject().SetActive(false);
  EXPECT_EQ(button->transform().localScale(), glm::vec3(1.2f));
}

// A pulse on an element, started.
class Pulse : public engine::testing::UiWorld {
 protected:
  ScaleAnimation* make(float pauseTime) {
    element_ = image("Pulse", canvas, {0.5f, 0.5f}, {100, 100});
    auto* pulse = element_->gameObject().AddComponent<ScaleAnimation>();
    pulse->pauseTime = pauseTime;
    frame();
    return pulse;
  }
  float scale() const { return element_->transform().localScale().x; }
  // Rounds to whole frames of 0.02 s: 0.9 s becomes 45 frames.
  void seconds(float s) { frame(static_cast<int>(s * 50 + 0.5f), 0.02f); }

  engine::UiImage* element_ = nullptr;
  engine::PointerEventData e;
};

TEST_F(Pulse, ThePointerPausesItAndLeavingResumesItASecondLater) {
  ScaleAnimation* pulse = make(-1);
  EXPECT_TRUE(pulse->playing());
  pulse->OnPointerEnter(e);
  EXPECT_FALSE(pulse->playing());
  pulse->OnPointerExit(e);
  seconds(0.9f);
  EXPECT_FALSE(pulse->playing());
  seconds(0.2f);
  EXPECT_TRUE(pulse->playing());
}

TEST_F(Pulse, ComingBackWithinTheSecondKeepsItPaused) {
  ScaleAnimation* pulse = make(-1);
  pulse->OnPointerEnter(e);
  pulse->OnPointerExit(e);
  seconds(0.5f);
  pulse->OnPointerEnter(e);
  // Now 1.5 s after the exit: the second enter must have cancelled the pending resume.
  seconds(1.0f);
  EXPECT_FALSE(pulse->playing());
}

TEST_F(Pulse, AClickEndsItForGoodAndRestoresTheScale) {
  ScaleAnimation* pulse = make(-1);
  seconds(0.1f);
  EXPECT_GT(scale(), 1.0f);
  pulse->OnPointerClick(e);
  EXPECT_EQ(scale(), 1.0f);
  pulse->OnPointerExit(e);
  pulse->OnPointerEnter(e);
  pulse->OnPointerExit(e);
  // Longer than the one-second resume delay, so a resume left over from either exit would show.
  seconds(2.0f);
  EXPECT_TRUE(pulse->ended());
  EXPECT_FALSE(pulse->playing());
  EXPECT_EQ(scale(), 1.0f);
}

TEST_F(Pulse, WithAPauseItShakesThenRestsAndRepeatsEveryFiveSeconds) {
  make(3);
  seconds(1.0f);
  EXPECT_NE(scale(), 1.0f) << "shaking";
  seconds(2.0f);
  EXPECT_NEAR(scale(), 1.0f, 1e-5) << "resting at 3 s";
  seconds(1.9f);
  EXPECT_NEAR(scale(), 1.0f, 1e-5) << "still resting at 4.9 s";
  seconds(0.6f);
  EXPECT_NE(scale(), 1.0f) << "shaking again at 5.5 s";
}

}  // namespace
}  // namespace game
