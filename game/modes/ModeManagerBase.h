#pragma once

#include <optional>

#include "engine/scene/Component.h"
#include "game/core/EventType.h"
#include "game/core/StateEnum.h"
#include "game/modes/ModeScene.h"
#include "game/modes/ModelKind.h"

namespace game {

// Saved "GameFirst" is not yet 1: this is the first order of the game.
bool firstOrderOfGame();

// How one craft mode varies the shared shape.
struct ModeShape {
  int gameEnum = 0;
  bool fixedAndCleaning = true;  // fixed-model and cleaning orders are served
  bool decoration = true;
  bool pendants = true;
  bool handleCore = true;
  // Recommendation cleared when the second play skips pendants.
  StateEnum skipPendantRecommend = StatePendant;
  // No interstitial at game over on the first order of the game.
  bool spareFirstOrderAd = false;
  // The step bar goes as soon as the decoration is confirmed, not only before the pendants.
  bool hideBarOnDecorationConfirm = false;
  // The first order of the game takes its shortened path (hooks onFirstOrder, firstOrderTrim).
  bool firstOrderShortcut = true;
};

// The shared run of one order in a craft scene: counting, level start, model choice, decoration,
// pendants, handle core and game over. Each mode adds its main steps between the model and the
// decoration through startMainSteps and finishMainSteps.
class ModeManagerBase : public engine::Component {
 public:
  ModeScene* scene = nullptr;  // set by the scene builder before the first frame
  EventType CurrentType = EventType::SelectPhone;
  int modelIndex = 0;  // the model kind at start
  int caseId = 0;
  int AllSelectCount = 0;
  float start_time = 2.0f;
  float lastAniTime = 1.0f;

  void start() override;

  // Counts one choice for the current step (the step bar clears the latch at each step change).
  static void CountChoice();
  int JudgeFirstPlay() const;
  ModelKind kind() const { return static_cast<ModelKind>(modelIndex); }
  bool isCleaning() const;

  void SelectPhoneCase(int index);
  void OK_SelectPhoneCasePanel();
  void OK_Clean1();
  void OK_StickerModelPanle();
  void SelectGuashi(int id);
  void OK_guashiPanel();
  void ShowHandleCore();
  void SelectHandleCore(int index);
  void GameOver();

 protected:
  explicit ModeManagerBase(ModeShape shape) : shape_(shape) {}

  // Creation of the mode's tools, before the level starts.
  virtual void create() {}
  // The model is on the stage (not for cleaning orders).
  virtual void onModelStaged(int index) {}
  // Fills the model list; modes with per-model data extend it.
  virtual void readModels();
  virtual void onDecorationStart() {}
  virtual void startMainSteps() = 0;
  // Mode hooks around the shared steps.
  virtual void onFirstOrder() {}
  // The decoration has just been confirmed.
  virtual void onDecorationConfirmed() {}
  virtual void beforeHandOver() {}

  // After the main steps: decoration from the second play on, else the presentation.
  void finishMainSteps();
  void startDecoration();
  void presentThenEnd();
  void afterPresentation();
  const ModeShape& shape() const { return shape_; }
  // A shop id within `count`, else 0 (logged).
  int checkedIndex(int id, int count, const char* what) const;

 private:
  void resetLevelState();
  void addListeners();
  void levelStart();
  // The order's fixed model (or cleaning model), checked against the models of the kind.
  std::optional<int> orderedModel() const;
  bool pendantsFollow() const;
  void beginExtraStep(StateEnum step);

  ModeShape shape_;
  bool gameOver_ = false;
};

}  // namespace game
