#include "assets/scenes/MobanScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "assets/pages/PageParts.h"
#include "assets/scenes/CraftSceneParts.h"
#include "assets/scenes/StageScene.h"
#include "assets/templates/TemplateParts.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/content/ReadInfo.h"
#include "game/content/SoundController.h"
#include "game/content/TemplateIndex.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/SceneNameForIndex.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/modes/moban/SidePlane.h"
#include "game/modes/moban/moban_Ctr.h"
#include "game/modes/moban/moban_Paint_Mgr.h"
#include "game/paint/SprayPaintTemplate.h"

namespace assets {
namespace {

using game::ModePanel;

constexpr const char* kLabel = "moban";
constexpr std::array<const char*, 3> kSetFolders = {"prefabs/moban/Phone", "prefabs/moban/Flat",
                                                    "prefabs/moban/GameHandle"};
constexpr int kLayers = 3, kLayerSize = 512;
constexpr int kBrushSize = 128;
constexpr int kPaintLayer = 9;
const std::vector<game::StateEnum> kSteps = {game::StateModel, game::StateSpray,
                                             game::StateSticker};

// The number after `prefix` in a picture's name, for ordering sheet i with mask i.
int numberAfter(std::string_view name, std::string_view prefix) {
  int n = 0;
  for (char c : name.substr(prefix.size())) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
  }
  return n;
}

game::SidePlane::Pictures picturesWithPrefix(const std::string& folder, const std::string& prefix) {
  std::vector<const engine::ResourceEntry*> found;
  for (const engine::ResourceEntry* e :
       engine::resources().list(folder, engine::ResourceKind::Texture))
    if (e->name().starts_with(prefix)) found.push_back(e);
  std::ranges::stable_sort(
      found, {}, [&](const engine::ResourceEntry* e) { return numberAfter(e->name(), prefix); });
  game::SidePlane::Pictures out;
  for (const engine::ResourceEntry* e : found)
    if (engine::Image* picture = shownPicture(e->path)) out.push_back(picture);
  return out;
}

engine::Image roundBrush() {
  engine::Image brush(kBrushSize, kBrushSize);
  const float r = kBrushSize * 0.5f;
  for (int y = 0; y < kBrushSize; ++y)
    for (int x = 0; x < kBrushSize; ++x) {
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
      const auto a =
          static_cast<uint8_t>(std::lround(std::clamp((1.0f - d) * 6.0f, 0.0f, 1.0f) * 255));
      brush.set(x, y, {255, 255, 255, a});
    }
  return brush;
}

// The stencil spray's scene: its layer surfaces, and the case's look, which shows each layer's
// paint where its mask is open.
class MobanSceneParts : public CraftSceneParts, public game::MobanTools {
 public:
  void awake() override {
    CraftSceneParts::awake();
    for (auto& layer : layers_) layer = engine::Image(kLayerSize, kLayerSize);
    shown_ = engine::Image(kLayerSize, kLayerSize, {0, 0, 0, 0});
    brush_ = roundBrush();
    std::vector<engine::Image*> surfaces;
    for (auto& layer : layers_) surfaces.push_back(&layer);
    static const game::PaintColorMap none;
    const game::PaintColorMap& catalogue =
        game::ReadInfo::HasInstance() ? game::ReadInfo::Instance()->SprayPaintColorDic : none;
    game::SprayPaintTemplate::Hooks hooks;
    hooks.playTear = [] { playSound(game::SoundEnum::Tear); };
    hooks.templateOut = [] {
      engine::logInfo("{}: layer sprayed", kLabel);
      game::EventCenter::Broadcast(game::EventType::TemplateOut);
    };
    hooks.setSlider = [this](float v) { setProgress(v); };
    spray_ = std::make_unique<game::SprayPaintTemplate>(
        surfaces, &brush_, catalogue, static_cast<int>(game::currentModelKind()), hooks);
    spray_->onStamped = [this](int layer, const engine::PixelRect& r) { reveal(layer, r); };
    spray_->OnEnable();
  }

  void update() override {
    if (!spray_ || !canShown_) return;
    engine::Input& input = world().input();
    const game::FingerInput finger{input.GetMouseButton(0), input.GetMouseButtonUp(0), 0.0f};
    engine::EventSystem* events = engine::EventSystem::current(world());
    const bool overUi = events && events->IsPointerOverGameObject();
    spray_->Update(finger, overUi, [this, &input]() -> std::optional<glm::vec2> {
      return caseUnder(input.mousePosition());
    });
  }

  bool stageModel(int index) override {
    if (!CraftSceneParts::stageModel(index)) return false;
    if (stage() && stage()->mesh)
      stage()->mesh->material.properties.setTexture(engine::kPaintSurface, &shown_);
    return true;
  }

  // Moban tools.
  game::SprayPaintTemplate* spray() override { return spray_.get(); }
  void showCan(bool show) override {
    canShown_ = show;
    engine::logInfo("{}: can {}", kLabel, show ? "shown" : "hidden");
  }
  void destroyCan() override { canShown_ = false; }
  void setProgress(float fraction) override { progress_ = fraction; }
  void fillColorList() override { fillSprayColours(game::SprayPaintTemplate::kColourKeys); }
  void showModelPlane() override {
    if (stage()) stage()->ShowModelPlane();
  }
  void showRecommendButtons(bool) override {}
  game::SidePlane* createStencilSet() override {
    const int kind = static_cast<int>(game::currentModelKind());
    const auto sets = game::templatePathsUnder(world(), kSetFolders[kind]);
    if (sets.empty() || !stage() || !stage()->model) return nullptr;
    engine::GameObject* set = world().Instantiate(sets.front(), &stage()->model->transform());
    auto* plane = set ? set->GetComponent<game::SidePlane>() : nullptr;
    if (!plane) return nullptr;
    plane->loadPictures = picturesWithPrefix;
    plane->playStickers = [] { playSound(game::SoundEnum::Stickers); };
    engine::logInfo("{}: stencil set {}", kLabel, plane->index);
    return plane;
  }
  void fitStencilSet(game::SidePlane& set) override {
    if (stage() && stage()->mesh) set.ReplaceMesh(stage()->mesh->mesh);
  }

 private:
  static void playSound(game::SoundEnum sound) {
    if (game::SoundController::HasInstance())
      game::SoundController::Instance()->PlaySound(sound, 1.0f);
  }
  // Where the pointer's camera ray meets the staged case.
  std::optional<glm::vec2> caseUnder(glm::vec2 point) {
    engine::CameraComponent* cam = engine::CameraComponent::main(world());
    if (!cam) return std::nullopt;
    const auto hit = engine::PhysicsScene::of(world()).Raycast(
        cam->ScreenPointToRay(point), {engine::kUnlimited, 1u << kPaintLayer, false});
    if (!hit) return std::nullopt;
    return hit->textureCoord();
  }
  // The layer's paint shows on the case where its sheet is open.
  void reveal(int layer, const engine::PixelRect& r) {
    const auto& masks = spray_->list_mobanT;
    if (layer >= int(masks.size()) || !masks[layer]) return;
    const engine::Image& mask = *masks[layer];
    const engine::Image& paint = layers_[layer];
    if (mask.width() != kLayerSize || mask.height() != kLayerSize) return;
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, kLayerSize), y1 = std::min(r.y + r.h, kLayerSize);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (mask.get(x, y) == game::SprayPaintTemplate::kOpen &&
            paint.get(x, y) != spray_->rtColor32)
          shown_.set(x, y, paint.get(x, y));
    if (x1 > x0 && y1 > y0) shown_.markDirty({x0, y0, x1 - x0, y1 - y0});
  }

  std::array<engine::Image, kLayers> layers_;
  engine::Image shown_, brush_;
  std::unique_ptr<game::SprayPaintTemplate> spray_;
  bool canShown_ = false;
  float progress_ = 0.0f;
};

void buildMoban(engine::World& world) {
  buildCraftRoom(world);
  engine::GameObject& canvas = makeCanvasRoot(world, "Canvas", 0)->gameObject();
  engine::GameObject* root = world.CreateGameObject("moban_Paint_Mgr");
  auto* parts = root->AddComponent<MobanSceneParts>();
  parts->sceneName = kLabel;
  buildStepBar(world, canvas, *parts, kSteps);
  // The template films have no finger painter in this content: the stencil spray alone sprays.
  root->AddComponent<game::moban_Ctr>();
  auto* mgr = root->AddComponent<game::moban_Paint_Mgr>();
  mgr->scene = parts;
  mgr->tools = parts;
  parts->manager = mgr;
  addStepPanel(
      world, canvas, *parts, ModePanel::Color, "panel_selectColor", "Stencil colours",
      [mgr] { mgr->OK_PaintPanel(); }, true, true);
  buildSharedPanels(world, canvas, *parts, *mgr);
}

}  // namespace

void registerMobanScene(engine::World& world) {
  world.scenes().replace(game::paint_moban, buildMoban);
}

}  // namespace assets
