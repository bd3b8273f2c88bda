#include "assets/scenes/PaintScene.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "assets/pages/Advertising.h"
#include "assets/pages/PageParts.h"
#include "assets/scenes/GlueBottle.h"
#include "assets/scenes/ProgressBar.h"
#include "assets/scenes/SprayCan.h"
#include "assets/scenes/StageScene.h"
#include "assets/scenes/StickerPanel.h"
#include "assets/templates/PaintTargets.h"
#include "assets/templates/ToolTemplates.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/World.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "game/content/ModelReadInfo.h"
#include "game/content/ReadInfo.h"
#include "game/content/TemplateIndex.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/GameLinks.h"
#include "game/core/SceneNameForIndex.h"
#include "game/core/StateCtr.h"
#include "game/core/StateItem.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/modes/CaseEffect.h"
#include "game/modes/ChuangYiMgr.h"
#include "game/modes/GuaShiMgr.h"
#include "game/paint/AirDrying.h"
#include "game/paint/ChuiFengJi.h"
#include "game/paint/DecalCtr.h"
#include "game/paint/Draw_Alpha.h"
#include "game/paint/HandToolInput.h"
#include "game/paint/Sticker_Model_Marker_Mgr.h"
#include "game/paint/ToggleSticker.h"
#include "game/shop/SelectComponent.h"
#include "game/shop/SelectItemUi.h"

namespace assets {
namespace {

using game::ModePanel;

constexpr int kInterstitialLocation = 1;  // the craft scenes' placement
constexpr const char* kBrushProperty = "Vector1_7949c0bd3d2d464c9ec6581146e56382";
constexpr const char* kMetallic = "_metallic";
constexpr std::array<const char*, 3> kModelFolders = {"prefabs/Model/Phone", "prefabs/Model/Flat",
                                                      "prefabs/Model/Handle"};
constexpr const char* kListItemTemplate = "prefabs/UI/Select/SelectItem";
constexpr const char* kPendantItemTemplate = "prefabs/UI/Select/PendantItem";
constexpr float kGlueTarget = 40.0f;  // percent of the case glued before the step is done
// Over a handle's face: the dryer's mouth.
constexpr float kMouthOverHandle = 0.024f;
// Stickers on a handle: just over its face, grown to look on it as they do on a case.
constexpr float kStickerOverHandle = 0.002f, kHandleStickerGrow = 8.0f;
constexpr float kPanelHeight = 460.0f, kPanelBottom = 220.0f;
constexpr float kItemSide = 150.0f, kItemGap = 14.0f;
constexpr int kDrySample = 4, kDryEvery = 10;  // texel stride and frames between drying counts
constexpr std::array<game::StateEnum, 5> kSteps = {
    game::StateModel, game::StateGlue, game::StateSpray, game::StateDryer, game::StateSticker};
const glm::vec4 kPanelColour{1.0f, 1.0f, 1.0f, 0.85f};
const glm::vec4 kButtonColour{0.95f, 0.55f, 0.35f, 1.0f};
const glm::vec4 kInk{0.35f, 0.25f, 0.30f, 1.0f};

// The scene's side of the spray design manager: the stage of the chosen model, the step bar, the
// panels with their selection lists, and the tools with their painters. A tool whose template or
// painter is not in the content is logged and its step can still be confirmed, so no level is
// stuck on it.
class PaintSceneParts : public engine::Component,
                        public game::ModeScene,
                        public game::SprayDesignTools {
 public:
  engine::Ref<game::StateCtr> bar;
  std::map<ModePanel, engine::Ref<engine::GameObject>> panels, confirms;
  std::map<ModePanel, engine::Ref<game::SelectComponent>> lists;
  std::map<ModePanel, engine::Ref<engine::RectTransform>> progress;  // glue and drying bars
  engine::Ref<engine::Button> undo;  // the colour panel's third child
  engine::Ref<game::GuaShiMgr> pendants;
  engine::Ref<game::Sticker_Model_Marker_Mgr> stickers;
  game::Draw_Alpha* marker = nullptr;
  engine::Ref<game::ChuangYiMgr> manager;
  engine::Material caseMaterial;

  void awake() override {
    engine::Settings& settings = engine::settings();
    // A developer run may serve another model kind than the order's.
    if (settings.getBool("dev", false) && settings.has("dev.paint.kind"))
      game::GameController::Instance()->ModeIndex =
          std::clamp(static_cast<int>(settings.getInt("dev.paint.kind", 0)), 0, 2);
    const int kind = static_cast<int>(game::currentModelKind());
    models_ = game::templatePathsUnder(world(), kModelFolders[kind]);
    glue_.readBottles(world());
    dryers_ = game::templatePathsUnder(world(), kDryerFolder);
    if (dryers_.empty()) engine::logWarn("paint: no dryers under {}", kDryerFolder);
    caseMaterial = spray_.caseMaterial();
    // The targets live for the process: a new case must not show the last level's marker lines.
    paintTargets().marks.fill({0, 0, 0, 0});
  }

  void update() override {
    if (sprayMode_ == SprayMode::drying) showDrying();
  }

  // Stage.
  int modelCount() const override { return static_cast<int>(models_.size()); }
  bool stageModel(int index) override {
    removeNow(model_);
    model_ = world().Instantiate(models_.at(index));
    stage_ = model_ ? model_->GetComponent<game::CaseAni_ctr>() : nullptr;
    staged_ = index;
    return stage_.get() != nullptr;
  }
  void cameraIntro() override {
    if (stage_) stage_->CamStartAni();
  }
  void modelIntro(std::function<void()> done) override {
    whenDone(stage_ ? stage_->StartAni() : nullptr, done);
  }
  void toPaintPos() override {
    if (stage_) stage_->ToPaintPos();
  }
  void presentation(std::function<void()> done) override {
    whenDone(stage_ ? stage_->ToLastPosAni() : nullptr, done);
  }
  void victorySpin(std::function<void()> done) override {
    whenDone(stage_ ? stage_->RotateBySelf() : nullptr, done);
  }
  void setSlide(bool on) override {
    if (stage_) stage_->isSlide = on;
  }
  void setBottomLight(bool on) override {
    if (auto* effect = stage_ ? stage_->GetComponent<game::CaseEffect>() : nullptr)
      effect->SetBottomLight(on);
  }
  void showStars() override {
    if (stage_) stage_->ShowStars();
  }
  void switchHandleCore(int index) override {
    if (stage_) stage_->SwitchHandleCoreMa(index, staged_);
  }
  void startCleaning() override { engine::logWarn("paint: this scene has no cleaning step yet"); }
  void beginWipe() override {
    // Without the wipe a clean-then-craft order goes on to the craft, a clean-only one ends.
    if (!manager) return;
    if (game::GameController::Instance()->Clean1ModelIndex != 0)
      manager->OK_Clean1();
    else
      manager->GameOver();
  }

  // Step bar.
  void applyPlayCount() override {
    if (bar) bar->GameTypePlayNum();
  }
  void firstOrderTrim() override {
    if (bar) bar->GameFirst();
  }
  void nextState() override {
    if (bar) bar->NextState();
    engine::logInfo("paint: step {}", game::GameController::Instance()->CurState);
  }
  int stepCount() const override { return bar ? static_cast<int>(bar->arr_state.size()) : 0; }
  void hideStepBar() override {
    if (bar) bar->gameObject().SetActive(false);
  }

  // Panels and lists.
  void showPanel(ModePanel panel, bool show) override { setActive(panels, panel, show); }
  void showConfirm(ModePanel panel, bool show) override { setActive(confirms, panel, show); }
  void fillModelList(game::EventType reportOn) override {
    if (!game::ModelReadInfo::HasInstance()) {
      engine::logWarn("paint: no model catalogue; the model list stays empty");
      return;
    }
    const game::ModelReadInfo& info = *game::ModelReadInfo::Instance();
    const game::GameModelMap* byKind[] = {&info.PhoneModelDictionary, &info.FlatModelDictionary,
                                          &info.HandleModelDictionary};
    if (auto* list = lists[ModePanel::Model].get())
      list->SelectListStart(*byKind[static_cast<int>(game::currentModelKind())], reportOn);
  }
  void fillHandleCoreList(int model) override {
    if (!game::ModelReadInfo::HasInstance()) return;
    const auto& groups = game::ModelReadInfo::Instance()->HandleCoreSpriteDictionary;
    const auto* cores = groups.find(model);
    if (!cores) {
      engine::logWarn("paint: no handle cores for handle {}; the cores of handle 0 are shown",
                      model);
      cores = groups.find(0);
    }
    if (auto* list = lists[ModePanel::HandleCore].get(); list && cores)
      list->SelectListStartHandleCore(*cores, game::EventType::SelectHandleCore);
  }
  void fillPendantList(const game::PaintColorMap& dic, game::EventType event) {
    if (auto* list = lists[ModePanel::Pendant].get()) list->SelectListPropsStart(dic, event);
  }

  // Decoration and pendants.
  void startDecoration() override {
    showPanel(ModePanel::Sticker, true);
    if (stage_) stage_->ShowMark(true);
    game::Sticker_Model_Marker_Mgr* mgr = stickers.get();
    if (!mgr) return;
    mgr->phoneCase = model_;
    if (const std::optional<float> top = handleTop()) {
      const glm::vec3 centre =
          stage_->mesh->transform().TransformPoint(stage_->mesh->mesh->bounds().center());
      mgr->handleFace = model_->transform().InverseTransformPoint(
          {centre.x, *top + kStickerOverHandle, centre.z});
      mgr->handleStickerGrow = kHandleStickerGrow;
    }
    mgr->ToStickerlMode(true);
    if (auto* tabs = mgr->GetComponent<game::ToggleSticker>()) tabs->Select(0);
  }
  void stopDecoration() override {
    if (game::Sticker_Model_Marker_Mgr* mgr = stickers.get()) {
      mgr->curMode = game::Sticker_Model_Marker_Mgr::Mode::stop;
      if (game::DecalCtr* current = mgr->cur_sticker.get()) current->CloseCanvas();
      logStickers(*mgr);
    }
    if (marker) {
      marker->canDraw = false;
      marker->ShowMark(false);
    }
    if (stage_) stage_->ShowMark(false);
  }
  bool hangPendant(int id) override {
    game::GuaShiMgr* mgr = pendants.get();
    if (!mgr || !model_ || !mgr->SelectGuaShi(id)) return false;
    mgr->guashi->transform().SetParent(&model_->transform(), false);
    mgr->SetHeight();
    engine::logInfo("paint: pendant {} hung on the case", id);
    return true;
  }
  void closePendantDrag() override {
    if (pendants) pendants->CloseDrag();
  }

  // Services.
  void interstitial() override {
    if (game::gameLinks().showInterstitial)
      game::gameLinks().showInterstitial(kInterstitialLocation);
  }
  void reportStart() override { engine::logInfo("paint: level started"); }
  void reportEnd(int caseId) override {
    engine::logInfo("paint: level ended with model {}", caseId);
  }
  void banner() override {}
  void recommend(int state, bool clear) override {
    if (game::gameLinks().showRecommend) game::gameLinks().showRecommend(state, clear);
  }
  void click() override {}
  void tutorialStar() override {}
  void after(float seconds, std::function<void()> action) override {
    world().after(life(), seconds, std::move(action));
  }
  void handOver(const game::LevelResult& result) override {
    game::levelHandOver().HandOver(model_.get(), result);
  }

  // Model and camera.
  void applyCaseMaterial() override {
    if (stage_) stage_->ToggleMaterial(caseMaterial);
  }
  void showGlueLayer(bool show) override {
    if (stage_) stage_->ShowGlue(show);
  }
  void showModelPlane() override {
    if (stage_) stage_->ShowModelPlane();
  }
  void showCore(bool show) override {
    if (stage_) stage_->ShowCore(show);
  }
  void orthographicTopView(bool on) override {
    if (!stage_) return;
    if (on)
      stage_->SetCamStart();
    else
      stage_->OffCamStart();
  }
  void setBrushProperty(float value) override {
    caseMaterial.properties.setFloat(kBrushProperty, value);
    applyCaseMaterial();
  }

  // Glue bottle: its painter measures the coat against the target.
  int glueBottleCount() const override { return glue_.count(); }
  bool hasGlueBottle() const override { return glue_.made(); }
  void createGlueBottle(int id, bool shown) override {
    glue_.make(world(), id);
    if (shown) showGlueBottle();
  }
  void glueInit() override { glue_.init(); }
  void showGlueBottle() override { glue_.show(handleTop()); }
  void destroyGlueBottle() override { glue_.destroy(); }
  bool glueCanDraw() const override { return glue_.canDraw(); }
  void setGlueCanDraw(bool on) override { glue_.setCanDraw(on); }
  float gluePercent() const override { return glue_.percent(); }
  void startGlueCircle() override { glue_.startCircle(stage_ ? stage_->mesh.get() : nullptr); }
  void fillAllGlue() override { glue_.fillAll(); }
  void hideGlue() override {
    caseMaterial.properties.setFloat(kMetallic, 0.5f);
    applyCaseMaterial();
    showGlueLayer(false);
    glue_.soundOff();
  }
  void setGlueProgress(float fraction) override { setProgress(ModePanel::Glue, fraction); }

  // Spray can.
  void fillColorList() override {
    spray_.make(world());
    if (auto* list = lists[ModePanel::Color].get())
      list->SelectListPropsStart(spray_.painter().SprayPaintColorDic, game::EventType::SelectColor);
  }
  void showSprayCan() override {
    if (engine::GameObject* can = spray_.can()) can->SetActive(true);
  }
  void bindUndo() override {
    if (engine::Button* button = undo.get())
      button->onClick.addListener([this] { spray_.painter().UndoDraw(); }, life());
  }
  void setSprayMode(SprayMode mode) override {
    sprayMode_ = mode;
    spray_.setMode(mode);
  }
  void setSprayColor(int id) override {
    engine::logInfo("paint: spray colour {}", id);
    spray_.painter().SetCurBrushColor(id);
  }
  int sprayStrokes() const override { return spray_.painter().GetStepsCount(); }
  void saveSpray() override {
    spray_.painter().Save();
    engine::logInfo("paint: {} spray strokes", spray_.painter().GetStepsCount());
  }
  void destroySprayCan() override { spray_.destroy(); }
  void setBrushSize(float v) { spray_.painter().OnBrushSizeSlider(v); }

  // Dryer: its painter stamps the drying layer; the bar shows how much of the paint is dry.
  int dryerCount() const override { return static_cast<int>(dryers_.size()); }
  void createDryer(int id) override {
    removeNow(dryer_);
    if (id >= dryerCount()) return;
    dryer_ = world().Instantiate(dryers_[id]);
    if (!dryer_) return;
    auto* blower = dryer_->GetComponent<game::ChuiFengJiComponent>();
    game::ChuiFengJi* tool = blower ? blower->dryer() : nullptr;
    if (const std::optional<float> top = handleTop(); tool && top) {
      tool->position.y = *top + kMouthOverHandle;
      dryer_->transform().setPosition(tool->position);
      game::startHandTool(*tool, *dryer_);
    }
  }
  void hideDryer() override {
    if (dryer_) dryer_->SetActive(false);
    engine::logInfo("paint: {:.0f}% of the paint dried", 100.0f * dryFraction());
  }

 private:
  static void setActive(std::map<ModePanel, engine::Ref<engine::GameObject>>& objects,
                        ModePanel which, bool show) {
    auto it = objects.find(which);
    if (it != objects.end() && it->second) it->second->SetActive(show);
  }
  void removeNow(engine::Ref<engine::GameObject>& object) {
    if (engine::GameObject* o = object.get()) {
      o->SetActive(false);
      world().Destroy(o);
    }
    object = nullptr;
  }
  void whenDone(const engine::SequencePtr& sequence, std::function<void()> done) {
    if (!done) return;
    // A completion may still be delivered after the scene has gone; the manager went with it.
    auto guarded = [alive = engine::Ref<PaintSceneParts>(this), done = std::move(done)] {
      if (alive) done();
    };
    if (sequence)
      sequence->onComplete(std::move(guarded));
    else
      after(0.0f, std::move(guarded));
  }
  // The height of a staged handle's upper face: shown five times up, it stands higher than the
  // cases the tools are made for. Nothing for the other kinds.
  std::optional<float> handleTop() const { return assets::handleTop(stage_.get()); }
  void setProgress(ModePanel panel, float fraction) {
    setProgressBar(progress[panel].get(), fraction);
  }
  // Of the sprayed texels, the share the dryer has gone over (sampled on a coarse grid).
  float dryFraction() const {
    const PaintTargets& t = paintTargets();
    int painted = 0, dry = 0;
    for (int y = 0; y < t.paint.height(); y += kDrySample)
      for (int x = 0; x < t.paint.width(); x += kDrySample) {
        if (!spray_.painter().isPainted.at(x, y) && t.drying.get(x, y).a == 0 &&
            t.paint.get(x, y).a == 0)
          continue;
        ++painted;
        dry += t.drying.get(x, y).a > 127;
      }
    return painted ? static_cast<float>(dry) / painted : 0.0f;
  }
  void showDrying() {
    if (++dryFrame_ % kDryEvery == 0) setProgress(ModePanel::Dryer, dryFraction());
  }
  // What the decorating left on the case, for whoever scripts the scene.
  static void logStickers(const game::Sticker_Model_Marker_Mgr& mgr) {
    for (const auto& list : {mgr.stickerList, mgr.sticker3DList})
      for (const engine::Ref<engine::GameObject>& o : list)
        if (engine::GameObject* sticker = o.get(); sticker && !sticker->pendingDestroy())
          engine::logInfo("paint: sticker {} on the case", sticker->name());
  }

  std::vector<std::string> models_, dryers_;
  engine::Ref<engine::GameObject> model_, dryer_;
  GlueBottle glue_{"paint"};
  engine::Ref<game::CaseAni_ctr> stage_;
  int staged_ = 0;
  SprayCan spray_;
  SprayMode sprayMode_ = SprayMode::stop;
  int dryFrame_ = 0;
};

engine::GameObject* makeButton(engine::World& world, const std::string& name,
                               engine::GameObject& parent, const Place& place, const char* label,
                               std::function<void()> onClick) {
  engine::UiImage* face = makeImage(world, name, parent, place, "", kButtonColour);
  makeText(world, "Label", face->gameObject(), {{0.5f, 0.5f}, place.size, {}}, label, 52.0f,
           glm::vec4(1.0f));
  auto* button = face->gameObject().AddComponent<engine::Button>();
  button->onClick.addListener(std::move(onClick), button->life());
  return &face->gameObject();
}

// One item of the in-craft lists: its picture on a white tile, the lock and video badges of a
// locked item, the frame of the chosen one and the "new" badge.
engine::GameObject* buildListItem(engine::World& world) {
  engine::GameObject* o = world.CreateGameObject("SelectItem");
  auto* tile = o->AddComponent<engine::UiImage>();
  tile->color = glm::vec4(1.0f);
  o->GetComponent<engine::RectTransform>()->sizeDelta = glm::vec2(kItemSide);
  auto* item = o->AddComponent<game::SelectItemUi>();
  item->selectItemButton = o->AddComponent<engine::Button>();
  const Place whole{{0.5f, 0.5f}, glm::vec2(kItemSide - 12.0f), {}};
  engine::GameObject& frame =
      makeImage(world, "Frame", *o, {{0.5f, 0.5f}, glm::vec2(kItemSide), {}}, "", kButtonColour)
          ->gameObject();
  item->selectItemFram = frame.GetComponent<engine::UiImage>();
  frame.SetActive(false);
  item->selectItemImage = makeImage(world, "Picture", *o, whole, "", glm::vec4(1.0f));
  item->selectItemImage->preserveAspect = true;
  item->lockGameObject =
      &makeImage(world, "Lock", *o, whole, "", {0.2f, 0.2f, 0.25f, 0.55f})->gameObject();
  item->adGameObject = &makeImage(world, "Video", *o, {{1.0f, 0.0f}, {44.0f, 44.0f}, {-26, 26}}, "",
                                  {0.95f, 0.35f, 0.35f, 1.0f})
                            ->gameObject();
  engine::GameObject& fresh = makeImage(world, "New", *o, {{0.0f, 1.0f}, {44.0f, 30.0f}, {26, -20}},
                                        "", {0.35f, 0.8f, 0.45f, 1.0f})
                                  ->gameObject();
  fresh.SetActive(false);
  item->newGameObj = &fresh;
  return o;
}

// A step panel along the bottom of the screen: its title (child 0) and, in child 1, the step's
// selection list in a horizontal scroll view, or its progress bar; the confirm "Button_ok" is
// added last.
engine::GameObject* makePanel(engine::World& world, engine::GameObject& canvas,
                              const std::string& name, const char* title) {
  engine::GameObject& panel =
      makeImage(world, name, canvas, {{0.5f, 0.0f}, {1060.0f, kPanelHeight}, {0.0f, 220.0f}}, "",
                kPanelColour)
          ->gameObject();
  makeText(world, "Title", panel, {{0.5f, 1.0f}, {1000.0f, 90.0f}, {0.0f, -20.0f}}, title, 56.0f,
           kInk);
  panel.SetActive(false);
  return &panel;
}

game::SelectComponent* addList(engine::World& world, engine::GameObject& panel, bool pendants) {
  engine::RectTransform* view =
      makeElement(world, "Picks", panel, {{0.5f, 0.5f}, {1000.0f, kItemSide}, {0.0f, 30.0f}});
  view->gameObject().AddComponent<engine::RectMask>();
  auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
  scroll->vertical = false;
  engine::RectTransform* content = makeElement(world, "Content", view->gameObject(),
                                               {{0.0f, 0.5f}, {0.0f, kItemSide}, {0.0f, 0.0f}});
  content->pivot = {0.0f, 0.5f};
  scroll->content = content;
  auto* row = content->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = kItemGap;
  row->fitContent = true;
  auto* list = content->gameObject().AddComponent<game::SelectComponent>();
  list->casePrefab = pendants ? kPendantItemTemplate : kListItemTemplate;
  return list;
}

// The colour panel's brush-size slider, reported on BrushSizeSlider and to the spray painter.
void addBrushSlider(engine::World& world, engine::GameObject& panel, PaintSceneParts& parts) {
  engine::GameObject& track =
      makeImage(world, "BrushSize", panel, {{0.0f, 0.0f}, {500.0f, 40.0f}, {210.0f, 65.0f}}, "",
                {0.85f, 0.80f, 0.90f, 1.0f})
          ->gameObject();
  auto* fill = makeImage(world, "Fill", track, {{0.0f, 0.5f}, {0.0f, 40.0f}, {}}, "",
                         {0.95f, 0.70f, 0.40f, 1.0f});
  auto* slider = track.AddComponent<engine::Slider>();
  slider->fillRect = fill->GetComponent<engine::RectTransform>();
  slider->setValueWithoutNotify(0.0f);
  slider->onValueChanged.addListener(
      [p = engine::Ref<PaintSceneParts>(&parts)](float v) {
        if (p) p->setBrushSize(v);
        game::EventCenter::Broadcast(game::EventType::BrushSizeSlider, v);
      },
      slider->life());
}

void buildStepBar(engine::World& world, engine::GameObject& canvas, PaintSceneParts& parts) {
  engine::GameObject& root =
      makeElement(world, "stateCtr", canvas, {{0.5f, 1.0f}, {900.0f, 120.0f}, {0.0f, -120.0f}})
          ->gameObject();
  for (size_t i = 0; i < kSteps.size(); ++i) {
    engine::GameObject& icon =
        makeImage(world, fmt::format("State{}", i), root,
                  {{0.5f, 0.5f}, {120.0f, 120.0f}, {-360.0f + 180.0f * i, 0.0f}}, "",
                  {0.85f, 0.80f, 0.90f, 1.0f})
            ->gameObject();
    auto part = [&](const char* name, glm::vec4 colour, bool active) {
      engine::GameObject& o =
          makeImage(world, name, icon, {{0.5f, 0.5f}, {100.0f, 100.0f}, {}}, "", colour)
              ->gameObject();
      o.SetActive(active);
      return &o;
    };
    auto* item = icon.AddComponent<game::StateItem>();
    item->state = kSteps[i];
    item->rawimg_bk_done = part("bk_done", {0.95f, 0.70f, 0.40f, 1.0f}, false);
    item->rawimg_checkmark = part("checkmark", {0.45f, 0.80f, 0.45f, 1.0f}, false);
    item->img_bk = part("img_bk", {0.85f, 0.80f, 0.90f, 1.0f}, true);
    item->endpoint = part("endpoint", {0.40f, 0.30f, 0.50f, 1.0f}, false);
  }
  parts.bar = root.AddComponent<game::StateCtr>();
}

void buildPanels(engine::World& world, engine::GameObject& canvas, PaintSceneParts& parts,
                 game::ChuangYiMgr& mgr) {
  enum class Body { List, Pendants, Progress, Colours };
  struct PanelPlan {
    ModePanel panel;
    const char* name;
    const char* title;
    Body body;
    std::function<void()> ok;
    bool okHidden;  // shown by the manager when the step allows it
  };
  const PanelPlan plans[] = {
      {ModePanel::Model, "panel_selectPhoneCase", "Choose a case", Body::List,
       [&mgr] { mgr.OK_SelectPhoneCasePanel(); }, false},
      {ModePanel::Glue, "panel_jiaoshui", "Glue", Body::Progress,
       [&mgr] { mgr.OK_JiaoShuiPanel(); }, true},
      {ModePanel::Color, "panel_selectColor", "Spray colours", Body::Colours,
       [&mgr] { mgr.OK_PaintPanel(); }, true},
      {ModePanel::Dryer, "panel_chuifengji", "Dry", Body::Progress,
       [&mgr] { mgr.OK_ChuifengjiPanel(); }, false},
      {ModePanel::Pendant, "panel_guashi", "Pendants", Body::Pendants,
       [&mgr] { mgr.OK_guashiPanel(); }, true},
      {ModePanel::HandleCore, "handleSelection", "Handle core", Body::List,
       [&mgr] { mgr.GameOver(); }, true},
  };
  const Place okPlace{{1.0f, 0.0f}, {220.0f, 110.0f}, {-60.0f, 30.0f}};
  for (const PanelPlan& s : plans) {
    engine::GameObject* panel = makePanel(world, canvas, s.name, s.title);
    if (s.body == Body::Progress)
      parts.progress[s.panel] = addProgressBar(world, *panel);
    else
      parts.lists[s.panel] = addList(world, *panel, s.body == Body::Pendants);
    if (s.body == Body::Colours) {
      parts.undo = makePictureButton(world, "Undo", *panel, {{0.0f, 0.0f}, {100, 100}, {60, 35}},
                                     "Texture/UI/Icon/Undo", glm::vec4(1.0f), "");
      addBrushSlider(world, *panel, parts);
    }
    engine::GameObject* ok = makeButton(world, "Button_ok", *panel, okPlace, "OK", s.ok);
    ok->SetActive(!s.okHidden);
    parts.panels[s.panel] = panel;
    parts.confirms[s.panel] = ok;
  }

  engine::GameObject* stickerPanel = buildStickerPanel(world, canvas, parts.marker, kPanelBottom);
  parts.panels[ModePanel::Sticker] = stickerPanel;
  parts.confirms[ModePanel::Sticker] =
      makeButton(world, "Button_ok", *stickerPanel, {{0.5f, 1.0f}, {150.0f, 90.0f}, {290, -20}},
                 "OK", [&mgr] { mgr.OK_StickerModelPanle(); });
  parts.stickers = stickerPanel->GetComponent<game::Sticker_Model_Marker_Mgr>();

  auto* guashi = parts.panels[ModePanel::Pendant]->AddComponent<game::GuaShiMgr>();
  guashi->hooks.fillPendantList = [p = engine::Ref<PaintSceneParts>(&parts)](
                                      const game::PaintColorMap& dic, game::EventType event) {
    if (p) p->fillPendantList(dic, event);
  };
  parts.pendants = guashi;
}

void buildPaint(engine::World& world) {
  buildCraftRoom(world);
  engine::GameObject& canvas = makeCanvasRoot(world, "Canvas", 0)->gameObject();

  engine::GameObject* root = world.CreateGameObject("ChuangYiMgr");
  auto* parts = root->AddComponent<PaintSceneParts>();
  // The marker painter lives on the manager's object, as the sticker manager expects it.
  parts->marker = addMarker(*root);
  buildStepBar(world, canvas, *parts);
  auto* mgr = root->AddComponent<game::ChuangYiMgr>();
  mgr->scene = parts;
  mgr->tools = parts;
  mgr->list_fillPercent = {kGlueTarget};
  parts->manager = mgr;
  buildPanels(world, canvas, *parts, *mgr);
  addAdvertising(world, canvas);
}

}  // namespace

void registerPaintScene(engine::World& world) {
  game::addTemplate(world, kListItemTemplate, buildListItem);
  game::addTemplate(world, kPendantItemTemplate, [](engine::World& w) {
    engine::GameObject* item = buildListItem(w);
    item->GetComponent<game::SelectItemUi>()->isPendant = true;
    return item;
  });
  world.scenes().replace(game::paint, buildPaint);
}

}  // namespace assets
