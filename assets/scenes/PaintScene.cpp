/*
 * Builds the spray design workshop and gives its step manager the lists, tools and panels it works
 * with. Registration stores two list item templates and the scene builder. The builder puts the
 * parts component, the marker painter and the manager on one root object, links parts and manager
 * to each other, and then creates the panels. A confirm button calls the manager, the manager
 * calls back through its scene and tools pointers, and the parts pass the work on to the glue
 * bottle, spray can, dryer or staged model. Drying progress is not reported by a tool but counted
 * from the shared paint targets.
 */
#include "assets/scenes/PaintScene.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assets/pages/Advertising.h"
#include "assets/pages/PageParts.h"
#include "assets/scenes/CraftSceneParts.h"
#include "assets/scenes/GlueBottle.h"
#include "assets/scenes/ProgressBar.h"
#include "assets/scenes/QingxiScene.h"
#include "assets/scenes/SprayCan.h"
#include "assets/scenes/StageScene.h"
#include "assets/scenes/StickerPanel.h"
#include "assets/templates/PaintTargets.h"
#include "assets/templates/ToolTemplates.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/World.h"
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
#include "game/core/SceneNameForIndex.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/modes/ChuangYiMgr.h"
#include "game/modes/qingxi/CleanGameManager.h"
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

constexpr const char* kBrushProperty = "Vector1_7949c0bd3d2d464c9ec6581146e56382";
constexpr const char* kMetallic = "_metallic";
// The lists name their item prefab by these paths, so registerPaintScene has to store the
// templates under the same two.
constexpr const char* kListItemTemplate = "prefabs/UI/Select/SelectItem";
constexpr const char* kPendantItemTemplate = "prefabs/UI/Select/PendantItem";
constexpr float kGlueTarget = 40.0f;  // percent of the case glued before the step is done
// Over a handle's face: the dryer's mouth.
constexpr float kMouthOverHandle = 0.024f;
// Stickers on a handle: just over its face, grown to look on it as they do on a case.
constexpr float kStickerOverHandle = 0.002f, kHandleStickerGrow = 8.0f;
constexpr float kPanelHeight = 460.0f, kPanelBottom = 220.0f;
// The item side is also the height of the scrolling row in addList, so tile and row change
// together.
constexpr float kItemSide = 150.0f, kItemGap = 14.0f;
// A stride of 4 both ways reads one texel in 16. Together with the ten frame interval this keeps
// the count cheap, at the price of a bar that moves in small jumps.
constexpr int kDrySample = 4, kDryEvery = 10;  // texel stride and frames between drying counts
constexpr float kLabelSize = 52.0f;            // the confirm buttons' labels, whatever their height
// Order of the icons on the step bar. The pendant and handle core panels exist as well but have no
// entry here.
const std::vector<game::StateEnum> kSteps = {game::StateModel, game::StateGlue, game::StateSpray,
                                             game::StateDryer, game::StateSticker};
const glm::vec4 kPanelColour{1.0f, 1.0f, 1.0f, 0.85f};
const glm::vec4 kButtonColour{0.95f, 0.55f, 0.35f, 1.0f};
const glm::vec4 kInk{0.35f, 0.25f, 0.30f, 1.0f};

// The scene's side of the spray design manager on the shared craft scene parts: selection lists
// instead of pick rows, and the tools with their painters. A tool whose template or painter is
// not in the content is logged and its step can still be confirmed, so no level is stuck on it.
class PaintSceneParts : public CraftSceneParts, public game::SprayDesignTools {
 public:
  // Filled by buildPanels for the panels that hold a list. The fill methods test the entry for
  // null, so a panel without a list is passed over.
  std::map<ModePanel, engine::Ref<game::SelectComponent>> lists;
  std::map<ModePanel, engine::Ref<engine::RectTransform>> progress;  // glue and drying bars
  engine::Ref<engine::Button> undo;  // the colour panel's third child
  engine::Ref<game::Sticker_Model_Marker_Mgr> stickers;
  // Points at a painter on this component's own object. It is set just after the component is
  // added, and buildStickerPanel needs it, so it must be in place before the panels are built.
  game::Draw_Alpha* marker = nullptr;
  // The one material for the case. Metallic and brush values are written here first and then put
  // on the stage, so they outlast a change of model.
  engine::Material caseMaterial;

  PaintSceneParts() { sceneName = "paint"; }

  // The developer's model kind is set before the base class wakes, so nothing done there works
  // with the old kind. The setting is clamped to the three kinds fillModelList knows: 5 becomes 2
  // and -1 becomes 0.
  void awake() override {
    engine::Settings& settings = engine::settings();
    // A developer run may serve another model kind than the order's.
    if (settings.getBool("dev", false) && settings.has("dev.paint.kind"))
      game::GameController::Instance()->ModeIndex =
          std::clamp(static_cast<int>(settings.getInt("dev.paint.kind", 0)), 0, 2);
    CraftSceneParts::awake();
    glue_.readBottles(world());
    dryers_ = game::templatePathsUnder(world(), kDryerFolder);
    if (dryers_.empty()) engine::logWarn("paint: no dryers under {}", kDryerFolder);
    caseMaterial = spray_.caseMaterial();
    // The targets live for the process: a new case must not show the last level's marker lines.
    paintTargets().marks.fill({0, 0, 0, 0});
  }

  // Only the drying mode needs work on each frame; setSprayMode decides whether this does
  // anything.
  void update() override {
    if (sprayMode_ == SprayMode::drying) showDrying();
  }

  // Lists.
  void fillModelList(game::EventType reportOn) override {
    if (!game::ModelReadInfo::HasInstance()) {
      engine::logWarn("paint: no model catalogue; the model list stays empty");
      return;
    }
    const game::ModelReadInfo& info = *game::ModelReadInfo::Instance();
    // Indexed by the number of the model kind, so the order is fixed: 0 takes the phones, 1 the
    // flat models and 2 the handles. A new kind needs an entry here and a wider clamp in awake.
    const game::GameModelMap* byKind[] = {&info.PhoneModelDictionary, &info.FlatModelDictionary,
                                          &info.HandleModelDictionary};
    if (auto* list = lists[ModePanel::Model].get())
      list->SelectListStart(*byKind[static_cast<int>(game::currentModelKind())], reportOn);
  }
  // Shows the cores that belong to the chosen handle and falls back to those of handle 0. If that
  // group is missing too, the list is left as it is. The list still receives the chosen handle's
  // own number, even when the cores shown are those of handle 0.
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
      list->SelectListStartHandleCore(model, *cores, game::EventType::SelectHandleCore);
  }
  void fillPendantList(const game::PaintColorMap& dic, game::EventType event) override {
    if (auto* list = lists[ModePanel::Pendant].get()) list->SelectListPropsStart(dic, event);
  }

  // Decoration.
  void startDecoration() override {
    // The sticker manager gets the case and, for a handle, the face point and sticker growth
    // before it enters sticker mode. In the other order its start could still see the values of
    // the model before.
    CraftSceneParts::startDecoration();
    game::Sticker_Model_Marker_Mgr* mgr = stickers.get();
    if (!mgr) return;
    mgr->phoneCase = model();
    if (const std::optional<float> top = handleTop()) {
      const glm::vec3 centre =
          stage()->mesh->transform().TransformPoint(stage()->mesh->mesh->bounds().center());
      // The point is the mesh centre in world space with its height replaced, then turned into the
      // model's local space. With the centre at (1, 2, 3) and the top face at 2.5, the world point
      // is (1, 2.502, 3).
      mgr->handleFace = model()->transform().InverseTransformPoint(
          {centre.x, *top + kStickerOverHandle, centre.z});
      mgr->handleStickerGrow = kHandleStickerGrow;
    }
    mgr->ToStickerlMode(true);
    if (auto* tabs = mgr->GetComponent<game::ToggleSticker>()) tabs->Select(0);
  }
  // Ends sticker editing and marker drawing separately, so either one may be missing. The stickers
  // themselves stay on the case; only the editing canvas of the current one is closed.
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
  }

  // Model and camera.
  void applyCaseMaterial() override {
    // Does nothing before a case is staged. The values stay in caseMaterial, so a later call still
    // brings them to the model.
    if (stage()) stage()->ToggleMaterial(caseMaterial);
  }
  void showGlueLayer(bool show) override {
    if (stage()) stage()->ShowGlue(show);
  }
  void showModelPlane() override {
    if (stage()) stage()->ShowModelPlane();
  }
  void showCore(bool show) override {
    if (stage()) stage()->ShowCore(show);
  }
  void orthographicTopView(bool on) override {
    if (!stage()) return;
    if (on)
      stage()->SetCamStart();
    else
      stage()->OffCamStart();
  }
  void setBrushProperty(float value) override {
    caseMaterial.properties.setFloat(kBrushProperty, value);
    applyCaseMaterial();
  }

  // Glue bottle: its painter measures the coat against the target.
  int glueBottleCount() const override { return glue_.count(); }
  bool hasGlueBottle() const override { return glue_.made(); }
  // With shown false the bottle is made but not brought out; that is left to a later
  // showGlueBottle.
  void createGlueBottle(int id, bool shown) override {
    glue_.make(world(), id);
    if (shown) showGlueBottle();
  }
  void glueInit() override { glue_.init(); }
  // Passes the height of a handle's upper face, or an empty value for the other model kinds.
  void showGlueBottle() override { glue_.show(handleTop()); }
  void destroyGlueBottle() override { glue_.destroy(); }
  bool glueCanDraw() const override { return glue_.canDraw(); }
  void setGlueCanDraw(bool on) override { glue_.setCanDraw(on); }
  float gluePercent() const override { return glue_.percent(); }
  void startGlueCircle() override { glue_.startCircle(stage() ? stage()->mesh.get() : nullptr); }
  void fillAllGlue() override { glue_.fillAll(); }
  // Gives the case its metallic value for the time after gluing, hides the layer and stops the
  // sound. The bottle is not removed here; destroyGlueBottle does that.
  void hideGlue() override {
    caseMaterial.properties.setFloat(kMetallic, 0.5f);
    applyCaseMaterial();
    showGlueLayer(false);
    glue_.soundOff();
  }
  void setGlueProgress(float fraction) override { setProgress(ModePanel::Glue, fraction); }

  // Spray can.
  void fillColorList() override {
    // The can comes first because the colour list is read from its painter.
    spray_.make(world());
    if (auto* list = lists[ModePanel::Color].get())
      list->SelectListPropsStart(spray_.painter().SprayPaintColorDic, game::EventType::SelectColor);
  }
  void showSprayCan() override {
    if (engine::GameObject* can = spray_.can()) can->SetActive(true);
  }
  // Meant to be called once for a scene: every call adds another listener to the button. The
  // listener is bound to this component's life, since it uses the component's painter.
  void bindUndo() override {
    if (engine::Button* button = undo.get())
      button->onClick.addListener([this] { spray_.painter().UndoDraw(); }, life());
  }
  // The mode is kept here as well as in the can because update() needs it to know when to refresh
  // the drying bar.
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
  // Not part of the tools interface; the slider built in addBrushSlider calls it directly.
  void setBrushSize(float v) { spray_.painter().OnBrushSizeSlider(v); }

  // Dryer: its painter stamps the drying layer; the bar shows how much of the paint is dry.
  int dryerCount() const override { return static_cast<int>(dryers_.size()); }
  // The old dryer goes before the id is checked, so an id past the end leaves the scene with no
  // dryer. With three templates the ids run from 0 to 2.
  void createDryer(int id) override {
    removeNow(dryer_);
    if (id >= dryerCount()) return;
    dryer_ = world().Instantiate(dryers_[id]);
    if (!dryer_) return;
    auto* blower = dryer_->GetComponent<game::ChuiFengJiComponent>();
    game::ChuiFengJi* tool = blower ? blower->dryer() : nullptr;
    // Only a handle needs this. The tool is lifted to 0.024 above the upper face, so a face at 0.5
    // puts it at 0.524, and the object is moved to the same point. The hand tool is started last
    // so that it begins from the new height.
    if (const std::optional<float> top = handleTop(); tool && top) {
      tool->position.y = *top + kMouthOverHandle;
      dryer_->transform().setPosition(tool->position);
      game::startHandTool(*tool, *dryer_);
    }
  }
  // The share is counted afresh for the log, because the bar can be up to nine frames behind.
  void hideDryer() override {
    if (dryer_) dryer_->SetActive(false);
    engine::logInfo("paint: {:.0f}% of the paint dried", 100.0f * dryFraction());
  }

 private:
  // The height of a staged handle's upper face: shown five times up, it stands higher than the
  // cases the tools are made for. Nothing for the other kinds.
  std::optional<float> handleTop() const { return assets::handleTop(stage()); }
  void setProgress(ModePanel panel, float fraction) {
    setProgressBar(progress[panel].get(), fraction);
  }
  // Of the sprayed texels, the share the dryer has gone over (sampled on a coarse grid).
  float dryFraction() const {
    // The painter's mask and the drying layer are both read at the paint layer's coordinates, so
    // they must be at least as large as that layer.
    const PaintTargets& t = paintTargets();
    int painted = 0, dry = 0;
    for (int y = 0; y < t.paint.height(); y += kDrySample)
      for (int x = 0; x < t.paint.width(); x += kDrySample) {
        // Any one of three signs makes a texel count as sprayed: the painter's mask, some alpha in
        // the drying layer or some alpha in the paint layer. Only a texel with none of them is
        // left out of the total.
        if (!spray_.painter().isPainted.at(x, y) && t.drying.get(x, y).a == 0 &&
            t.paint.get(x, y).a == 0)
          continue;
        ++painted;
        // Dry means a drying alpha of 128 or more; a fainter pass counts as painted but still wet.
        // With 200 painted samples, 50 of them dry, the result is 0.25.
        dry += t.drying.get(x, y).a > 127;
      }
    // Before anything is sprayed the total is zero; the test avoids dividing by it and reports
    // nothing dry.
    return painted ? static_cast<float>(dry) / painted : 0.0f;
  }
  void showDrying() {
    // The counter is raised before the test, so the first refresh comes on the tenth drying frame.
    // It is not reset between drying phases.
    if (++dryFrame_ % kDryEvery == 0) setProgress(ModePanel::Dryer, dryFraction());
  }
  // What the decorating left on the case, for whoever scripts the scene.
  static void logStickers(const game::Sticker_Model_Marker_Mgr& mgr) {
    // The braces copy both lists, so the loop runs over copies. Stickers already marked for
    // destruction can still be reached through their references and are skipped, so that only the
    // ones that stay are logged.
    for (const auto& list : {mgr.stickerList, mgr.sticker3DList})
      for (const engine::Ref<engine::GameObject>& o : list)
        if (engine::GameObject* sticker = o.get(); sticker && !sticker->pendingDestroy())
          engine::logInfo("paint: sticker {} on the case", sticker->name());
  }

  // Found once in awake; a path's position in this list is the dryer's id.
  std::vector<std::string> dryers_;
  // The single dryer in the scene, replaced by createDryer. hideDryer only switches it off.
  engine::Ref<engine::GameObject> dryer_;
  GlueBottle glue_{"paint"};
  SprayCan spray_;
  SprayMode sprayMode_ = SprayMode::stop;
  int dryFrame_ = 0;
};

// One item of the in-craft lists: its picture on a white tile, the lock and video badges of a
// locked item, the frame of the chosen one and the "new" badge.
engine::GameObject* buildListItem(engine::World& world) {
  // The button is on the tile itself, so the whole tile takes the press. SelectItemUi gets a
  // pointer to each part it has to fill or switch, and a part added here stays out of its reach
  // until it is handed over as well.
  engine::GameObject* o = world.CreateGameObject("SelectItem");
  auto* tile = o->AddComponent<engine::UiImage>();
  tile->color = glm::vec4(1.0f);
  o->GetComponent<engine::RectTransform>()->sizeDelta = glm::vec2(kItemSide);
  auto* item = o->AddComponent<game::SelectItemUi>();
  item->selectItemButton = o->AddComponent<engine::Button>();
  // The picture is 138 units wide on a tile of 150, which leaves 6 on each side for the frame to
  // show.
  const Place whole{{0.5f, 0.5f}, glm::vec2(kItemSide - 12.0f), {}};
  engine::GameObject& frame =
      makeImage(world, "Frame", *o, {{0.5f, 0.5f}, glm::vec2(kItemSide), {}}, "", kButtonColour)
          ->gameObject();
  item->selectItemFram = frame.GetComponent<engine::UiImage>();
  frame.SetActive(false);
  item->selectItemImage = makeImage(world, "Picture", *o, whole, "", glm::vec4(1.0f));
  item->selectItemImage->preserveAspect = true;
  // The lock and video badges are left active in the template, unlike the frame and the "new"
  // badge. Whatever fills an item has to hide them when the item is open.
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
  // Has to be the first thing added to the panel, since the child positions are counted from it.
  makeText(world, "Title", panel, {{0.5f, 1.0f}, {1000.0f, 90.0f}, {0.0f, -20.0f}}, title, 56.0f,
           kInk);
  // Built hidden, so that the panels do not lie over each other when the scene opens.
  panel.SetActive(false);
  return &panel;
}

// Nests three things: a masked viewport, a content row inside it that the scroll view moves
// sideways, and the selection list on that row. The pendant flag changes only which item template
// the list uses.
game::SelectComponent* addList(engine::World& world, engine::GameObject& panel, bool pendants) {
  engine::RectTransform* view =
      makeElement(world, "Picks", panel, {{0.5f, 0.5f}, {1000.0f, kItemSide}, {0.0f, 30.0f}});
  view->gameObject().AddComponent<engine::RectMask>();
  auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
  scroll->vertical = false;
  // The row starts with no width. Its anchor and pivot are both at the left edge, so it grows to
  // the right as items are added.
  engine::RectTransform* content = makeElement(world, "Content", view->gameObject(),
                                               {{0.0f, 0.5f}, {0.0f, kItemSide}, {0.0f, 0.0f}});
  content->pivot = {0.0f, 0.5f};
  scroll->content = content;
  auto* row = content->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = kItemGap;
  // Lets the row take the width of its items, which the scroll view needs to know how far it can
  // move. Ten items take 10 x 150 + 9 x 14 = 1626 units in a view of 1000.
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
  // Set silently and before the listener is added, so building the panel neither changes the brush
  // nor sends an event.
  slider->setValueWithoutNotify(0.0f);
  // Holds a reference that can be tested instead of a plain pointer, because the listener lives as
  // long as the slider and not as long as the parts. The painter gets the new size before the
  // event goes out.
  slider->onValueChanged.addListener(
      [p = engine::Ref<PaintSceneParts>(&parts)](float v) {
        if (p) p->setBrushSize(v);
        game::EventCenter::Broadcast(game::EventType::BrushSizeSlider, v);
      },
      slider->life());
}

// Builds six panels from a table, then the sticker panel, the pendant manager and the cleaning
// step. The confirm actions keep a reference to the manager, so it must live as long as the
// buttons do.
void buildPanels(engine::World& world, engine::GameObject& canvas, PaintSceneParts& parts,
                 game::ChuangYiMgr& mgr) {
  enum class Body { List, Pendants, Progress, Colours };
  struct PanelPlan {
    ModePanel panel;
    const char* name;
    const char* title;
    // Progress gives the panel a bar, and the other values give it a list. Pendants changes the
    // list's item template, and Colours adds the undo button and brush slider.
    Body body;
    std::function<void()> ok;
    bool okHidden;  // shown by the manager when the step allows it
  };
  // Four of the six confirm buttons start hidden. The handle core's button ends the level directly
  // through GameOver.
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
    // The body is added right after the title so that it becomes child 1. On the colour panel the
    // undo button then becomes child 2, ahead of the slider.
    if (s.body == Body::Progress)
      parts.progress[s.panel] = addProgressBar(world, *panel);
    else
      parts.lists[s.panel] = addList(world, *panel, s.body == Body::Pendants);
    if (s.body == Body::Colours) {
      parts.undo = makePictureButton(world, "Undo", *panel, {{0.0f, 0.0f}, {100, 100}, {60, 35}},
                                     "Texture/UI/Icon/Undo", glm::vec4(1.0f), "");
      addBrushSlider(world, *panel, parts);
    }
    // The confirm button is created inside this call, after everything else on the panel, which
    // keeps it the last child.
    parts.registerPanel(s.panel, *panel,
                        *makeButton(world, "Button_ok", *panel, okPlace, "OK", s.ok, kLabelSize),
                        s.okHidden);
  }

  engine::GameObject* stickerPanel = buildStickerPanel(world, canvas, parts.marker, kPanelBottom);
  const Place stickerOk{{0.5f, 1.0f}, {150.0f, 90.0f}, {290, -20}};
  parts.registerPanel(ModePanel::Sticker, *stickerPanel,
                      *makeButton(
                          world, "Button_ok", *stickerPanel, stickerOk, "OK",
                          [&mgr] { mgr.OK_StickerModelPanle(); }, kLabelSize),
                      false);
  // startDecoration and stopDecoration work through this reference; without it they skip the
  // sticker part.
  parts.stickers = stickerPanel->GetComponent<game::Sticker_Model_Marker_Mgr>();
  addPendantManager(parts);
  parts.cleaning = addCleaningStep(world, canvas, parts, mgr);
}

void buildPaint(engine::World& world) {
  buildCraftRoom(world);
  engine::GameObject& canvas = makeCanvasRoot(world, "Canvas", 0)->gameObject();

  engine::GameObject* root = world.CreateGameObject("ChuangYiMgr");
  auto* parts = root->AddComponent<PaintSceneParts>();
  // The marker painter lives on the manager's object, as the sticker manager expects it.
  parts->marker = addMarker(*root);
  buildStepBar(world, canvas, *parts, kSteps);
  auto* mgr = root->AddComponent<game::ChuangYiMgr>();
  // One component serves as both the scene and the tools. These pointers are set before any panel
  // exists, so no button can reach a manager without them.
  mgr->scene = parts;
  mgr->tools = parts;
  mgr->list_fillPercent = {kGlueTarget};
  parts->manager = mgr;
  buildPanels(world, canvas, *parts, *mgr);
  addAdvertising(world, canvas);
}

}  // namespace

void registerPaintScene(engine::World& world) {
  // Stored when the scene is registered, not when it is built, so the paths are known before any
  // list asks for an item.
  game::addTemplate(world, kListItemTemplate, buildListItem);
  // A pendant item looks the same as an ordinary one; only the flag tells SelectItemUi to treat it
  // differently.
  game::addTemplate(world, kPendantItemTemplate, [](engine::World& w) {
    engine::GameObject* item = buildListItem(w);
    item->GetComponent<game::SelectItemUi>()->isPendant = true;
    return item;
  });
  world.scenes().replace(game::paint, buildPaint);
}

}  // namespace assets
