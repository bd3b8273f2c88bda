/*
 * Sets up the acrylic painting scene and the link between its paint manager and the objects on
 * stage. The builder makes the room, the canvas and the panels, and puts a parts object and the
 * manager on one game object; the manager receives the parts object both as its scene and as its
 * tools. Those tools colour and show the film, bring in the pot, lid and pen, let the pen follow
 * the finger and size the spreading bar. The film calls do nothing while there is no stage, so
 * they can be made before a model is staged.
 */
#include "assets/scenes/BingXiScene.h"

#include <cmath>
#include <memory>

#include "assets/pages/PageParts.h"
#include "assets/scenes/CraftSceneParts.h"
#include "assets/scenes/StageScene.h"
#include "assets/templates/CleaningTemplates.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformTweens.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ReadInfo.h"
#include "game/content/VibrationControl.h"
#include "game/core/InputTimeoutChecker.h"
#include "game/core/SceneNameForIndex.h"
#include "game/core/StateEnum.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/modes/bingxi/BingXiPaintMgr.h"
#include "game/modes/qingxi/CleanGameManager.h"
#include "game/paint/Deformation_Custom.h"
#include "game/paint/JiaoShuiComponent.h"
#include "game/paint/PropyleneLidAni.h"
#include "game/paint/Sticker_Model_Marker_Mgr.h"

namespace assets {
namespace {

using game::ModePanel;

constexpr float kPenScale = 0.5f;
// Used for both the pen's lift and the tool's own shift in createPen, so the two heights agree.
constexpr float kHandleRaise = 0.1f;
const glm::vec4 kBarColour{0.55f, 0.80f, 0.95f, 1.0f};

// The acrylic mode's side of the scene: the catalog's acrylic colours, the film on the staged
// model, the pot with its lid and the pen, the spreading panel and its bar.
class BingXiSceneParts : public CraftSceneParts, public game::AcrylicTools {
 public:
  // Empty until buildSpreadPanel fills them, which is why each setter checks its own reference
  // first.
  engine::Ref<engine::GameObject> spreadPanel, spreadOk;
  engine::Ref<engine::RectTransform> spreadBar;

  const game::PaintColorMap* acrylicColors() const override {
    return game::ReadInfo::HasInstance() ? &game::ReadInfo::Instance()->PropyleneColorDic : nullptr;
  }
  void fillAcrylicList() override {
    const game::PaintColorMap* colors = acrylicColors();
    // With no catalog this still fills the list, with no entries, instead of leaving the call out.
    fillPicks(ModePanel::Color, colors ? colors->keys() : std::vector<int32_t>{},
              game::EventType::SelectColor);
  }
  void showModelPlane() override {
    if (stage()) stage()->ShowModelPlane();
  }
  void showCore(bool show) override {
    if (stage()) stage()->ShowCore(show);
  }

  void setFilmColors(const glm::vec4& t, const glm::vec4& d, const glm::vec4& noise) override {
    engine::Material* film = stage() ? stage()->GetPropyleneMaterial() : nullptr;
    if (!film) return;
    film->properties.setColor("TColor", t);
    film->properties.setColor("DColor", d);
    film->properties.setColor("NoiseColor", noise);
    // The base colour takes only the red, green and blue of t, with a fixed alpha of 0.95; the
    // alpha of t reaches the film through TColor alone.
    film->properties.setColor(engine::kBaseColor, {t.r, t.g, t.b, 0.95f});  // our film shader
  }
  game::Deformation_Custom* blob() const override {
    return stage() ? stage()->GetPropyleneScript<game::Deformation_Custom>() : nullptr;
  }
  void showFilm(bool show) override {
    if (stage()) stage()->ShowPropylene(show);
  }
  void turnOffFilm() override {
    if (stage()) stage()->TurnOffPropylene<game::Deformation_Custom>();
  }

  // Brings in the pot and sends the pen to the target. The arrived callback is passed on in every
  // path, also when a template is missing, so the step that waits for the pen can go on without
  // it.
  void createPen(int colorId, const glm::vec4& tip, const glm::vec3& target, bool handle,
                 std::function<void()> arrived) override {
    destroyPen();  // a second colour takes the place of the first pot and pen
    pot_ = world().Instantiate(kPropylenePotPath);
    if (!pot_) {
      engine::logWarn("paint_BingXi: no paint pot; the film shows without it");
      after(0.0f, std::move(arrived));
      return;
    }
    // The pen is made as a child of the pot. If the pen or the lid is missing, the pot stays in
    // the world until destroyPen is next called.
    pen_ = world().Instantiate(kPropylenePenPath, &pot_->transform());
    engine::Transform* lid = pot_->transform().Find("lid");
    if (!pen_ || !lid) {
      engine::logWarn("paint_BingXi: the paint pot has no pen or lid; the film shows without it");
      after(0.0f, std::move(arrived));
      return;
    }
    auto* hand = pen_->GetComponent<game::JiaoShuiComponent>();
    if (hand) {
      // The finger must not steer the pen while it is moving in; penFollowsFinger turns the
      // component on again.
      hand->setEnabled(false);
      if (hand->tool()) hand->tool()->ReplaceColor(tip);
    }
    pen_->transform().setPosition(pot_->transform().position());
    pen_->transform().setLocalScale(glm::vec3(kPenScale));
    lid_ = std::make_unique<game::PropyleneLidAni>(*lid, acrylicColors(), nullptr);
    auto moveIn = lid_->MoveIn(colorId, static_cast<int>(game::currentModelKind()),
                               pen_->transform(), target);
    if (handle) {
      // For a handle the pen rises along y from its present height, so a pen at 1.0 goes to 1.1 in
      // 0.1 seconds.
      engine::transformTweens::moveAxis(pen_->transform(), 1,
                                        pen_->transform().position().y + kHandleRaise, 0.1f);
      if (hand && hand->tool()) hand->tool()->positionShift.y = kHandleRaise;
    }
    whenDone(moveIn, std::move(arrived));
  }
  void penFollowsFinger(bool on) override {
    if (auto* hand = pen_ ? pen_->GetComponent<game::JiaoShuiComponent>() : nullptr)
      hand->setEnabled(on);
  }
  void destroyPen() override {
    // The lid animation was built on the pot's lid, so it goes before the pot does, and the pen
    // goes before its parent. Calling this with nothing created is the normal case for the first
    // colour.
    lid_.reset();
    removeNow(pen_);
    removeNow(pot_);
  }

  void showSpreadPanel(bool show) override {
    if (spreadPanel) spreadPanel->SetActive(show);
  }
  void showSpreadConfirm(bool show) override {
    if (spreadOk) spreadOk->SetActive(show);
  }
  // Changes the width and keeps the height. The width is not limited here, so the caller must keep
  // it between 0 and maxWidth_bingxifill or the bar leaves its track.
  void setSpreadBar(float width) override {
    if (!spreadBar) return;
    glm::vec2 size = spreadBar->sizeDelta;
    size.x = width;
    spreadBar->sizeDelta = size;
  }

  void tutorialCircle() override {
    // Found by name, so it must match the name buildBingXi gives the canvas root; with no canvas
    // or no pointer hook there is no hint.
    engine::GameObject* canvas = world().Find("Canvas");
    if (canvas && game::hintLinks().showPointer)
      game::hintLinks().showPointer(canvas->transform().position(), &canvas->transform(), true);
  }
  void vibrate(int ms) override {
    if (game::VibrationControl::HasInstance()) game::VibrationControl::Instance()->Vibrate(ms);
  }
  void recommendUsed(int id) override {
    engine::logInfo("paint_BingXi: acrylic colour {} chosen", id);
  }
  void decorateOnShell() override {
    if (auto* stickers = game::Sticker_Model_Marker_Mgr::Instance()) {
      // Set before SwitchMark so that the switch already sees the shell.
      stickers->haveShell = true;
      stickers->SwitchMark();
    }
  }

 private:
  engine::Ref<engine::GameObject> pot_, pen_;
  std::unique_ptr<game::PropyleneLidAni> lid_;
};

// The confirm callback keeps a reference to the manager, so the manager must live as long as the
// panel does.
void buildSpreadPanel(engine::World& world, engine::GameObject& canvas, BingXiSceneParts& parts,
                      game::BingXiPaintMgr& mgr) {
  engine::GameObject* ok = nullptr;
  engine::GameObject* panel = makeStepPanel(
      world, canvas, "panel_bingxi", "Spread the paint", [&mgr] { mgr.OK_bingxiPanel(); }, &ok);
  // The button stays hidden until showSpreadConfirm(true).
  ok->SetActive(false);
  // The track is as wide as the manager's largest fill, so a full bar covers it exactly.
  engine::GameObject& track =
      makeImage(world, "bingxi_track", *panel,
                {{0.5f, 0.5f}, {mgr.maxWidth_bingxifill, 40.0f}, {-120.0f, 10.0f}}, "",
                {0.85f, 0.85f, 0.88f, 1.0f})
          ->gameObject();
  // The bar grows from the track's left edge.
  auto* fill =
      makeImage(world, "img_bingxi_fill", track, {{0.0f, 0.5f}, {0.0f, 40.0f}, {}}, "", kBarColour);
  fill->rectTransform()->pivot = {0.0f, 0.5f};
  parts.spreadPanel = panel;
  parts.spreadOk = ok;
  parts.spreadBar = fill->rectTransform();
}

void buildBingXi(engine::World& world) {
  buildCraftRoom(world);
  engine::GameObject& canvas = makeCanvasRoot(world, "Canvas", 0)->gameObject();
  engine::GameObject* root = world.CreateGameObject("BingXiPaintMgr");
  auto* parts = root->AddComponent<BingXiSceneParts>();
  parts->sceneName = "paint_BingXi";
  parts->pendantsOnShell = true;
  buildStepBar(world, canvas, *parts, {game::StateModel, game::StatePropylene, game::StateSticker});
  auto* mgr = root->AddComponent<game::BingXiPaintMgr>();
  // One object behind two interfaces. Both links and the way back are set before the panels are
  // built, since those are given the manager and the parts.
  mgr->scene = parts;
  mgr->tools = parts;
  parts->manager = mgr;
  buildSharedPanels(world, canvas, *parts, *mgr);
  engine::GameObject* ok = nullptr;
  // Stored under the same key that fillAcrylicList uses for its picks.
  parts->panels[ModePanel::Color] =
      makeStepPanel(world, canvas, "panel_selectBingxiColor", "Acrylic colours", {}, &ok);
  ok->SetActive(false);  // a colour pick goes on by itself
  buildSpreadPanel(world, canvas, *parts, *mgr);
}

}  // namespace

void registerBingXiScene(engine::World& world) {
  world.scenes().replace(game::paint_BingXi, buildBingXi);
}

}  // namespace assets
