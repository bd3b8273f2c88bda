/*
 * Carries out what a craft mode manager asks of its scene and builds the widgets those requests
 * act on. The builders create hidden panels and the step bar and store them on a CraftSceneParts;
 * the manager then shows them by ModePanel key. A pick button broadcasts its id as an event, while
 * an OK button runs the callback it was built with. readModels fixes the order of the model list,
 * and that index is what the model buttons report, what stageModel takes and what cleaning and the
 * handle cores receive later. Stage calls made before a model is staged are skipped, but their
 * completion callbacks still run.
 */
#include "assets/scenes/CraftSceneParts.h"
#include "assets/scenes/QingxiScene.h"

#include <algorithm>
#include <array>
#include <charconv>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ReadInfo.h"
#include "game/content/TemplateIndex.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/GameLinks.h"
#include "game/core/StateCtr.h"
#include "game/core/StateItem.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/modes/CaseEffect.h"
#include "game/modes/GuaShiMgr.h"
#include "game/modes/ModeManagerBase.h"
#include "game/modes/qingxi/CleanGameManager.h"

namespace assets {
namespace {

using game::ModePanel;

constexpr int kInterstitialLocation = 1;  // the craft scenes' placement
constexpr std::array<const char*, 3> kModelFolders = {"prefabs/Model/Phone", "prefabs/Model/Flat",
                                                      "prefabs/Model/Handle"};
const glm::vec4 kPanelColour{1.0f, 1.0f, 1.0f, 0.85f};
const glm::vec4 kButtonColour{0.95f, 0.55f, 0.35f, 1.0f};
const glm::vec4 kInk{0.35f, 0.25f, 0.30f, 1.0f};

// Looks up with find so that asking for an unregistered panel adds no empty entry to the map. A
// panel that was never registered, or whose object has gone, is passed over, so a scene may leave
// out panels it has no use for.
void setActive(std::map<ModePanel, engine::Ref<engine::GameObject>>& objects, ModePanel which,
               bool show) {
  auto it = objects.find(which);
  if (it != objects.end() && it->second) it->second->SetActive(show);
}

}  // namespace

glm::vec4 colourFromHex(std::string_view hex) {
  unsigned rgb = 0;
  const char* end = hex.data() + hex.size();
  const bool ok =
      hex.size() == 7 && hex[0] == '#' && std::from_chars(hex.data() + 1, end, rgb, 16).ptr == end;
  if (!ok) {
    engine::logWarn("craft scene: {} is not a #RRGGBB colour", hex);
    return {0.5f, 0.5f, 0.5f, 1.0f};
  }
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1.0f};
}

// The clamp keeps the index inside the array: -1 gives the phone folder and 7 the handle folder.
const char* modelFolder(int kind) {
  return kModelFolders[std::clamp(kind, 0, 2)];
}

// The hook is optional; with none set, the call does nothing.
void craftInterstitial() {
  if (game::gameLinks().showInterstitial) game::gameLinks().showInterstitial(kInterstitialLocation);
}

// The model kind is read once, here. A scene that wants another folder calls readModels again
// afterwards, which replaces the whole list.
void CraftSceneParts::awake() {
  readModels(modelFolder(static_cast<int>(game::currentModelKind())));
}

void CraftSceneParts::readModels(const std::string& folder) {
  models_ = game::templatePathsUnder(world(), folder);
  if (models_.empty()) engine::logError("{}: no models under {}", sceneName, folder);
}

// Replaces the staged model. The old one is removed before the index is checked, and at() throws
// for an index outside the list, so callers must stay within 0..modelCount()-1. False means there
// is no CaseAni_ctr to drive: either nothing was created, or the model is on stage but the
// animation calls will be skipped.
bool CraftSceneParts::stageModel(int index) {
  removeNow(model_);
  model_ = world().Instantiate(models_.at(index));
  stagedIndex_ = index;
  stage_ = model_ ? model_->GetComponent<game::CaseAni_ctr>() : nullptr;
  if (model_) model_->setLayer(9);
  return stage_.get() != nullptr;
}

void CraftSceneParts::cameraIntro() {
  if (stage_) stage_->CamStartAni();
}
// With no stage, a null sequence goes to whenDone, which still runs done, so a manager waiting for
// the intro is not left hanging. presentation and victorySpin rely on the same rule.
void CraftSceneParts::modelIntro(std::function<void()> done) {
  whenDone(stage_ ? stage_->StartAni() : nullptr, std::move(done));
}
void CraftSceneParts::toPaintPos() {
  if (stage_) stage_->ToPaintPos();
}
void CraftSceneParts::presentation(std::function<void()> done) {
  whenDone(stage_ ? stage_->ToLastPosAni() : nullptr, std::move(done));
}
void CraftSceneParts::victorySpin(std::function<void()> done) {
  whenDone(stage_ ? stage_->RotateBySelf() : nullptr, std::move(done));
}
void CraftSceneParts::setSlide(bool on) {
  if (stage_) stage_->isSlide = on;
}
// The effect is looked up on the object that holds the stage component; a model without a
// CaseEffect is left as it is.
void CraftSceneParts::setBottomLight(bool on) {
  if (auto* effect = stage_ ? stage_->GetComponent<game::CaseEffect>() : nullptr)
    effect->SetBottomLight(on);
}
void CraftSceneParts::showStars() {
  if (stage_) stage_->ShowStars();
}
void CraftSceneParts::switchHandleCore(int index) {
  // The staged model's cores: an order may name no model (the player picks it on the panel).
  if (stage_) stage_->SwitchHandleCoreMa(index, stagedIndex_);
}

// Cleaning works on the staged model, so stageModel must have succeeded first. If the cleaning
// step, the stage or the model is missing, only the warning is written and no callback follows.
void CraftSceneParts::startCleaning() {
  if (cleaning && stage_ && model_) {
    cleaning->GameStart(*stage_, *model_, stagedIndex_);
    return;
  }
  engine::logWarn("{}: no cleaning step in this scene", sceneName);
}

void CraftSceneParts::beginWipe() {
  if (cleaning) {
    cleaning->BeginWipe();
    return;
  }
  // Without the wipe a clean-then-craft order goes on to the craft, a clean-only one ends.
  if (!manager) return;
  // Clean1ModelIndex decides here: nonzero means a craft follows the cleaning, 0 means the order
  // was cleaning only.
  if (game::GameController::Instance()->Clean1ModelIndex != 0)
    manager->OK_Clean1();
  else
    manager->GameOver();
}

void CraftSceneParts::applyPlayCount() {
  if (!bar) return;
  if (playCountTrims)
    bar->GameTypePlayNum();
  else
    bar->ShowClean1();
}
void CraftSceneParts::firstOrderTrim() {
  if (bar) bar->GameFirst();
}
// The log line comes after the bar has moved, so it reports CurState as the bar left it.
void CraftSceneParts::nextState() {
  if (bar) bar->NextState();
  engine::logInfo("{}: step {}", sceneName, game::GameController::Instance()->CurState);
}
// Counts the states held by the bar; a scene without a bar has 0 steps.
int CraftSceneParts::stepCount() const {
  return bar ? static_cast<int>(bar->arr_state.size()) : 0;
}
void CraftSceneParts::hideStepBar() {
  if (bar) bar->gameObject().SetActive(false);
}

void CraftSceneParts::showPanel(ModePanel panel, bool show) {
  setActive(panels, panel, show);
}
void CraftSceneParts::showConfirm(ModePanel panel, bool show) {
  setActive(confirms, panel, show);
}
// The ids are positions in models_, 0 to size-1, so the id a button broadcasts can go straight to
// stageModel.
void CraftSceneParts::fillModelList(game::EventType reportOn) {
  std::vector<int> ids(models_.size());
  for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int>(i);
  fillPicks(ModePanel::Model, ids, reportOn);
}
// The argument is ignored: the same five cores, 0 to 4, are offered whatever the model.
void CraftSceneParts::fillHandleCoreList(int) {
  fillPicks(ModePanel::HandleCore, {0, 1, 2, 3, 4}, game::EventType::SelectHandleCore);
}
void CraftSceneParts::fillPendantList(const game::PaintColorMap& dic, game::EventType event) {
  fillPicks(ModePanel::Pendant, dic.keys(), event);
}
// The bound is exclusive: with below = 3, ids 1, 2 and 3 leave 1 and 2. Without a ReadInfo
// instance the list stays empty and the row is simply cleared.
void CraftSceneParts::fillSprayColours(int below) {
  std::vector<int> ids;
  if (game::ReadInfo::HasInstance())
    for (int id : game::ReadInfo::Instance()->SprayPaintColorDic.keys())
      if (id < below) ids.push_back(id);
  fillPicks(ModePanel::Color, ids, game::EventType::SelectColor);
}

void CraftSceneParts::startDecoration() {
  showPanel(ModePanel::Sticker, true);
  if (stage_) stage_->ShowMark(true);
}
// The marker's lines stay on the case for the presentation and the photo; a scene with a pen
// puts the pen away itself.
void CraftSceneParts::stopDecoration() {}
// Returns false, with nothing hung, when there is no pendant manager, no staged model, or the id
// cannot be selected. The shell flag is passed on before the selection, and the height is set
// last, once the pendant is a child of the case. As a child, it belongs to the staged model and is
// not tracked here.
bool CraftSceneParts::hangPendant(int id) {
  game::GuaShiMgr* mgr = pendants.get();
  if (!mgr || !model_) return false;
  mgr->haveShell = pendantsOnShell;
  if (!mgr->SelectGuaShi(id)) return false;
  mgr->guashi->transform().SetParent(&model_->transform(), false);
  mgr->SetHeight();
  engine::logInfo("{}: pendant {} hung on the case", sceneName, id);
  return true;
}
void CraftSceneParts::closePendantDrag() {
  if (pendants) pendants->CloseDrag();
}

void CraftSceneParts::interstitial() {
  craftInterstitial();
}
void CraftSceneParts::reportStart() {
  engine::logInfo("{}: level started", sceneName);
}
void CraftSceneParts::reportEnd(int caseId) {
  engine::logInfo("{}: level ended with model {}", sceneName, caseId);
}
void CraftSceneParts::recommend(int state, bool clear) {
  if (game::gameLinks().showRecommend) game::gameLinks().showRecommend(state, clear);
}
void CraftSceneParts::after(float seconds, std::function<void()> action) {
  world().after(life(), seconds, std::move(action));
}
// The model pointer is null if nothing is staged. model_ is not cleared here, so the scene still
// refers to the model after the hand-over.
void CraftSceneParts::handOver(const game::LevelResult& result) {
  game::levelHandOver().HandOver(model_.get(), result);
}

// The reference is cleared even when the object had already gone, so afterwards the caller's Ref
// is always null and can be filled again.
void CraftSceneParts::removeNow(engine::Ref<engine::GameObject>& object) {
  if (engine::GameObject* o = object.get()) {
    o->SetActive(false);
    world().Destroy(o);
  }
  object = nullptr;
}

// An empty done returns at once, so nothing is attached to the sequence.
void CraftSceneParts::whenDone(const engine::SequencePtr& sequence, std::function<void()> done) {
  if (!done) return;
  // The Ref is tested when the callback fires, not when it is registered; done usually captures
  // things that belong to the scene and must not run after the component is destroyed.
  auto guarded = [alive = engine::Ref<CraftSceneParts>(this), done = std::move(done)] {
    if (alive) done();
  };
  if (sequence)
    sequence->onComplete(std::move(guarded));
  else
    after(0.0f, std::move(guarded));
}

// Stores the panel and its OK button under the same key, so showPanel and showConfirm can switch
// them separately. Registering a key twice replaces the earlier pair. Only the button's state is
// set here; the panel keeps its own.
void CraftSceneParts::registerPanel(ModePanel which, engine::GameObject& panel,
                                    engine::GameObject& ok, bool okHidden) {
  ok.SetActive(!okHidden);
  panels[which] = &panel;
  confirms[which] = &ok;
}

// Rebuilds the row from scratch, so it can be called again with a different list. It needs a
// registered panel with a child named "Picks", as makeStepPanel creates; otherwise it returns
// without a change.
void CraftSceneParts::fillPicks(ModePanel panel, const std::vector<int>& ids,
                                game::EventType event) {
  engine::GameObject* holder = panels[panel].get();
  if (!holder) return;
  engine::Transform* row = holder->transform().Find("Picks");
  if (!row) return;
  for (engine::Transform* old : row->children()) world().Destroy(&old->gameObject());
  const auto* rowRect = row->gameObject().GetComponent<engine::RectTransform>();
  const float rowWidth = rowRect ? rowRect->sizeDelta.x : 1000.0f;
  // Shares the row evenly among the buttons. The lower bound of 1 avoids a division by zero for an
  // empty list, which just leaves the row empty.
  const float width = rowWidth / std::max<size_t>(ids.size(), 1);
  for (size_t i = 0; i < ids.size(); ++i) {
    // Centres button i in its share of a row measured from the middle. Five ids in a 1000 wide row
    // get 200 each, at x = -400, -200, 0, 200 and 400, and the buttons are 192 wide, leaving gaps
    // of 8.
    const float x = -rowWidth * 0.5f + width * (static_cast<float>(i) + 0.5f);
    // Copied so that the click handler captures the value and not the loop's state.
    const int32_t id = ids[i];
    makeButton(world(), fmt::format("Pick{}", id), row->gameObject(),
               {{0.5f, 0.5f}, {width - 8.0f, 110.0f}, {x, 0.0f}}, std::to_string(id).c_str(),
               [event, id] {
                 // The general SelectItemUI goes out first, then the event that names the kind of
                 // pick; listeners to both see them in that order.
                 game::EventCenter::Broadcast(game::EventType::SelectItemUI, id);
                 game::EventCenter::Broadcast(event, id);
               });
  }
}

// Returns the object of the button's face, with the label as a child of the same size. The click
// listener is bound to the button's own life, so it goes when the button does.
engine::GameObject* makeButton(engine::World& world, const std::string& name,
                               engine::GameObject& parent, const Place& place, const char* label,
                               std::function<void()> onClick, float labelSize) {
  engine::UiImage* face = makeImage(world, name, parent, place, "", kButtonColour);
  // 45% of the height, at most 52: a button 80 high gets 36, while one 120 high would get 54 and
  // is held at 52.
  if (labelSize <= 0.0f) labelSize = std::min(52.0f, place.size.y * 0.45f);
  makeText(world, "Label", face->gameObject(), {{0.5f, 0.5f}, place.size, {}}, label, labelSize,
           glm::vec4(1.0f));
  auto* button = face->gameObject().AddComponent<engine::Button>();
  button->onClick.addListener(std::move(onClick), button->life());
  return &face->gameObject();
}

// The child names matter: fillPicks finds the row by "Picks". In the low layout the row is
// narrower and shifted left to leave the right end for the OK button, and the title argument is
// not used.
engine::GameObject* makeStepPanel(engine::World& world, engine::GameObject& canvas,
                                  const std::string& name, const char* title,
                                  std::function<void()> onOk, engine::GameObject** ok, bool low) {
  const Place panelAt = low ? Place{{0.5f, 0.0f}, {1060.0f, 200.0f}, {0.0f, 105.0f}}
                            : Place{{0.5f, 0.0f}, {1060.0f, 420.0f}, {0.0f, 220.0f}};
  const Place picksAt = low ? Place{{0.5f, 0.5f}, {800.0f, 120.0f}, {-115.0f, 0.0f}}
                            : Place{{0.5f, 0.5f}, {1000.0f, 120.0f}, {0.0f, 10.0f}};
  const Place okAt = low ? Place{{1.0f, 0.5f}, {200.0f, 110.0f}, {-120.0f, 0.0f}}
                         : Place{{1.0f, 0.0f}, {220.0f, 110.0f}, {-140.0f, 80.0f}};
  engine::GameObject& panel =
      makeImage(world, name, canvas, panelAt, "", kPanelColour)->gameObject();
  if (!low)
    makeText(world, "Title", panel, {{0.5f, 1.0f}, {1000.0f, 90.0f}, {0.0f, -50.0f}}, title, 56.0f,
             kInk);
  makeElement(world, "Picks", panel, picksAt);
  engine::GameObject* button = makeButton(world, "Button_ok", panel, okAt, "OK", std::move(onOk));
  if (ok) *ok = button;
  // Hidden only after its children are built; showPanel brings it up.
  panel.SetActive(false);
  return &panel;
}

engine::GameObject* addStepPanel(engine::World& world, engine::GameObject& canvas,
                                 CraftSceneParts& parts, game::ModePanel which,
                                 const std::string& name, const char* title,
                                 std::function<void()> onOk, bool okHidden, bool low) {
  // makeStepPanel fills this in because a non-null address is passed, so it can be dereferenced
  // below.
  engine::GameObject* ok = nullptr;
  engine::GameObject* panel = makeStepPanel(world, canvas, name, title, std::move(onOk), &ok, low);
  parts.registerPanel(which, *panel, *ok, okHidden);
  return panel;
}

void buildStepBar(engine::World& world, engine::GameObject& canvas, CraftSceneParts& parts,
                  const std::vector<game::StateEnum>& steps) {
  engine::GameObject& root =
      makeElement(world, "stateCtr", canvas, {{0.5f, 1.0f}, {900.0f, 120.0f}, {0.0f, -120.0f}})
          ->gameObject();
  // Centres icons spaced 180 apart: three steps start at -180 and stand at -180, 0 and 180; a
  // single step stands at 0.
  const float first = -90.0f * static_cast<float>(steps.size() - 1);
  for (size_t i = 0; i < steps.size(); ++i) {
    engine::GameObject& icon =
        makeImage(world, fmt::format("State{}", i), root,
                  {{0.5f, 0.5f}, {120.0f, 120.0f}, {first + 180.0f * i, 0.0f}}, "",
                  {0.85f, 0.80f, 0.90f, 1.0f})
            ->gameObject();
    // Stacks one layer of the icon, all at the same place and size. Only img_bk starts active, so
    // a fresh icon shows its plain background.
    auto part = [&](const char* name, glm::vec4 colour, bool active) {
      engine::GameObject& o =
          makeImage(world, name, icon, {{0.5f, 0.5f}, {100.0f, 100.0f}, {}}, "", colour)
              ->gameObject();
      o.SetActive(active);
      return &o;
    };
    auto* item = icon.AddComponent<game::StateItem>();
    item->state = steps[i];
    item->rawimg_bk_done = part("bk_done", {0.95f, 0.70f, 0.40f, 1.0f}, false);
    item->rawimg_checkmark = part("checkmark", {0.45f, 0.80f, 0.45f, 1.0f}, false);
    item->img_bk = part("img_bk", {0.85f, 0.80f, 0.90f, 1.0f}, true);
    item->endpoint = part("endpoint", {0.40f, 0.30f, 0.50f, 1.0f}, false);
  }
  parts.bar = root.AddComponent<game::StateCtr>();
}

// The pendant panel must already be registered on parts, since its map entry is dereferenced
// unchecked. The hook holds a Ref and not a bare pointer, so a list request that arrives after the
// scene parts have gone is dropped.
void addPendantManager(CraftSceneParts& parts) {
  auto* guashi = parts.panels[ModePanel::Pendant]->AddComponent<game::GuaShiMgr>();
  guashi->hooks.fillPendantList = [p = engine::Ref<CraftSceneParts>(&parts)](
                                      const game::PaintColorMap& dic, game::EventType event) {
    if (p) p->fillPendantList(dic, event);
  };
  parts.pendants = guashi;
}

// The OK callbacks capture mgr by reference, so the manager must live as long as the buttons can
// be clicked.
void buildSharedPanels(engine::World& world, engine::GameObject& canvas, CraftSceneParts& parts,
                       game::ModeManagerBase& mgr) {
  struct PanelPlan {
    ModePanel panel;
    const char* name;
    const char* title;
    std::function<void()> ok;
    bool okHidden;  // shown by the manager when the step allows it
  };
  const PanelPlan plans[] = {
      {ModePanel::Model, "panel_selectPhoneCase", "Choose a case",
       [&mgr] { mgr.OK_SelectPhoneCasePanel(); }, false},
      {ModePanel::Sticker, "panel_Sticker", "Decorate", [&mgr] { mgr.OK_StickerModelPanle(); },
       false},
      {ModePanel::Pendant, "panel_guashi", "Pendants", [&mgr] { mgr.OK_guashiPanel(); }, true},
      {ModePanel::HandleCore, "handleSelection", "Handle core", [&mgr] { mgr.GameOver(); }, true},
  };
  for (const PanelPlan& s : plans)
    addStepPanel(world, canvas, parts, s.panel, s.name, s.title, s.ok, s.okHidden);
  // Has to follow the loop, which registers the pendant panel that the manager is attached to.
  addPendantManager(parts);
  parts.cleaning = addCleaningStep(world, canvas, parts, mgr);
}

}  // namespace assets
