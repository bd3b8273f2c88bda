#include "assets/scenes/PaintScene.h"

#include "assets/scenes/StageScene.h"

#include <array>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "assets/pages/PageParts.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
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

namespace assets {
namespace {

using game::ModePanel;

constexpr int kInterstitialLocation = 1;  // the craft scenes' placement
constexpr const char* kBrushProperty = "Vector1_7949c0bd3d2d464c9ec6581146e56382";
constexpr const char* kMetallic = "_metallic";
constexpr std::array<const char*, 3> kModelFolders = {"prefabs/Model/Phone", "prefabs/Model/Flat",
                                                      "prefabs/Model/Handle"};
constexpr const char* kGlueFolder = "prefabs/daoju/jiaoshui";
constexpr const char* kDryerFolder = "prefabs/daoju/chuifengji";
constexpr std::array<game::StateEnum, 5> kSteps = {
    game::StateModel, game::StateGlue, game::StateSpray, game::StateDryer, game::StateSticker};
const glm::vec4 kPanelColour{1.0f, 1.0f, 1.0f, 0.85f};
const glm::vec4 kButtonColour{0.95f, 0.55f, 0.35f, 1.0f};
const glm::vec4 kInk{0.35f, 0.25f, 0.30f, 1.0f};

// The scene's side of the spray design manager: the stage of the chosen model, the step bar, the
// panels with their pick buttons and the tools. A tool whose template or painter is not in the
// content is logged and its step can still be confirmed, so no level is stuck on it.
class PaintSceneParts : public engine::Component,
                        public game::ModeScene,
                        public game::SprayDesignTools {
 public:
  engine::Ref<game::StateCtr> bar;
  std::map<ModePanel, engine::Ref<engine::GameObject>> panels, confirms;
  engine::Ref<game::GuaShiMgr> pendants;
  engine::Ref<game::ChuangYiMgr> manager;
  engine::Material caseMaterial{"case"};

  void awake() override {
    const int kind = static_cast<int>(game::currentModelKind());
    models_ = game::templatePathsUnder(world(), kModelFolders[kind]);
    glueBottles_ = game::templatePathsUnder(world(), kGlueFolder);
    dryers_ = game::templatePathsUnder(world(), kDryerFolder);
    if (glueBottles_.empty()) engine::logWarn("paint: no glue bottles under {}", kGlueFolder);
    if (dryers_.empty()) engine::logWarn("paint: no dryers under {}", kDryerFolder);
  }

  // Stage.
  int modelCount() const override { return static_cast<int>(models_.size()); }
  bool stageModel(int index) override {
    removeNow(model_);
    model_ = world().Instantiate(models_.at(index));
    stage_ = model_ ? model_->GetComponent<game::CaseAni_ctr>() : nullptr;
    if (model_) model_->setLayer(9);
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
    if (stage_) stage_->SwitchHandleCoreMa(index);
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
    std::vector<int> ids(models_.size());
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int>(i);
    fillPicks(ModePanel::Model, ids, reportOn);
  }
  void fillHandleCoreList(int) override {
    fillPicks(ModePanel::HandleCore, {0, 1, 2, 3, 4}, game::EventType::SelectHandleCore);
  }
  void fillPendantList(const game::PaintColorMap& dic) {
    std::vector<int> ids;
    for (const auto& [id, entry] : dic) ids.push_back(id);
    fillPicks(ModePanel::Pendant, ids, game::EventType::SelectPendant);
  }

  // Decoration and pendants.
  void startDecoration() override {
    showPanel(ModePanel::Sticker, true);
    if (stage_) stage_->ShowMark(true);
  }
  void stopDecoration() override {
    if (stage_) stage_->ShowMark(false);
  }
  bool hangPendant(int id) override {
    game::GuaShiMgr* mgr = pendants.get();
    if (!mgr || !model_ || !mgr->SelectGuaShi(id)) return false;
    mgr->guashi->transform().SetParent(&model_->transform(), false);
    mgr->SetHeight();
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
  }

  // Glue bottle: the step completes once the bottle's painter has covered the target.
  int glueBottleCount() const override { return static_cast<int>(glueBottles_.size()); }
  bool hasGlueBottle() const override { return glueBottle_.get() != nullptr; }
  void createGlueBottle(int id, bool shown) override {
    removeNow(glueBottle_);
    if (id >= glueBottleCount()) return;
    glueBottle_ = world().Instantiate(glueBottles_[id]);
    if (glueBottle_) glueBottle_->SetActive(shown);
  }
  void glueInit() override {}
  void showGlueBottle() override {
    if (glueBottle_) glueBottle_->SetActive(true);
  }
  void destroyGlueBottle() override { removeNow(glueBottle_); }
  bool glueCanDraw() const override { return glueCanDraw_; }
  void setGlueCanDraw(bool on) override { glueCanDraw_ = on; }
  float gluePercent() const override {
    // No glue painter in this scene's content yet: the coat counts as complete.
    return 100.0f;
  }
  void startGlueCircle() override {}
  void fillAllGlue() override {}
  void hideGlue() override {
    caseMaterial.properties.setFloat(kMetallic, 0.5f);
    showGlueLayer(false);
  }
  void setGlueProgress(float) override {}

  // Spray can.
  void fillColorList() override {
    std::vector<int> ids;
    if (game::ReadInfo::HasInstance())
      for (const auto& [id, entry] : game::ReadInfo::Instance()->SprayPaintColorDic)
        ids.push_back(id);
    fillPicks(ModePanel::Color, ids, game::EventType::SelectColor);
  }
  void showSprayCan() override {}
  void bindUndo() override {}
  void setSprayMode(SprayMode mode) override { sprayMode_ = mode; }
  void setSprayColor(int id) override {
    engine::logInfo("paint: spray colour {}", id);
    ++sprayStrokes_;  // a colour on the case counts as the first stroke until the can sprays
  }
  int sprayStrokes() const override { return sprayStrokes_; }
  void saveSpray() override {}
  void destroySprayCan() override {}

  // Dryer.
  int dryerCount() const override { return static_cast<int>(dryers_.size()); }
  void createDryer(int id) override {
    removeNow(dryer_);
    if (id < dryerCount()) dryer_ = world().Instantiate(dryers_[id]);
  }
  void hideDryer() override {
    if (dryer_) dryer_->SetActive(false);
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
  // One button per id in the panel's pick row, each reporting its id on `event`.
  void fillPicks(ModePanel panel, const std::vector<int>& ids, game::EventType event) {
    engine::GameObject* holder = panels[panel].get();
    if (!holder) return;
    engine::Transform* row = holder->transform().Find("Picks");
    if (!row) return;
    for (engine::Transform* old : row->children()) world().Destroy(&old->gameObject());
    const float width = 1000.0f / std::max<size_t>(ids.size(), 1);
    for (size_t i = 0; i < ids.size(); ++i) {
      const float x = -500.0f + width * (static_cast<float>(i) + 0.5f);
      engine::UiImage* pick =
          makeImage(world(), fmt::format("Pick{}", ids[i]), row->gameObject(),
                    {{0.5f, 0.5f}, {width - 8.0f, 110.0f}, {x, 0.0f}}, "", kButtonColour);
      makeText(world(), "Label", pick->gameObject(), {{0.5f, 0.5f}, {width, 100.0f}, {}},
               std::to_string(ids[i]), 44.0f, glm::vec4(1.0f));
      auto* button = pick->gameObject().AddComponent<engine::Button>();
      button->onClick.addListener(
          [event, id = static_cast<int32_t>(ids[i])] {
            game::EventCenter::Broadcast(game::EventType::SelectItemUI, id);
            game::EventCenter::Broadcast(event, id);
          },
          button->life());
    }
  }

  std::vector<std::string> models_, glueBottles_, dryers_;
  engine::Ref<engine::GameObject> model_, glueBottle_, dryer_;
  engine::Ref<game::CaseAni_ctr> stage_;
  bool glueCanDraw_ = false;
  SprayMode sprayMode_ = SprayMode::stop;
  int sprayStrokes_ = 0;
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

// A step panel along the bottom of the screen: its title, a row for pick buttons and, when it
// has one, its "Button_ok".
engine::GameObject* makePanel(engine::World& world, engine::GameObject& canvas,
                              const std::string& name, const char* title) {
  engine::GameObject& panel =
      makeImage(world, name, canvas, {{0.5f, 0.0f}, {1060.0f, 420.0f}, {0.0f, 220.0f}}, "",
                kPanelColour)
          ->gameObject();
  makeText(world, "Title", panel, {{0.5f, 1.0f}, {1000.0f, 90.0f}, {0.0f, -50.0f}}, title, 56.0f,
           kInk);
  makeElement(world, "Picks", panel, {{0.5f, 0.5f}, {1000.0f, 120.0f}, {0.0f, 10.0f}});
  panel.SetActive(false);
  return &panel;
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
  struct Spec {
    ModePanel panel;
    const char* name;
    const char* title;
    std::function<void()> ok;
    bool okHidden;  // shown by the manager when the step allows it
  };
  const Spec specs[] = {
      {ModePanel::Model, "panel_selectPhoneCase", "Choose a case",
       [&mgr] { mgr.OK_SelectPhoneCasePanel(); }, false},
      {ModePanel::Glue, "panel_jiaoshui", "Glue", [&mgr] { mgr.OK_JiaoShuiPanel(); }, true},
      {ModePanel::Color, "panel_selectColor", "Spray colours", [&mgr] { mgr.OK_PaintPanel(); },
       true},
      {ModePanel::Dryer, "panel_chuifengji", "Dry", [&mgr] { mgr.OK_ChuifengjiPanel(); }, false},
      {ModePanel::Sticker, "panel_Sticker", "Decorate", [&mgr] { mgr.OK_StickerModelPanle(); },
       false},
      {ModePanel::Pendant, "panel_guashi", "Pendants", [&mgr] { mgr.OK_guashiPanel(); }, true},
      {ModePanel::HandleCore, "handleSelection", "Handle core", [&mgr] { mgr.GameOver(); }, true},
  };
  for (const Spec& s : specs) {
    engine::GameObject* panel = makePanel(world, canvas, s.name, s.title);
    engine::GameObject* ok = makeButton(
        world, "Button_ok", *panel, {{1.0f, 0.0f}, {220.0f, 110.0f}, {-140.0f, 80.0f}}, "OK", s.ok);
    ok->SetActive(!s.okHidden);
    parts.panels[s.panel] = panel;
    parts.confirms[s.panel] = ok;
  }
  engine::GameObject* pendantPanel = parts.panels[ModePanel::Pendant].get();
  auto* guashi = pendantPanel->AddComponent<game::GuaShiMgr>();
  guashi->hooks.fillPendantList = [p = engine::Ref<PaintSceneParts>(&parts)](
                                      const game::PaintColorMap& dic, game::EventType) {
    if (p) p->fillPendantList(dic);
  };
  parts.pendants = guashi;
}

void buildPaint(engine::World& world) {
  buildCraftRoom(world);
  engine::GameObject& canvas = makeCanvasRoot(world, "Canvas", 0)->gameObject();

  engine::GameObject* root = world.CreateGameObject("ChuangYiMgr");
  auto* parts = root->AddComponent<PaintSceneParts>();
  buildStepBar(world, canvas, *parts);
  auto* mgr = root->AddComponent<game::ChuangYiMgr>();
  mgr->scene = parts;
  mgr->tools = parts;
  mgr->list_fillPercent = {40.0f};
  parts->manager = mgr;
  buildPanels(world, canvas, *parts, *mgr);
}

}  // namespace

void registerPaintScene(engine::World& world) {
  world.scenes().replace(game::paint, buildPaint);
}

}  // namespace assets
