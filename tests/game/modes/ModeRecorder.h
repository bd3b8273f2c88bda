/*
 * Plays the part of the scene and its tools for a mode manager, so that a test can follow a whole
 * mode without real models, panels or animations. Calls append a short text to one ordered list,
 * set a plain field or do nothing, and queries answer from fields the test can set beforehand.
 * Callbacks meant for later are queued, so the flow halts at a tween or wait until the test calls
 * settle. The helper at the end drives the same fields frame by frame to check a step that depends
 * on coverage.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/core/GameController.h"
#include "game/modes/ModeScene.h"
#include "game/modes/SprayDesignTools.h"

namespace game {

// A craft scene that records what the manager asks of it. Tween completions and timed waits are
// held until the test lets them run, as the frame loop would in a later frame.
class ModeRecorder : public ModeScene, public SprayDesignTools {
 public:
  // In call order. Tests look for these exact texts, so rewording one in an override breaks the
  // checks for it, and a check that it is absent would then pass unnoticed.
  std::vector<std::string> calls;
  std::deque<std::function<void()>> pending;
  int models = 4;
  int steps = 5;
  int glueBottles = 2, dryers = 2;
  // The manager changes these two through the overrides below, while percent and strokes change
  // only when a test sets them.
  bool glueBottle = false, canDraw = false;
  float percent = 0;
  int strokes = 0;
  // The ids hangPendant accepts; it refuses any other.
  std::vector<int> pendants = {0, 1, 2};
  bool handedOver = false;
  LevelResult result;

  void log(std::string s) { calls.push_back(std::move(s)); }
  // An empty function is dropped here, because calling it in settle would throw.
  void later(std::function<void()> f) {
    if (f) pending.push_back(std::move(f));
  }
  // Runs every held completion, including those they start.
  void settle() {
    // Emptiness is tested again after each callback, so a chain of completions runs to its end in
    // one call. A callback that always queues itself again would keep this from returning.
    while (!pending.empty()) {
      // Taken off the queue before it runs, so that f may add to the queue or call settle without
      // meeting its own entry again.
      auto f = std::move(pending.front());
      pending.pop_front();
      f();
    }
  }
  // Compares whole texts: "core 1" does not match a logged "core 10".
  bool called(const std::string& s) const {
    for (const std::string& c : calls)
      if (c == s) return true;
    return false;
  }
  // The enum's value is the index, so the order here must follow ModePanel and a new panel needs
  // its entry.
  static const char* name(ModePanel p) {
    static const char* names[] = {"Model", "Glue", "Color", "Dryer", "Sticker", "Pendant", "Core"};
    return names[static_cast<int>(p)];
  }

  int modelCount() const override { return models; }
  bool stageModel(int index) override {
    log("stage " + std::to_string(index));
    return true;
  }
  void cameraIntro() override { log("cameraIntro"); }
  void modelIntro(std::function<void()> done) override {
    log("modelIntro");
    later(std::move(done));
  }
  void toPaintPos() override {}
  void presentation(std::function<void()> done) override {
    log("presentation");
    later(std::move(done));
  }
  void victorySpin(std::function<void()> done) override {
    log("spin");
    later(std::move(done));
  }
  void setSlide(bool on) override { log(on ? "slide on" : "slide off"); }
  void setBottomLight(bool on) override {}
  void showStars() override {}
  void switchHandleCore(int index) override { log("core " + std::to_string(index)); }
  void startCleaning() override { log("startCleaning"); }
  void beginWipe() override { log("wipe"); }
  void applyPlayCount() override {}
  void firstOrderTrim() override { log("firstOrderTrim"); }
  // Also clears IsSelect in the shared controller, which outlives this recorder.
  void nextState() override {
    GameController::Instance()->IsSelect = false;
    log("next");
  }
  int stepCount() const override { return steps; }
  void hideStepBar() override { log("hideBar"); }
  void showPanel(ModePanel panel, bool show) override {
    log(std::string(show ? "+" : "-") + name(panel));
  }
  // The text leaves out the show flag, so a call that hides the button counts as "ok" too.
  void showConfirm(ModePanel panel, bool show) override { log(std::string("ok ") + name(panel)); }
  void fillModelList(EventType) override {}
  void fillHandleCoreList(int model) override { log("cores of " + std::to_string(model)); }
  void startDecoration() override { log("decoration"); }
  void stopDecoration() override {}
  bool hangPendant(int id) override {
    for (int p : pendants)
      if (p == id) return true;
    return false;
  }
  void closePendantDrag() override { log("closeDrag"); }
  void interstitial() override { log("ad"); }
  void reportStart() override {}
  void reportEnd(int caseId) override { log("end " + std::to_string(caseId)); }
  void banner() override {}
  void recommend(int state, bool) override { log("recommend " + std::to_string(state)); }
  void click() override {}
  void tutorialStar() override {}
  // The delay is dropped: a wait of 1 s queued before one of 0.1 s still runs first.
  void after(float, std::function<void()> action) override { later(std::move(action)); }
  void handOver(const LevelResult& r) override {
    handedOver = true;
    result = r;
    log("handOver");
  }

  void applyCaseMaterial() override {}
  void showGlueLayer(bool) override {}
  void showModelPlane() override {}
  void showCore(bool show) override { log(show ? "core shown" : "core hidden"); }
  void orthographicTopView(bool) override {}
  void setBrushProperty(float value) override { brush = value; }
  int glueBottleCount() const override { return glueBottles; }
  bool hasGlueBottle() const override { return glueBottle; }
  void createGlueBottle(int id, bool shown) override {
    glueBottle = true;
    log("bottle " + std::to_string(id) + (shown ? " shown" : " hidden"));
  }
  void glueInit() override { canDraw = false; }
  void showGlueBottle() override {}
  void destroyGlueBottle() override {
    glueBottle = false;
    canDraw = false;
  }
  bool glueCanDraw() const override { return canDraw; }
  void setGlueCanDraw(bool on) override { canDraw = on; }
  float gluePercent() const override { return percent; }
  void startGlueCircle() override {}
  void fillAllGlue() override { log("fillAll"); }
  void hideGlue() override {}
  void setGlueProgress(float f) override { progress = f; }
  void fillColorList() override {}
  void showSprayCan() override {}
  void bindUndo() override {}
  void setSprayMode(SprayMode) override {}
  void setSprayColor(int id) override { log("colour " + std::to_string(id)); }
  int sprayStrokes() const override { return strokes; }
  void saveSpray() override {}
  void destroySprayCan() override {}
  int dryerCount() const override { return dryers; }
  void createDryer(int id) override { log("dryer " + std::to_string(id)); }
  void hideDryer() override {}

  float brush = 0, progress = 0;
};

// The glue coat at half the model's target, then past it for two frames: the bar follows it, and
// the step completes once, with the bottle stopped and the coat filled in.
inline void expectGlueCompletesOnce(ModeRecorder& rec, float target,
                                    const std::function<void()>& frame) {
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_TRUE(rec.canDraw);
  rec.percent = target / 2;
  frame();
  EXPECT_FLOAT_EQ(rec.progress, 0.5f);
  EXPECT_FALSE(rec.called("ok Glue"));
  rec.percent = target + 1;
  frame();
  // Coverage is still past the target in this second frame, so a completion that did not remember
  // it had run would log "ok Glue" twice.
  frame();
  EXPECT_FLOAT_EQ(rec.progress, 1.0f);
  EXPECT_FALSE(rec.canDraw);
  EXPECT_EQ(std::count(rec.calls.begin(), rec.calls.end(), "ok Glue"), 1);
  EXPECT_EQ(std::count(rec.calls.begin(), rec.calls.end(), "fillAll"), 1);
}

}  // namespace game
