/*
 * Builds the bubble case mode: choose a case, spray it, dry it and press its bubbles. One
 * component plays three roles, as scene, spray tools and bubble tools, and the manager reaches it
 * through three pointers. The glue calls of the tools interface have empty bodies or fixed
 * answers, because this mode has no glue. A chosen colour goes to the brush and also to the
 * bubbles of the staged case, while the case itself keeps its own material.
 */
#include "assets/scenes/PaopaoScene.h"

#include <string>
#include <vector>

#include "assets/pages/Advertising.h"
#include "assets/pages/PageParts.h"
#include "assets/scenes/CraftSceneParts.h"
#include "assets/scenes/SprayCan.h"
#include "assets/scenes/StageScene.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/content/ReadInfo.h"
#include "game/content/SoundController.h"
#include "game/content/TemplateIndex.h"
#include "game/core/SceneNameForIndex.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/modes/paopao/BubblePhone.h"
#include "game/modes/paopao/PaoPaoPaint_Mgr.h"
#include "game/modes/paopao/paopaoCaseItem.h"
#include "game/shop/Instructions.h"

namespace assets {
namespace {

using game::ModePanel;

// Serves as both the scene name and the prefix of the log lines.
constexpr const char* kLabel = "paopao";
constexpr const char* kCaseFolder = "prefabs/paopaoCase/Phone";
constexpr const char* kDryerFolder = "prefabs/daoju/chuifengji";
constexpr const char* kMetallic = "_metallic";
constexpr const char* kBrushProperty = "Vector1_7949c0bd3d2d464c9ec6581146e56382";
// Pressing the bubbles has a panel of its own but no icon on the bar.
const std::vector<game::StateEnum> kSteps = {game::StateModel, game::StateSpray, game::StateDryer};

// Stays silent when there is no sound controller, so the scene can run without one.
void playSound(game::SoundEnum sound) {
  if (game::SoundController::HasInstance())
    game::SoundController::Instance()->PlaySound(sound, 1.0f);
}

// The bubble scene's tools: the spray can of the paint scene over the case; the bubbles are the
// staged case's own and take the colour last chosen.
class PaopaoSceneParts : public CraftSceneParts,
                         public game::SprayDesignTools,
                         public game::BubbleTools {
 public:
  // Set by buildPaopao after the component is added; the methods that use them test them first.
  engine::Ref<engine::GameObject> pressPanel, pressConfirm, canvas;
  void awake() override {
    CraftSceneParts::awake();
    caseMaterial_ = spray_.caseMaterial();
    dryers_ = game::templatePathsUnder(world(), kDryerFolder);
    if (dryers_.empty()) engine::logWarn("{}: no dryers under {}", kLabel, kDryerFolder);
  }

  // Returns false only when the base class could not stage the case. A case without bubbles is
  // logged and still counts as staged, so it can be sprayed and dried. The base call has to come
  // first, because the stage and the bubbles looked up below belong to the new model.
  bool stageModel(int index) override {
    if (!CraftSceneParts::stageModel(index)) return false;
    stage()->ToggleMaterial(caseMaterial_);
    game::paopaoCaseItem* item = bubbles();
    if (!item) {
      engine::logWarn("{}: case {} has no bubble controller", kLabel, index);
      return true;
    }
    // The two callbacks sit on the staged case's own controller, so they have to be set again for
    // each case.
    item->playBubble = [] { playSound(game::SoundEnum::Bubble); };
    // Uses this component directly, so it must outlive the case that holds the callback. The log
    // line appears only when a hint was really created.
    item->showPressHint = [this](bool on) {
      if (!game::Instructions::HasInstance()) return;
      game::Instructions& hints = *game::Instructions::Instance();
      if (!on)
        hints.OffInstruction2();
      else if (hints.CreateInstructionClick2(canvasTransform()))
        engine::logInfo("{}: press hint", kLabel);
    };
    return true;
  }

  // Bubble tools.
  game::paopaoCaseItem* bubbles() override {
    // Gives null when no model is staged or the model has no BubblePhone, so callers have to test
    // the result.
    auto* phone = model() ? model()->GetComponent<game::BubblePhone>() : nullptr;
    return phone ? phone->GetPaopaoCaseItem() : nullptr;
  }
  void showPressPanel(bool show) override {
    if (pressPanel) pressPanel->SetActive(show);
  }
  void showPressConfirm(bool show) override {
    if (pressConfirm) pressConfirm->SetActive(show);
    engine::logInfo("{}: press confirm shown", kLabel);
  }
  void showClickHint() override {
    if (game::Instructions::HasInstance() &&
        game::Instructions::Instance()->CreateInstructionClick({}, canvasTransform()))
      engine::logInfo("{}: click hint", kLabel);
  }
  // The value is stored even with no case on the stage; stageModel then applies it to the next
  // one.
  void setCaseMetallic(float value) override {
    caseMaterial_.properties.setFloat(kMetallic, value);
    if (stage()) stage()->ToggleMaterial(caseMaterial_);
  }

  // Spray tools: no glue in this mode.
  void applyCaseMaterial() override {}
  void showGlueLayer(bool) override {}
  void showModelPlane() override {}
  void showCore(bool) override {}
  void orthographicTopView(bool) override {}
  // Puts the material on the stage itself, because applyCaseMaterial is empty in this class.
  void setBrushProperty(float value) override {
    caseMaterial_.properties.setFloat(kBrushProperty, value);
    if (stage()) stage()->ToggleMaterial(caseMaterial_);
  }
  // From here to setGlueProgress the answers describe a scene without a bottle: none to choose,
  // none made, no drawing and 0 percent covered.
  int glueBottleCount() const override { return 0; }
  bool hasGlueBottle() const override { return false; }
  void createGlueBottle(int, bool) override {}
  void glueInit() override {}
  void showGlueBottle() override {}
  void destroyGlueBottle() override {}
  bool glueCanDraw() const override { return false; }
  void setGlueCanDraw(bool) override {}
  float gluePercent() const override { return 0.0f; }
  void startGlueCircle() override {}
  void fillAllGlue() override {}
  void hideGlue() override {}
  void setGlueProgress(float) override {}

  // The can is made before the colours are listed, so its painter is ready when a colour is
  // picked.
  void fillColorList() override {
    spray_.make(world());
    fillSprayColours(1 << 30);
  }
  void showSprayCan() override {
    if (engine::GameObject* can = spray_.can()) can->SetActive(true);
  }
  void bindUndo() override {}
  void setSprayMode(SprayMode mode) override { spray_.setMode(mode); }
  void setSprayColor(int id) override {
    engine::logInfo("{}: spray colour {}", kLabel, id);
    spray_.painter().SetCurBrushColor(id);
    tintBubbles(id);
  }
  int sprayStrokes() const override { return spray_.painter().GetStepsCount(); }
  void saveSpray() override {}
  // The strokes are logged first, while the can and its painter are still there.
  void destroySprayCan() override {
    engine::logInfo("{}: {} spray strokes", kLabel, spray_.painter().GetStepsCount());
    spray_.destroy();
  }

  int dryerCount() const override { return static_cast<int>(dryers_.size()); }
  // Removes the old dryer even when the id is past the last template, which then leaves none. The
  // new one stays where its template puts it.
  void createDryer(int id) override {
    removeNow(dryer_);
    if (id < dryerCount()) dryer_ = world().Instantiate(dryers_[id]);
  }
  void hideDryer() override {
    if (dryer_) dryer_->SetActive(false);
  }

 private:
  engine::Transform* canvasTransform() const { return canvas ? &canvas->transform() : nullptr; }
  // The bubbles are of the same sprayed plastic; the case keeps its paint surface.
  void tintBubbles(int id) {
    const game::ReadInfo* info =
        game::ReadInfo::HasInstance() ? game::ReadInfo::Instance() : nullptr;
    // The lookup can fail in two ways, with no entry for the id or with an entry that is empty;
    // the test below covers both.
    const game::PaintColorRef* entry = info ? info->SprayPaintColorDic.find(id) : nullptr;
    game::paopaoCaseItem* item = bubbles();
    // Without a colour, bubbles or a stage, nothing is changed and the bubbles keep their last
    // look.
    if (!entry || !*entry || !item || !stage()) return;
    // A fresh material for each choice, with just the base colour set, so nothing from the case's
    // material reaches the bubbles.
    engine::Material look("lit");
    look.properties.setColor(engine::kBaseColor, (*entry)->OriginColor);
    item->ReplaceMaterial(look);
    // Applied after the bubbles have changed, so the case ends with its paint surface whatever the
    // replacement touched.
    stage()->ToggleMaterial(caseMaterial_);
  }

  SprayCan spray_;
  engine::Material caseMaterial_;
  std::vector<std::string> dryers_;
  engine::Ref<engine::GameObject> dryer_;
};

void buildPaopao(engine::World& world) {
  buildCraftRoom(world);
  engine::GameObject& canvas = makeCanvasRoot(world, "Canvas", 0)->gameObject();
  engine::GameObject* root = world.CreateGameObject("PaoPaoPaint_Mgr");
  auto* parts = root->AddComponent<PaopaoSceneParts>();
  parts->sceneName = kLabel;
  parts->canvas = &canvas;
  // The bar stands on its first icon and the play count never shortens it.
  parts->playCountTrims = false;
  // Reads the cases from this mode's own folder, before the panels that offer them are built.
  parts->readModels(kCaseFolder);
  buildStepBar(world, canvas, *parts, kSteps);
  auto* mgr = root->AddComponent<game::PaoPaoPaint_Mgr>();
  // All three pointers lead to the same component and are set before any button can call the
  // manager.
  mgr->scene = parts;
  mgr->tools = parts;
  mgr->bubbleTools = parts;
  parts->manager = mgr;
  addStepPanel(
      world, canvas, *parts, ModePanel::Model, "panel_selectPhoneCase", "Choose a bubble case",
      [mgr] { mgr->OK_SelectPhoneCasePanel(); }, false);
  addStepPanel(
      world, canvas, *parts, ModePanel::Color, "panel_selectColor", "Spray colours",
      [mgr] { mgr->OK_PaintPanel(); }, true);
  addStepPanel(
      world, canvas, *parts, ModePanel::Dryer, "panel_chuifengji", "Dry",
      [mgr] { mgr->OK_ChuifengjiPanel(); }, false);
  // makeStepPanel hands its confirm button back through this pointer. The button is hidden at once
  // and kept, so that showPressConfirm can bring it out later.
  engine::GameObject* pressConfirm = nullptr;
  // This panel has no ModePanel value, so it is kept by reference and switched through
  // showPressPanel.
  parts->pressPanel = makeStepPanel(
      world, canvas, "panel_pressPaoPao", "Press the bubbles",
      [mgr] { mgr->OK_pressPaoPaoPanel(); }, &pressConfirm);
  pressConfirm->SetActive(false);
  parts->pressConfirm = pressConfirm;
  addAdvertising(world, canvas);
}

}  // namespace

void registerPaopaoScene(engine::World& world) {
  world.scenes().replace(game::paint_paopao, buildPaopao);
}

}  // namespace assets
