/*
 * Builds the scene in which a case gets a coat of glue and then an insert whose compartments hold
 * coloured liquid. One component is both the craft scene's parts and the tool set the manager
 * calls, and it passes those calls on to the stage, the glue bottle, the insert templates and the
 * syringe prop. The builder sets up the room and canvas first, then this component, the step bar,
 * the manager and the panels, because later pieces hold pointers to earlier ones.
 */
#include "assets/scenes/YetiScene.h"

#include "assets/pages/Advertising.h"
#include "assets/scenes/CraftSceneParts.h"
#include "assets/scenes/GlueBottle.h"
#include "assets/scenes/ProgressBar.h"
#include "assets/scenes/StageScene.h"
#include "assets/templates/DyeingTemplates.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/content/ReadInfo.h"
#include "game/content/TemplateIndex.h"
#include "game/core/EventCenter.h"
#include "game/core/SceneNameForIndex.h"
#include "game/core/StateCtr.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/modes/yeti/yeti_paint_Mgr.h"
#include "game/paint/PaintGameLinks.h"
#include "game/shop/Instructions.h"

namespace assets {
namespace {

using game::ModePanel;

constexpr const char* kLabel = "paint_yeti";
constexpr const char* kPhoneFolder = "prefabs/Model/Phone";
constexpr const char* kMetallic = "_Metallic";
const glm::vec3 kSyringeAbove{0.0f, 0.004f, 0.012f};  // from the compartment, towards the camera

class YetiSceneParts : public CraftSceneParts, public game::YetiTools {
 public:
  engine::Material caseMaterial{"lit"};
  // Empty until buildYeti has made the glue panel, which the bar is a child of.
  engine::Ref<engine::RectTransform> glueProgress;

  void awake() override {
    CraftSceneParts::awake();
    glue_.readBottles(world());
    // The order of this list numbers the designs: glassCount() is its size and createGlass(k)
    // instantiates entry k.
    designs_ = game::templatePathsUnder(world(), kGlassFolder);
    if (modelCount() == 0 && game::currentModelKind() == game::ModelKind::Handle) {
      // Handles are not offered here; an order that still brings one gets the phone cases.
      engine::logWarn("paint_yeti: no handle models in this mode; the phone cases are offered");
      readModels(kPhoneFolder);
    }
  }

  // Sets the same colour and metallic value on each call, so repeating it is harmless; without a
  // stage the material is prepared but not shown.
  void applyCaseMaterial() override {
    caseMaterial.properties.setColor(engine::kBaseColor, colourFromHex("#C3C2C2"));
    caseMaterial.properties.setFloat(kMetallic, 0.5f);
    if (stage()) stage()->ToggleMaterial(caseMaterial);
  }
  void showGlueLayer(bool show) override {
    if (stage()) stage()->ShowGlue(show);
  }
  // Ends the glue step in one go: layer off, sound off, and the core shown again unless the model
  // is a handle.
  void hideGlue() override {
    showGlueLayer(false);
    glue_.soundOff();
    if (stage() && game::currentModelKind() != game::ModelKind::Handle) stage()->ShowCore(true);
  }
  void showModelPlane() override {
    if (stage()) stage()->ShowModelPlane();
  }

  int glueBottleCount() const override { return glue_.count(); }
  void createGlueBottle(int id) override {
    // A new coat for the level; a bottle changed during the step keeps the coat so far.
    const bool first = !glue_.made();
    glue_.make(world(), id);
    // Swapping bottle 1 for bottle 2 during the step finds one already made and skips init(),
    // which is what keeps the painted coat.
    if (first) glue_.init();
  }
  void showGlueBottle() override { glue_.show(); }
  void destroyGlueBottle() override { glue_.destroy(); }
  void setGlueCanDraw(bool on) override { glue_.setCanDraw(on); }
  float gluePercent() const override { return glue_.percent(); }
  void fillAllGlue() override { glue_.fillAll(); }
  void setGlueProgress(float fraction) override { setProgressBar(glueProgress.get(), fraction); }

  int glassCount() const override { return static_cast<int>(designs_.size()); }
  int randomDesign(int count) override { return engine::random().range(0, count); }
  // Gives null when there is no model, when k is outside the list (with 3 designs, k may be 0 to
  // 2) or when the template carries no usable insert, so callers must check the result.
  game::glass* createGlass(int k, glm::vec3 localPosition) override {
    if (!model() || k < 0 || k >= glassCount()) return nullptr;
    engine::GameObject* o = world().Instantiate(designs_[k]);
    auto* insert = o ? o->GetComponent<LiquidInsert>() : nullptr;
    if (!insert || !insert->insert) return nullptr;
    // Parented before the pose is set, so that localPosition and the zero turn are read in the
    // model's space.
    o->transform().SetParent(&model()->transform(), false);
    o->transform().setLocalPosition(localPosition);
    o->transform().setLocalEulerAngles(glm::vec3(0.0f));
    game::glass& g = *insert->insert;
    // The list is rebuilt from the boxes, so positions that came with the template cannot mix with
    // the new ones.
    g.liquidsPos.clear();
    const game::Rgba first = firstLiquid();
    for (size_t i = 0; i < insert->boxes.size(); ++i) {
      // These are world positions, so they are right only once the insert has its parent and pose.
      // The offset is added along world axes: a box at (0.01, 0.02, 0) puts the syringe at (0.01,
      // 0.024, 0.012).
      g.liquidsPos.push_back(insert->boxes[i]->transform().position() + kSyringeAbove);
      // The loop counts boxes but also indexes compartments, so the two lists must run in step.
      insert->compartments[i]->Start(first);
    }
    engine::logInfo("paint_yeti: insert {} with {} compartments", k + 1, g.liquids.size());
    return &g;
  }
  void fillSyringeList() override {
    // Without ReadInfo the list stays empty and the panel is filled with no colours.
    std::vector<int> ids;
    if (game::ReadInfo::HasInstance())
      for (const auto& [id, entry] : game::ReadInfo::Instance()->SyringeColorDic) ids.push_back(id);
    fillPicks(ModePanel::Color, ids, game::EventType::SelectColor);
  }
  // One syringe prop serves the whole scene: the first call instantiates it and later calls move
  // and recolour the same object.
  game::SyringeAni* placeSyringe(glm::vec3 position, const game::Rgba& colour) override {
    if (!syringe_) syringe_ = world().Instantiate(kSyringePath);
    if (!syringe_) return nullptr;
    syringe_->transform().setPosition(position);
    auto* prop = syringe_->GetComponent<SyringeProp>();
    if (!prop || !prop->ani) return nullptr;
    prop->ani->SetColor(colour);
    return prop->ani.get();
  }
  void hideSyringe() override {
    if (syringe_) syringe_->SetActive(false);
  }
  // Under the step bar's canvas; the first press takes it away.
  void clickHint() override {
    engine::Transform* canvas = bar ? bar->transform().parent() : nullptr;
    if (canvas && game::Instructions::HasInstance())
      game::Instructions::Instance()->CreateInstructionClick({}, canvas);
  }
  void click() override { game::playEffect(game::SoundEnum::Click, false); }
  // Touch wins over the mouse, and only the first finger counts. A finger is held in each phase
  // except Ended, and released only in the frame that reports Ended, so the two flags are never
  // both true for touch.
  void pointer(bool& held, bool& released, bool& overUI) const override {
    engine::Input& input = world().input();
    if (input.touchCount() > 0) {
      const engine::TouchPhase phase = input.GetTouch(0).phase;
      held = phase != engine::TouchPhase::Ended;
      released = phase == engine::TouchPhase::Ended;
    } else {
      held = input.GetMouseButton(0);
      released = input.GetMouseButtonUp(0);
    }
    // The interface is tested only while something is pressed or just let go; an idle pointer
    // reports false.
    overUI = (held || released) && game::pointerOverInterface(world(), {});
  }

 private:
  // Falls back to Rgba(1.0f) when there is no ReadInfo, no colour entry, or an empty first entry,
  // so an insert can be built without the table.
  static game::Rgba firstLiquid() {
    if (!game::ReadInfo::HasInstance()) return game::Rgba(1.0f);
    const auto& dic = game::ReadInfo::Instance()->SyringeColorDic;
    return dic.empty() || !dic.front().second ? game::Rgba(1.0f) : dic.front().second->OriginColor;
  }

  std::vector<std::string> designs_;
  engine::Ref<engine::GameObject> syringe_;
  GlueBottle glue_{kLabel};
};

void buildYeti(engine::World& world) {
  buildCraftRoom(world);
  engine::GameObject& canvas = makeCanvasRoot(world, "Canvas", 0)->gameObject();

  engine::GameObject* root = world.CreateGameObject("yeti_paint_Mgr");
  auto* parts = root->AddComponent<YetiSceneParts>();
  parts->sceneName = kLabel;
  parts->playCountTrims = false;
  buildStepBar(world, canvas, *parts, {game::StateModel, game::StateGlue, game::StateSyringe});
  auto* mgr = root->AddComponent<game::yeti_paint_Mgr>();
  // The manager sees the same component through two interfaces, so both pointers must stay valid
  // for as long as it runs.
  mgr->scene = parts;
  mgr->tools = parts;
  mgr->list_fillPercent = {40.0f};
  // One value per design; the vector's length has to follow kGlassDesigns.
  mgr->glassX = std::vector<float>(kGlassDesigns, 0.004f);
  // The manager gets the table's address, not a copy, so ReadInfo has to outlive it.
  if (game::ReadInfo::HasInstance())
    mgr->SyringeColorDic = &game::ReadInfo::Instance()->SyringeColorDic;
  parts->manager = mgr;
  // The button's callback keeps the raw manager pointer, so the panel must not be pressed after
  // the manager is gone.
  engine::GameObject* gluePanel = addStepPanel(
      world, canvas, *parts, ModePanel::Glue, "panel_jiaoshui", "Glue",
      [mgr] { mgr->OK_JiaoShuiPanel(); }, true);
  parts->glueProgress = addProgressBar(world, *gluePanel);
  addStepPanel(
      world, canvas, *parts, ModePanel::Color, "panel_selectColor", "Liquids",
      [mgr] { mgr->OK_PaintPanel(); }, true);
  buildSharedPanels(world, canvas, *parts, *mgr);
  addAdvertising(world, canvas);
}

}  // namespace

void registerYetiScene(engine::World& world) {
  world.scenes().replace(game::paint_yeti, buildYeti);
}

}  // namespace assets
