/*
 * Runs one order of a craft scene from level start to hand-over. start clears the per-level
 * counts, takes the model kind, adds the pick listeners and stages a model; the confirm methods
 * then move the run on through the mode's main steps, decoration, pendants, presentation and
 * handle core to GameOver. The scene does the showing and timing, while the current step and the
 * choice latch live in the shared GameController. A mode has to call finishMainSteps when its own
 * steps are done, or the run stops there.
 */
#include "game/modes/ModeManagerBase.h"

#include "engine/platform/Log.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/QXLocalStorage.h"

namespace game {
namespace {

GameController& state() {
  return *GameController::Instance();
}

// Indexed by ModelKind, so the order must stay phone 0, flat 1, handle 2.
constexpr EventType kModelEvents[] = {EventType::SelectPhone, EventType::SelectFlat,
                                      EventType::SelectHandle};

}  // namespace

bool firstOrderOfGame() {
  // A key not yet saved reads as 0 and so also means the first order.
  return QXLocalStorage::getIntItem("GameFirst", 0) != 1;
}

void ModeManagerBase::CountChoice() {
  GameController& gc = state();
  // The latch makes repeated picks in one step count once: three pendants tried in a row add 1.
  if (gc.IsSelect) return;
  gc.IsSelect = true;
  ++gc.GameSelectCount;
}

int ModeManagerBase::JudgeFirstPlay() const {
  return state().JudgeFirstPlay(state().CurGameEnum);
}

// The result is 0 even when count is 0, so a caller with an empty list must check for that itself.
int ModeManagerBase::checkedIndex(int id, int count, const char* what) const {
  if (id >= 0 && id < count) return id;
  engine::logWarn("{}: no {} {} among {}; {} 0 is used", typeName(), what, id, count, what);
  return 0;
}

bool ModeManagerBase::isCleaning() const {
  return shape_.fixedAndCleaning && state().CurDayLevelInfos.CurLevelInfos.CleanIndex == 1;
}

void ModeManagerBase::start() {
  if (!scene) {
    engine::logError("{}: no scene parts were given; the level does not start", typeName());
    return;
  }
  resetLevelState();
  scene->banner();
  // JudgeFirstPlay asks about CurGameEnum, so the mode must be set before any step that branches
  // on it.
  state().CurGameEnum = shape_.gameEnum;
  scene->reportStart();
  modelIndex = static_cast<int>(currentModelKind());
  CurrentType = kModelEvents[modelIndex];
  // The tools have to exist before levelStart stages a model, as that calls the mode's
  // onModelStaged hook.
  create();
  addListeners();
  levelStart();
}

void ModeManagerBase::resetLevelState() {
  // Counts and the drag switch belong to one level; a previous level or a drag cut off by a
  // scene change must not carry over.
  GameController& gc = state();
  gc.GameSelectCount = 0;
  gc.IsSelect = false;
  gc.SlidingControl = true;
  gameOver_ = false;
}

void ModeManagerBase::addListeners() {
  EventCenter::AddListener(CurrentType, life(),
                           CallBack<int32_t>([this](int32_t id) { SelectPhoneCase(id); }));
  if (shape_.pendants)
    EventCenter::AddListener(EventType::SelectPendant, life(),
                             CallBack<int32_t>([this](int32_t id) { SelectGuashi(id); }));
  if (shape_.handleCore)
    EventCenter::AddListener(EventType::SelectHandleCore, life(),
                             CallBack<int32_t>([this](int32_t i) { SelectHandleCore(i); }));
}

// A cleaning order needs some model, so a bad index falls back to 0; an ordinary order with a
// negative or too large index returns nothing and leaves the choice to the player. With 4 models,
// index 3 is taken and 4 is refused.
std::optional<int> ModeManagerBase::orderedModel() const {
  if (!shape_.fixedAndCleaning) return std::nullopt;
  const GameController& gc = state();
  const int wanted =
      isCleaning() ? gc.CleanPhoneIndex : gc.CurDayLevelInfos.CurLevelInfos.HaveModelIndex;
  if (wanted < 0 && !isCleaning()) return std::nullopt;
  if (wanted >= 0 && wanted < scene->modelCount()) return wanted;
  if (isCleaning()) {
    engine::logWarn("{}: cleaning model {} is not among the {} models; cleaning model 0",
                    typeName(), wanted, scene->modelCount());
    return 0;
  }
  engine::logWarn("{}: ordered model {} is not among the {} models; the player chooses", typeName(),
                  wanted, scene->modelCount());
  return std::nullopt;
}

void ModeManagerBase::levelStart() {
  scene->applyPlayCount();
  readModels();
  // A known model skips the model panel, as the end of its intro confirms it. Otherwise model 0
  // stands on the stage until the panel opens after start_time seconds, and the open choice adds
  // one to the total: 5 steps give 6.
  if (const std::optional<int> model = orderedModel()) {
    SelectPhoneCase(*model);
    AllSelectCount = scene->stepCount();
    scene->cameraIntro();
    scene->modelIntro([this] { OK_SelectPhoneCasePanel(); });
  } else {
    SelectPhoneCase(0);
    scene->cameraIntro();
    scene->modelIntro({});
    scene->after(start_time, [this] { scene->showPanel(ModePanel::Model, true); });
    AllSelectCount = scene->stepCount() + 1;
  }
  if (!shape_.firstOrderShortcut || !firstOrderOfGame()) return;
  onFirstOrder();
  scene->firstOrderTrim();
}

void ModeManagerBase::readModels() {
  scene->fillModelList(CurrentType);
}

void ModeManagerBase::SelectPhoneCase(int index) {
  if (index < 0 || index >= scene->modelCount()) {
    engine::logWarn("{}: no model {} among the {} models; choice ignored", typeName(), index,
                    scene->modelCount());
    return;
  }
  // Model 0 is what levelStart stages by default, so it does not count as a choice; any other
  // index does, one named by the order included.
  if (index != 0) CountChoice();
  if (!scene->stageModel(index)) {
    engine::logError("{}: model {} could not be staged", typeName(), index);
    return;
  }
  onModelStaged(index);
  if (isCleaning()) scene->startCleaning();
  scene->toPaintPos();
  // Set last, so a model that could not be staged leaves caseId at the one before.
  caseId = index;
}

void ModeManagerBase::OK_SelectPhoneCasePanel() {
  scene->click();
  scene->showPanel(ModePanel::Model, false);
  // The intro of a flat case ends below the working pose, out of the tools' reach; a model the
  // order names, or one left unpicked, works where a pick puts it.
  scene->toPaintPos();
  if (isCleaning())
    scene->beginWipe();
  else
    startMainSteps();
}

void ModeManagerBase::OK_Clean1() {
  // A clean-then-craft order goes on to the mode's steps; a clean-only order ends in the cleaning.
  if (state().Clean1ModelIndex != 0) startMainSteps();
}

// Where the shape allows them, a JudgeFirstPlay of 0 gives neither extra, 1 gives decoration only,
// and 2 or more gives decoration and pendants.
void ModeManagerBase::finishMainSteps() {
  if (shape_.decoration && JudgeFirstPlay() > 0)
    startDecoration();
  else
    presentThenEnd();
}

void ModeManagerBase::startDecoration() {
  // Counted before nextState, because the step change clears the latch.
  CountChoice();
  scene->showStars();
  scene->startDecoration();
  onDecorationStart();
  scene->nextState();
}

void ModeManagerBase::presentThenEnd() {
  scene->presentation([this] { afterPresentation(); });
}

void ModeManagerBase::afterPresentation() {
  if (kind() == ModelKind::Handle && shape_.handleCore)
    ShowHandleCore();
  else
    GameOver();
}

bool ModeManagerBase::pendantsFollow() const {
  return shape_.pendants && JudgeFirstPlay() >= 2;
}

void ModeManagerBase::OK_StickerModelPanle() {
  scene->click();
  scene->showPanel(ModePanel::Sticker, false);
  scene->stopDecoration();
  if (shape_.hideBarOnDecorationConfirm) scene->hideStepBar();
  onDecorationConfirmed();
  if (!pendantsFollow()) {
    scene->recommend(shape_.skipPendantRecommend, true);
    presentThenEnd();
    return;
  }
  scene->presentation({});
  // A handle gets no pendant choice: the step is confirmed at once, which leads on to the handle
  // core or to the end.
  if (kind() == ModelKind::Handle) {
    OK_guashiPanel();
    return;
  }
  scene->setSlide(true);
  // The presentation above was given an empty callback, so this timer, not its end, opens the
  // pendant step.
  scene->after(lastAniTime, [this] {
    beginExtraStep(StatePendant);
    scene->showPanel(ModePanel::Pendant, true);
  });
  scene->hideStepBar();
}

void ModeManagerBase::SelectGuashi(int id) {
  // Hung first, so a missing pendant neither counts nor brings up the confirm button.
  if (!scene->hangPendant(id)) {
    engine::logWarn("{}: no pendant {}; choice ignored", typeName(), id);
    return;
  }
  CountChoice();
  scene->showConfirm(ModePanel::Pendant, true);
}

void ModeManagerBase::OK_guashiPanel() {
  scene->click();
  scene->showPanel(ModePanel::Pendant, false);
  scene->closePendantDrag();
  scene->setSlide(false);
  // The presentation already ran before the pendants, so the run resumes behind it.
  afterPresentation();
}

void ModeManagerBase::beginExtraStep(StateEnum step) {
  // Steps past the bar change no icon; their choice still counts once, not lost to the latch
  // the previous step's choice left set.
  GameController& gc = state();
  gc.CurState = step;
  gc.IsSelect = false;
}

void ModeManagerBase::ShowHandleCore() {
  beginExtraStep(StateHandleCore);
  scene->interstitial();
  scene->recommend(StateHandleCore, true);
  scene->setSlide(true);
  // The cores of the handle on the stage: the order names none on the model-panel path.
  scene->fillHandleCoreList(caseId);
  scene->showPanel(ModePanel::HandleCore, true);
}

void ModeManagerBase::SelectHandleCore(int index) {
  scene->showConfirm(ModePanel::HandleCore, true);
  CountChoice();
  scene->switchHandleCore(index);
}

void ModeManagerBase::GameOver() {
  if (gameOver_) return;  // a second tap on a confirm button in the same frame
  // Stays set until the next start, so a level is reported and handed over once.
  gameOver_ = true;
  if (!(shape_.spareFirstOrderAd && firstOrderOfGame())) scene->interstitial();
  scene->reportEnd(caseId);
  if (kind() == ModelKind::Handle) scene->showPanel(ModePanel::HandleCore, false);
  scene->tutorialStar();
  scene->setBottomLight(true);
  scene->victorySpin([this] {
    beforeHandOver();
    scene->setBottomLight(false);
    const GameController& gc = state();
    // Filled by position from plain ints: the order must match the fields of LevelResult, as a
    // swap would still compile.
    scene->handOver({shape_.gameEnum, modelIndex, caseId, gc.GameSelectCount, AllSelectCount});
  });
}

}  // namespace game
