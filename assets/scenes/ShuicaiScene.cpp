/*
 * Builds the watercolour workshop and carries out what its manager asks for. ShuicaiSceneParts is
 * both the scene and the tool set of ShuiCaiPaint_Mgr: the manager's calls move the pen, stick,
 * cup and case through it. One image, water, links the stages: the drops draw into it, the
 * simulation is given it as its target, and dyeCase puts it on the case. buildShuicai makes the
 * parts first, then the cup, the drops' settings, the manager and the panels, because each of
 * these needs pointers to the ones before.
 */
#include "assets/scenes/ShuicaiScene.h"

#include <memory>

#include "assets/scenes/CraftSceneParts.h"
#include "assets/scenes/StageScene.h"
#include "assets/scenes/StickerPanel.h"
#include "assets/templates/DyeingTemplates.h"
#include "assets/templates/PaintTargets.h"
#include "assets/templates/TemplateParts.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/TransformTweens.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/content/ReadInfo.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/InputTimeoutChecker.h"
#include "game/core/RecommeController.h"
#include "game/core/SceneNameForIndex.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/modes/shuicai/ShuiCaiPaint_Mgr.h"
#include "game/paint/JiaoShuiComponent.h"
#include "game/paint/NS_Fluid.h"
#include "game/paint/PaintGameLinks.h"

namespace assets {
namespace {

using game::ModePanel;
using Panel = game::ShuiCaiTools::Panel;

constexpr glm::vec3 kCupPosition{1.318f, 1.425f, 2.424f};  // under the case's lift over the cup
constexpr float kCupScale = 1.6f;  // the pack's cup, wide enough to read as a basin
constexpr float kCupHeight = 0.06f;
// 0.09 times 1.6 gives a square 0.144 wide, so the water grows with the cup when kCupScale
// changes.
constexpr float kWaterSize = 0.09f * kCupScale;  // the water square inside the cup's rim
constexpr int kWaterTexels = 256;
// 128 texels times 1.8 is about 230 of the water's 256.
constexpr float kRingScale = 1.8f;  // the 128-texel ring picture over most of the water
constexpr float kStickY = 1.678f;
constexpr float kCupAwayX = 0.443f;
constexpr const char* kRingPicture = "Texture/WaterColor/Drop";
constexpr float kStickerPanelBottom = 220.0f;

// The water shows what the simulation last drew into "_FinalCTex".
class WaterView : public engine::Component {
 public:
  // Copies the simulation's slot to the base map in lateUpdate, so it takes what the frame's
  // updates left there. An empty slot leaves the picture as it was.
  void lateUpdate() override {
    auto* r = GetComponent<engine::MeshRenderer>();
    if (!r) return;
    if (auto slot = r->material.properties.texture(game::NS_Fluid::kShownTexture))
      r->material.properties.setTexture(engine::kBaseMap, slot->image);
  }
};

// The images and materials are plain members whose addresses go to the drops, the simulation and
// the renderers, so this component has to live as long as they use them.
class ShuicaiSceneParts : public CraftSceneParts, public game::ShuiCaiTools {
 public:
  engine::Image water{kWaterTexels, kWaterTexels};
  // Undyed water is clear: a case keeps its own white where no dye reached it.
  engine::Image clearWater{4, 4, {255, 255, 255, 255}};
  engine::Material caseMaterial{"lit"};
  engine::Material simMat{"unlit"};
  engine::Ref<game::NS_Fluid> fluid;
  engine::Ref<engine::GameObject> cup;
  game::ShuiCaiCtr drops{
      {[] { game::playEffect(game::SoundEnum::DrippingColor, false); },
       [](int id) {
         // Without a RecommeController the pick is simply not reported.
         if (game::RecommeController::HasInstance())
           game::RecommeController::Instance()->RecommendButtonClick(id);
       },
       [] { game::EventCenter::Broadcast(game::EventType::WaterColorPenClick); }}};

  StickerStep decoration;

  void awake() override {
    CraftSceneParts::awake();
    // The marker layer lives for the process: a new case must not show the last level's lines.
    paintTargets().marks.fill({0, 0, 0, 0});
  }

  void update() override {
    CraftSceneParts::update();
    engine::Input& input = world().input();
    // Touch wins over the mouse, and only the frame in which a press begins counts: a finger held
    // for 30 frames gives one press, not 30.
    const bool pressed = input.touchCount() > 0
                             ? input.GetTouch(0).phase == engine::TouchPhase::Began
                             : input.GetMouseButtonDown(0);
    // The interface is tested only on a press; on other frames overUI is false whatever lies under
    // the pointer.
    const bool overUI = pressed && game::pointerOverInterface(world(), {});
    drops.Update(world().time().deltaTime, pressed, overUI);
  }

  void setCaseColour(const char* hex) override {
    caseMaterial.properties.setColor(engine::kBaseColor, colourFromHex(hex));
    if (stage()) stage()->ToggleMaterial(caseMaterial);
  }
  // Changes the material only; setCaseColour and dyeCase are the calls that also hand it to the
  // stage.
  void clearCaseMap() override { caseMaterial.properties.setTexture(engine::kBaseMap, nullptr); }
  void dyeCase() override {
    // Back to white first, so that the colour from an earlier setCaseColour does not stay on the
    // material along with the dye.
    caseMaterial.properties.setColor(engine::kBaseColor, colourFromHex("#FFFFFF"));
    caseMaterial.properties.setTexture(engine::kBaseMap, &water);
    // The stage's names are the other way round: the "offset" is the tiling.
    const glm::vec2 tiling = stage() ? stage()->watercolorOffset : glm::vec2(1.0f);
    const glm::vec2 offset = stage() ? stage()->watercolorScale : glm::vec2(0.0f);
    // Tiling goes in the first two numbers and offset in the last two. Without a stage that is 1,
    // 1, 0, 0: the whole picture once, not shifted.
    caseMaterial.properties.setVector("_BaseMap_ST", {tiling, offset});
    if (stage()) stage()->ToggleMaterial(caseMaterial);
    engine::logInfo("paint_shuicai: the case is dyed");
  }
  void showModelPlane() override {
    if (stage()) stage()->ShowModelPlane();
  }
  void showCore(bool show) override {
    if (stage()) stage()->ShowCore(show);
  }

  void fillWaterColorList() override {
    std::vector<int> ids;
    // With no catalogue the list of ids stays empty, and fillPicks is still called with it.
    if (drops.WaterColorDic)
      for (const auto& [id, entry] : *drops.WaterColorDic) ids.push_back(id);
    fillPicks(ModePanel::Color, ids, game::EventType::SelectColor);
  }
  void rotateCamToCup() override {
    if (stage()) stage()->RotateCamToShuiCaiPos();
  }
  void createPen() override {
    // The old pen goes first, so calling this again does not leave two pens over the cup.
    removeNow(pen_);
    pen_ = world().Instantiate(kWaterColorPenPath);
    if (pen_) pen_->transform().setPosition(cupTop());
  }
  void penColour(int id) override {
    const game::PaintColorRef* entry =
        drops.WaterColorDic ? drops.WaterColorDic->find(id) : nullptr;
    auto* pen = pen_ ? pen_->GetComponent<WaterColorPen>() : nullptr;
    // Both the map entry and the pointer it holds are tested; an unknown id leaves the pen's
    // colour unchanged.
    if (!entry || !*entry || !pen) return;
    pen->show(**entry);
  }
  void swapPenForStick() override {
    if (!pen_) return;
    const glm::vec3 at = pen_->transform().position();
    // The pen is hidden, not removed; destroyPenAndStick or the next createPen takes it away. Its
    // position is read beforehand because the stick takes over x and z from it.
    pen_->SetActive(false);
    removeNow(stick_);
    stick_ = world().Instantiate(kStirStickPath);
    if (!stick_) return;
    // Only the height is fixed: over a cup at kCupPosition the pen is put at 1.485 and the stick
    // at 1.678, which is 0.193 higher.
    stick_->transform().setPosition({at.x, kStickY, at.z});
    auto* hand = stick_->GetComponent<game::JiaoShuiComponent>();
    if (!hand || !hand->tool()) return;
    // The stick stirs about where it now stands, not where its template was made.
    hand->Bind(*hand->tool());
    hand->tool()->isRange = true;
  }
  void destroyPenAndStick() override {
    removeNow(pen_);
    removeNow(stick_);
  }

  void startStirring() override {
    if (!fluid) return;
    // buildCup leaves the simulation disabled, so it is enabled here, and ReInitTexture runs
    // before beginUpdateRt is raised. stopStirring lowers only that flag and leaves the component
    // enabled.
    fluid->setEnabled(true);
    fluid->ReInitTexture();
    fluid->beginUpdateRt = true;
  }
  void stopStirring() override {
    if (fluid) fluid->beginUpdateRt = false;
  }
  bool hasStirred() const override { return fluid && fluid->hasJiaoBan(); }

  // The fallback of 2 here and in ranseTime gives the manager a usable time even when there is no
  // stage.
  float toShuiCaiUpTime() const override { return stage() ? stage()->toShuiCaiUpTime : 2.0f; }
  float ranseTime() const override { return stage() ? stage()->ranseTime : 2.0f; }
  void caseToCupUp() override {
    if (stage()) stage()->CaseToBeiZiUp();
  }
  void dip() override {
    if (stage()) stage()->RanSeAni();
  }
  void cupAway() override {
    // Axis 0 is x, so the cup slides sideways at its own height; the water is its child and goes
    // with it.
    if (cup) engine::transformTweens::moveAxis(cup->transform(), 0, kCupAwayX, 1.0f);
  }
  void wayBack(std::function<void()> done) override {
    whenDone(stage() ? stage()->WatercolorAni() : nullptr, std::move(done));
  }
  void prepareDecoration() override {
    // The model is handed over here, apart from startDecoration, which opens the panel; without a
    // model nothing is handed over.
    if (model()) decoration.giveModel(*model(), stage());
  }
  void startDecoration() override {
    // The shared part of the step runs first, then the sticker panel opens.
    CraftSceneParts::startDecoration();
    decoration.open();
  }
  // The marker's lines stay on the case for the photo: only the pen goes.
  void stopDecoration() override { decoration.close(sceneName); }
  bool hangPendant(int id) override {
    // The shared code does the hanging; a failure is passed on to the caller and not logged as a
    // success.
    if (!CraftSceneParts::hangPendant(id)) return false;
    engine::logInfo("{}: pendant {} hung on the case", sceneName, id);
    return true;
  }
  void click() override { game::playEffect(game::SoundEnum::Click, false); }

  void showPanel(Panel panel, bool show) override { setShown(own_[key(panel)].panel, show); }
  void showConfirm(Panel panel, bool show) override { setShown(own_[key(panel)].ok, show); }

  // The basin's own panels, beside the shared ones: stirring and dyeing.
  struct OwnPanel {
    engine::Ref<engine::GameObject> panel, ok;
  };
  std::array<OwnPanel, 2> own_;
  // Circles the middle of the screen, over the water, on the mode's first play.
  void tutorialCircle() override {
    engine::GameObject* canvas = world().Find("Canvas");
    if (canvas && game::InputTimeoutChecker::HasInstance())
      game::InputTimeoutChecker::Instance()->SetPosition(canvas->transform().position(),
                                                         &canvas->transform(), true);
  }

 private:
  // Gives the slot in own_: Stir is 0 and any other value is 1. buildShuicai fills the slots in
  // the same order, so a further panel needs a change here, in the size of own_ and in the lists
  // there.
  static int key(Panel panel) { return panel == Panel::Stir ? 0 : 1; }
  static void setShown(const engine::Ref<engine::GameObject>& o, bool show) {
    if (o) o->SetActive(show);
  }
  glm::vec3 cupTop() const {
    // Falls back to the cup's planned place when no cup stands, which gives a height of 1.425 +
    // 0.06 = 1.485.
    return (cup ? cup->transform().position() : kCupPosition) + glm::vec3(0.0f, kCupHeight, 0.0f);
  }

  engine::Ref<engine::GameObject> pen_, stick_;
};

// The cup on the table and its water: a square the simulation stirs, hit by the pointer's ray.
void buildCup(engine::World& world, ShuicaiSceneParts& parts) {
  engine::GameObject* cup = world.CreateGameObject("waterColorCup");
  cup->transform().setPosition(kCupPosition);
  if (auto mesh = engine::resources().mesh("Mesh/Tool/DyeCup")) {
    engine::Material glass("lit");
    glass.properties.setColor(engine::kBaseColor, {0.85f, 0.92f, 0.97f, 1.0f});
    engine::GameObject* body = makeChild(world, *cup, "Body");
    // Only width and depth are scaled, so kCupHeight holds for the wider cup too. The scale sits
    // on the body, not on the cup, so the water beside it is not stretched.
    body->transform().setLocalScale(glm::vec3(kCupScale, 1.0f, kCupScale));
    showMesh(*body, mesh, glass);
  } else {
    // A missing mesh costs only the visible body; the cup object and its water are still made, so
    // the steps can run.
    engine::logWarn("paint_shuicai: no cup mesh in the content pack");
  }
  parts.cup = cup;

  engine::GameObject* water = makeChild(world, *cup, "waterColor");
  // Places the water 0.056 above the cup's origin, just under kCupHeight, and the turn below lays
  // the upright square flat.
  water->transform().setLocalPosition({0.0f, kCupHeight - 0.004f, 0.0f});
  water->transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  const engine::Mesh quad = engine::makeQuad(kWaterSize, kWaterSize);
  engine::Material look("unlit");
  look.properties.setTexture(engine::kBaseMap, &parts.water);
  // The slot that WaterView reads starts with the same image, so the drops are visible before the
  // simulation has drawn anything.
  look.properties.setTexture(game::NS_Fluid::kShownTexture, &parts.water);
  showMesh(*water, std::make_shared<engine::Mesh>(quad), look);
  // The collider takes the same square as the renderer, so the pointer's ray hits just where water
  // is seen.
  water->AddComponent<engine::MeshCollider>()->setMesh(quad);
  water->AddComponent<WaterView>();
  auto* fluid = water->AddComponent<game::NS_Fluid>();
  // The same image that the drops get as rt1, so stirring and dripping work on one picture.
  fluid->m_rt = &parts.water;
  fluid->simMat = &parts.simMat;
  fluid->texRes = kWaterTexels;
  fluid->waterColor = water;
  fluid->setEnabled(false);  // the drops show on the water until the stirring begins
  parts.fluid = fluid;
}

void buildShuicai(engine::World& world) {
  buildCraftRoom(world);
  engine::GameObject& canvas = makeCanvasRoot(world, "Canvas", 0)->gameObject();

  engine::GameObject* root = world.CreateGameObject("ShuiCaiPaint_Mgr");
  auto* parts = root->AddComponent<ShuicaiSceneParts>();
  parts->sceneName = "paint_shuicai";
  buildStepBar(world, canvas, *parts, {game::StateModel, game::StateWater, game::StateSticker});
  buildCup(world, *parts);
  game::ShuiCaiCtr& drops = parts->drops;
  drops.rt1 = &parts->water;
  drops.blackTexture = &parts->clearWater;
  drops.base_brushTexture = shownPicture(kRingPicture);
  drops.brushSize = kRingScale;
  if (game::ReadInfo::HasInstance())
    drops.WaterColorDic = &game::ReadInfo::Instance()->WaterColorDic;

  auto* mgr = root->AddComponent<game::ShuiCaiPaint_Mgr>();
  // One object fills both roles, scene and tools; the manager also gets the drops held inside it.
  mgr->scene = parts;
  mgr->tools = parts;
  mgr->shuicaiCtr = &drops;
  parts->manager = mgr;
  addStepPanel(
      world, canvas, *parts, ModePanel::Color, "panel_selectColor", "Watercolours",
      [mgr] { mgr->OK_selectColorPanel(); }, true);
  const std::pair<const char*, const char*> own[] = {{"panel_jiaoban", "Stir the water"},
                                                     {"panel_ranse", "Dyeing"}};
  // In the order of key(): stirring first, dyeing second.
  const std::function<void()> ownOk[] = {[mgr] { mgr->OK_JiaobanPanel(); },
                                         [mgr] { mgr->OK_RansePanel(); }};
  for (size_t i = 0; i < parts->own_.size(); ++i) {
    engine::GameObject* ok = nullptr;
    parts->own_[i].panel = makeStepPanel(world, canvas, own[i].first, own[i].second, ownOk[i], &ok);
    // Each confirm button starts hidden, and showConfirm reveals it later through own_.
    ok->SetActive(false);
    parts->own_[i].ok = ok;
  }
  buildSharedPanels(world, canvas, *parts, *mgr);
  // The decoration takes the real sticker panel in place of the shared plain one.
  parts->removeNow(parts->panels[ModePanel::Sticker]);
  parts->decoration.build(world, canvas, *root, kStickerPanelBottom,
                          [mgr] { mgr->OK_StickerModelPanle(); });
  // Written after buildSharedPanels, so that code looking up the Sticker panel or its button finds
  // the real ones and not the removed panel.
  parts->panels[ModePanel::Sticker] = parts->decoration.panel();
  parts->confirms[ModePanel::Sticker] = parts->decoration.confirm();
}

}  // namespace

void registerShuicaiScene(engine::World& world) {
  world.scenes().replace(game::paint_shuicai, buildShuicai);
}

}  // namespace assets
