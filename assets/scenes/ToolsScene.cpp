/*
 * A developer scene in which one sprayed model can be worked on with glue, dryer, stickers and
 * marker in any order. `buildTools` makes the room, the tool bar and the sticker panel;
 * `ToolsShow` stages the model and ignores the tool bar until the intro animation has completed.
 * After that each click goes through `Use`, which puts the old tool away before taking the new
 * one. The glue is finished from `update`, which watches the covered share. The paint layers are
 * the shared paint targets, so they are cleared and sprayed afresh at the start.
 */
#include "assets/scenes/ToolsScene.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "assets/pages/PageParts.h"
#include "assets/scenes/StageScene.h"
#include "assets/scenes/StickerPanel.h"
#include "assets/templates/PaintTargets.h"
#include "assets/templates/ToolTemplates.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/content/TemplateIndex.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/paint/Brush.h"
#include "game/paint/DecalCtr.h"
#include "game/paint/Draw_Alpha.h"
#include "game/paint/GluePaint.h"
#include "game/paint/PaintSurface.h"
#include "game/paint/Sticker_Model_Marker_Mgr.h"
#include "game/paint/ToggleSticker.h"

namespace assets {
namespace {

constexpr int kToolsIndex = 91;       // past the game's scenes; reached only by name
constexpr float kCameraView = 75.0f;  // wide enough for the case between the title and the panels
constexpr float kGlueTarget = 50.0f;  // percent of the case glued when the glue step is done
constexpr glm::vec4 kInk{0.45f, 0.25f, 0.40f, 1.0f};
constexpr glm::vec4 kPanel{1.0f, 0.97f, 0.95f, 0.92f};
constexpr float kToolBarHeight = 250.0f;

// Sticker and Marker are two ways into the same panel, which is why `Use` and `putAway` treat them
// alike.
enum class Tool { Glue, Dryer, Sticker, Marker };

struct ToolButton {
  Tool tool;
  const char* name;
  const char* picture;
};
// The order here is the order on the bar from left to right.
constexpr std::array<ToolButton, 4> kToolBar = {{
    {Tool::Glue, "Glue", "Texture/Fashion/Glue/Glue1"},
    {Tool::Dryer, "Dryer", "Texture/Fashion/Dryer/Dryer1"},
    {Tool::Sticker, "Sticker", "Texture/Sticker/Sticker1"},
    {Tool::Marker, "Marker", "Texture/UI/MarkColorUI/MarkColor1"},
}};

// The case comes sprayed, as it leaves the spray step: pink and lilac dots over the blank case.
void sprayTheCase(PaintTargets& t) {
  const auto clear = engine::resources().texture("Texture/Case/Clear");
  const auto spray = engine::resources().texture("Texture/Brush/Spray");
  if (!clear || !spray) {
    engine::logWarn("tools: no clear picture or spray brush; the case stays blank");
    return;
  }
  // Both layers outlive the scene, so whatever an earlier scene left in them is wiped before the
  // dots go on.
  game::copyOver(*clear, t.paint);
  game::copyOver(*clear, t.drying);
  game::Brush brush(spray.get());
  // A grid of four by four, 128 pixels apart from 64: k = 6 is column 2, row 1, so (320, 192).
  // Rows have an even length, so the colour goes by column: lilac in 0 and 2, pink in 1 and 3.
  for (int k = 0; k < 16; ++k)
    brush.stamp(t.paint, 64 + (k % 4) * 128, 64 + (k / 4) * 128, 1.4f,
                k % 2 ? game::Rgba(0.95f, 0.55f, 0.7f, 1) : game::Rgba(0.7f, 0.6f, 0.95f, 1));
}

engine::Material sprayedCase() {
  engine::Material m("case");
  if (auto blank = engine::resources().texture("Texture/Case/Blank"))
    m.properties.setTexture(engine::kBaseMap, const_cast<engine::Image*>(blank.get()));
  // The targets are given by address, so strokes made later land in the very images this material
  // shows.
  m.properties.setTexture(engine::kPaintSurface, &paintTargets().paint);
  m.properties.setTexture(engine::kDryingLayer, &paintTargets().drying);
  return m;
}

// Stages the model, then hands the player the tool picked on the tool bar, as a mode manager
// does between its steps.
class ToolsShow : public engine::Component {
 public:
  engine::Ref<engine::GameObject> stickerPanel;
  engine::Ref<game::ToggleSticker> tabs;
  engine::Ref<engine::Text> status;
  // Owned by the marker component on this same object, not by this class.
  game::Draw_Alpha* marker = nullptr;

  void start() override {
    sprayTheCase(paintTargets());
    // Without a model `working` is never scheduled and `ready_` stays false, so the tool bar does
    // nothing.
    if (!(stage_ = stageDevModel(world(), "dev.tools"))) return;
    stage_->StartAni()->onComplete([this] { working(); });
    stage_->CamStartAni();
    say("Staging the case");
  }

  // Follows the glue while the bottle may draw. At 50 percent or more it stops the drawing, fills
  // in the rest, silences the bottle and shows the stars. Clearing `canDraw` makes this happen
  // once, as the next frame returns at the top.
  void update() override {
    game::GluePaint* glue = gluePainter();
    if (!glue || !glue->canDraw) return;
    say(fmt::format("Glue {:.0f}%", glue->percent()));
    if (glue->percent() < kGlueTarget) return;
    glue->canDraw = false;
    glue->FillAll();
    glue->OFFGlueSound();
    if (stage_) stage_->ShowStars();
    engine::logInfo("tools: the glue covers {:.0f}% of the case", glue->percent());
    say("Glued");
  }

  // The order matters: stickers are logged as the last step left them, then the old tool goes,
  // then the new one comes. Picking the tool already in hand swaps it for a fresh one.
  void Use(Tool tool) {
    if (!ready_) return;
    logStickers();
    putAway(tool);
    switch (tool) {
      case Tool::Glue:
        return takeGlue();
      case Tool::Dryer:
        return takeDryer();
      case Tool::Sticker:
      case Tool::Marker:
        return decorate(tool);
    }
  }

 private:
  void working() {
    if (!stage_) return;
    stage_->ToPaintPos();
    stage_->ToggleMaterial(sprayedCase());
    stage_->ShowGlue(true);
    // Must be set before `Use`, which returns at once while it is false.
    ready_ = true;
    Use(Tool::Glue);
  }

  void say(const std::string& text) {
    if (engine::Text* t = status.get()) t->text = text;
  }

  game::GluePaint* gluePainter() const { return bottleGluePainter(bottle_.get()); }

  // The tool of a shop id from its folder; the first one for an id past the end.
  engine::GameObject* makeTool(const char* folder, int id) {
    const auto paths = game::templatePathsUnder(world(), folder);
    if (paths.empty()) {
      engine::logError("tools: no tools under {}", folder);
      return nullptr;
    }
    // With three tools, id 2 gives the third, while 5 and -1 both give the first. The empty folder
    // has been dealt with above, so index 0 exists.
    const size_t k = id >= 0 && static_cast<size_t>(id) < paths.size() ? id : 0;
    return world().Instantiate(paths[k]);
  }

  void takeGlue() {
    game::GameController* game = game::GameController::Instance();
    bottle_ = makeTool(kGlueBottleFolder, game->PenId);
    game::GluePaint* glue = gluePainter();
    // Leaves before `glueStarted_` is set, so a bottle without a painter does not use up the one
    // start of the film.
    if (!glue) return;
    // The first bottle starts the film; a later one carries on with it until it is done.
    if (!glueStarted_) glue->GlueInit();
    glueStarted_ = true;
    // A bottle taken when the film is already done must not draw, or `update` would finish the
    // glue a second time.
    glue->canDraw = glue->percent() < kGlueTarget;
    say(glue->canDraw ? "Glue" : "Glued");
  }

  void takeDryer() {
    // Kept in `dryer_` so that `putAway` can find it and remove it.
    dryer_ = makeTool(kDryerFolder, game::GameController::Instance()->DryerId);
    say("Dryer");
  }

  // Shows the panel and sets tab and manager mode together. The tab numbers follow
  // `buildStickerPanel`: 0 stickers, 2 marker; the 3D tab, 1, is reached from the panel itself.
  void decorate(Tool tool) {
    if (stage_) stage_->ShowMark(true);
    engine::GameObject* panel = stickerPanel.get();
    if (!panel) return;
    auto* stickers = panel->GetComponent<game::Sticker_Model_Marker_Mgr>();
    if (stage_) stickers->phoneCase = &stage_->gameObject();
    panel->SetActive(true);
    const int tab = tool == Tool::Marker ? 2 : 0;
    if (game::ToggleSticker* bar = tabs.get()) bar->Select(tab);
    if (tool == Tool::Marker) {
      stickers->ToMarkerMode(true);
    } else {
      stickers->ToStickerlMode(true);
    }
    say(tool == Tool::Marker ? "Marker" : "Stickers");
  }

  // What the decorating left on the case, for whoever scripts the scene.
  void logStickers() const {
    engine::GameObject* panel = stickerPanel.get();
    auto* stickers = panel ? panel->GetComponent<game::Sticker_Model_Marker_Mgr>() : nullptr;
    if (!stickers) return;
    // Runs at every tool change, so a sticker that stays on the case is logged again each time.
    // The 3D stickers are in another list and are not reported here.
    for (const engine::Ref<engine::GameObject>& o : stickers->stickerList)
      if (engine::GameObject* sticker = o.get(); sticker && !sticker->pendingDestroy())
        engine::logInfo("tools: sticker {} at scale {:.2f}, turned {:.0f} degrees", sticker->name(),
                        sticker->transform().localScale().x,
                        game::stickerTurn(sticker->transform().rotation()));
  }

  // Ends the current step: the glue bottle and the dryer go; the sticker panel closes unless the
  // next tool is on it too.
  void putAway(Tool next) {
    // Comes before the bottle is destroyed, because the painter is found through the bottle.
    if (game::GluePaint* glue = gluePainter()) glue->OFFGlueSound();
    for (engine::GameObject* tool : {bottle_.get(), dryer_.get()})
      if (tool) {
        // Hidden first: a destroyed object can still be pending for a while, and the old tool
        // should not be seen beside the new one.
        tool->SetActive(false);
        world().Destroy(tool);
      }
    engine::GameObject* panel = stickerPanel.get();
    // Going between stickers and marker leaves the panel open, and `decorate` then changes its tab
    // and mode.
    if (!panel || !panel->activeSelf() || next == Tool::Sticker || next == Tool::Marker) return;
    auto* stickers = panel->GetComponent<game::Sticker_Model_Marker_Mgr>();
    // Leaving the panel stops the manager, closes the current sticker's canvas and switches the
    // marker off before the panel is hidden.
    stickers->curMode = game::Sticker_Model_Marker_Mgr::Mode::stop;
    if (game::DecalCtr* current = stickers->cur_sticker.get()) current->CloseCanvas();
    if (marker) {
      marker->canDraw = false;
      marker->ShowMark(false);
    }
    panel->SetActive(false);
  }

  engine::Ref<game::CaseAni_ctr> stage_;
  engine::Ref<engine::GameObject> bottle_, dryer_;
  // `glueStarted_` stays set once the film has begun, so it survives any number of bottle changes.
  bool ready_ = false, glueStarted_ = false;
};

void buildToolBar(engine::World& world, engine::GameObject& canvas, ToolsShow& show) {
  engine::GameObject& bar =
      makeImage(world, "ToolBar", canvas, {{0.5f, 0.0f}, {1080.0f, kToolBarHeight}, {0.0f, 0.0f}},
                "", kPanel)
          ->gameObject();
  for (size_t i = 0; i < kToolBar.size(); ++i) {
    const ToolButton& b = kToolBar[i];
    // Centres four buttons on the bar: -390, -130, 130 and 390.
    const float x = (static_cast<float>(i) - 1.5f) * 260.0f;
    engine::Button* button =
        makePictureButton(world, b.name, bar, {{0.5f, 0.5f}, {150, 150}, {x, 25}}, b.picture,
                          glm::vec4(1.0f), b.name);
    engine::Ref<ToolsShow> target = &show;
    button->onClick.addListener(
        [target, tool = b.tool] {
          if (target) target->Use(tool);
        },
        button->life());
  }
}

// The marker has to be made before the panel, which takes its pointer. The panel's bottom is the
// bar's height, 250, so the two stack without covering each other.
void buildTools(engine::World& world) {
  buildCraftRoom(world)->fieldOfView = kCameraView;
  engine::GameObject& canvas = makeCanvasRoot(world, "Canvas", 0)->gameObject();
  engine::GameObject* host = world.CreateGameObject("ToolsShow");
  auto* show = host->AddComponent<ToolsShow>();
  // The marker controller lives on the manager's object, its pen made on demand.
  show->marker = addMarker(*host);

  show->status =
      makeText(world, "Status", canvas, {{0.5f, 1.0f}, {1000, 110}, {0, -40}}, "", 64.0f, kInk);
  show->status->alignment = engine::TextAnchor::MiddleCenter;
  buildToolBar(world, canvas, *show);
  engine::GameObject* panel = buildStickerPanel(world, canvas, show->marker, kToolBarHeight);
  show->stickerPanel = panel;
  show->tabs = panel->GetComponent<game::ToggleSticker>();
}

}  // namespace

// Registers the builder under the scene's name and index; the scene itself is built when it is
// loaded.
void registerToolsScene(engine::World& world) {
  world.scenes().add(kToolsIndex, std::string(kToolsSceneName), buildTools);
}

}  // namespace assets
