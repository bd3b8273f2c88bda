/*
 * Builds the stencil spraying scene around one root object, whose MobanSceneParts serves the paint
 * manager both as scene and as tool set. It runs two painters of the same class: one stamps where
 * a ray straight down from the can meets a stencil, the other where the finger's camera ray meets
 * the film or stencil. Both paint into layer images of their own, and reveal() copies the fresh
 * pixels through the layer's mask into a second image, which is the one a material shows. awake()
 * must therefore create images and painters before a model is staged or films are laid, since both
 * steps hand out pointers to them.
 */
#include "assets/scenes/MobanScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "assets/pages/PageParts.h"
#include "assets/scenes/CraftSceneParts.h"
#include "assets/scenes/SprayCan.h"
#include "assets/scenes/StageScene.h"
#include "assets/templates/TemplateParts.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "game/content/ReadInfo.h"
#include "game/content/SoundController.h"
#include "game/content/TemplateIndex.h"
#include "game/content/VibrationControl.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/SceneNameForIndex.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/modes/moban/MobanItem.h"
#include "game/modes/moban/SidePlane.h"
#include "game/modes/moban/moban_Ctr.h"
#include "game/modes/moban/moban_Paint_Mgr.h"
#include "game/paint/PaintGameLinks.h"
#include "game/paint/Penqi.h"
#include "game/paint/SprayPaintTemplate.h"

namespace assets {
namespace {

using game::ModePanel;

constexpr const char* kLabel = "moban";
// Indexed by the current model kind, so the order must match that enum's values.
constexpr std::array<const char*, 3> kSetFolders = {"prefabs/moban/Phone", "prefabs/moban/Flat",
                                                    "prefabs/moban/GameHandle"};
// Masks are compared with the layers pixel by pixel, so a mask that is not 512 by 512 is ignored
// by reveal() and showFilm(). kLayers also caps how many sheets of a set are used as films.
constexpr int kLayers = 3, kLayerSize = 512;
constexpr int kBrushSize = 128;
// Layer numbers are bit positions: ray masks are built as 1u << 14 and 1u << 15.
constexpr int kStencilLayer = 14;
constexpr int kFilmLayer = 15;
constexpr float kNozzleReach = 1000.0f;
// The difference lies in the alpha: 20 of 255 is nearly clear, 150 hides a good half of what is
// below.
constexpr engine::Color32 kClearFilm{255, 255, 255, 20}, kFrostedFilm{225, 235, 250, 150};
const std::vector<game::StateEnum> kSteps = {game::StateModel, game::StateSpray,
                                             game::StateSticker};

// The number after `prefix` in a picture's name, for ordering sheet i with mask i.
int numberAfter(std::string_view name, std::string_view prefix) {
  // "mask12_a" with prefix "mask" gives 12, and a name without a digit there gives 0. The name
  // must be at least as long as the prefix, or substr throws; the caller filters with starts_with
  // first.
  int n = 0;
  for (char c : name.substr(prefix.size())) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The set's pictures belong to the scene (`owner`): each order draws one of many sets, and a
// process-wide copy of every set it ever drew would grow with the number of orders played.
game::SidePlane::Pictures picturesWithPrefix(std::vector<std::unique_ptr<engine::Image>>& owner,
                                             const std::string& folder, const std::string& prefix) {
  std::vector<const engine::ResourceEntry*> found;
  for (const engine::ResourceEntry* e :
       engine::resources().list(folder, engine::ResourceKind::Texture))
    if (e->name().starts_with(prefix)) found.push_back(e);
  // Sorted by number because text order would put sheet 10 before sheet 2. Pictures with equal
  // numbers keep the order of the listing.
  std::ranges::stable_sort(
      found, {}, [&](const engine::ResourceEntry* e) { return numberAfter(e->name(), prefix); });
  // A picture that cannot be loaded is left out, and those after it move up one index.
  game::SidePlane::Pictures out;
  for (const engine::ResourceEntry* e : found)
    if (auto picture = engine::resources().ownTexture(e->path)) {
      // Each image is held by its own unique_ptr, so its address stays the same when the vector
      // grows. The raw pointers in `out` rely on that and stay valid for as long as `owner` keeps
      // the images.
      owner.push_back(std::make_unique<engine::Image>(std::move(*picture)));
      out.push_back(owner.back().get());
    }
  return out;
}

engine::Image roundBrush() {
  engine::Image brush(kBrushSize, kBrushSize);
  const float r = kBrushSize * 0.5f;
  for (int y = 0; y < kBrushSize; ++y)
    for (int x = 0; x < kBrushSize; ++x) {
      // Distance of the pixel's centre from the brush's centre, in radii. The alpha stays full up
      // to d = 5/6 and then falls to 0 at the rim: d = 0.9 gives 0.1 * 6 = 0.6, an alpha of 153.
      // Corners beyond the circle clamp to 0.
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
    // Starts fully transparent, so the case shows no paint until reveal() has copied some.
    shown_ = engine::Image(kLayerSize, kLayerSize, {0, 0, 0, 0});
    brush_ = roundBrush();
    // The painter works on the members themselves through these pointers, so the images must stay
    // in place while it lives.
    std::vector<engine::Image*> surfaces;
    for (auto& layer : layers_) surfaces.push_back(&layer);
    // Static, so the reference below stays valid after awake() returns even when there is no
    // ReadInfo to supply a catalogue.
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
    // The painter starts and stops the sound through these hooks and asks for its state through
    // sprayLooping, so looping_ has to change together with the sound.
    hooks.playSprayLoop = [this] {
      looping_ = true;
      game::playEffect(game::SoundEnum::Spray, true);
    };
    hooks.pauseSprayLoop = [this] {
      looping_ = false;
      game::pauseEffectLoop();
    };
    hooks.sprayLooping = [this] { return looping_; };
    hooks.canFollowsFinger = [this] { return penqi_ && penqi_->isMove; };
    hooks.vibrate = [](int ms) {
      if (game::VibrationControl::HasInstance()) game::VibrationControl::Instance()->Vibrate(ms);
    };
    hooks.isShowRecommend = game::isShowRecommend;
    hooks.reportRecommendClick = game::reportRecommendClick;
    // One pick recolours both the can and the film painter. The can may not exist yet; makeCan()
    // then applies the current colour itself.
    hooks.showCanColour = [this](int id) {
      if (penqi_) penqi_->SetColor(id);
      films_->ChangeMainTColor(id);
    };
    const int kind = static_cast<int>(game::currentModelKind());
    spray_ = std::make_unique<game::SprayPaintTemplate>(surfaces, &brush_, catalogue, kind, hooks);
    // Connected before OnEnable, so no stamp can be missed. The index selects the layer here and
    // the mask in the painter's own list.
    spray_->onStamped = [this](int layer, const engine::PixelRect& r) {
      reveal(*spray_, layers_[layer], shown_, layer, r);
    };
    spray_->OnEnable();
    makeFilmPainter(catalogue, kind);
  }

  void update() override {
    if (!spray_) return;
    engine::Input& input = world().input();
    const game::FingerInput finger{input.GetMouseButton(0), input.GetMouseButtonUp(0), 0.0f};
    engine::EventSystem* events = engine::EventSystem::current(world());
    const bool overUi = events && events->IsPointerOverGameObject();
    // The can's painter rests while the can is hidden. The hit test is passed as a function, so
    // the ray is cast only when the painter asks for it.
    if (can_ && can_->activeInHierarchy())
      spray_->Update(finger, overUi, [this] { return stencilUnderNozzle(); });
    films_->Update(finger, overUi,
                   [this, &input] { return filmUnderFinger(input.mousePosition()); });
  }

  bool stageModel(int index) override {
    if (!CraftSceneParts::stageModel(index)) return false;
    // The material gets a pointer to shown_, not a copy of the paint, so later stamps need no new
    // binding. A newly staged model brings its own material and has to be bound again, hence the
    // place in this method.
    if (stage() && stage()->mesh)
      stage()->mesh->material.properties.setTexture(engine::kPaintSurface, &shown_);
    return true;
  }

  // Moban tools.
  game::SprayPaintTemplate* spray() override { return spray_.get(); }
  void showCan(bool show) override {
    // Made when first shown: it takes its depth under the camera in the working pose.
    if (show && !can_) makeCan();
    if (can_) can_->SetActive(show);
    engine::logInfo("{}: can {}", kLabel, show ? "shown" : "hidden");
  }
  // Only hides the can. The object and penqi_ are kept, so the next showCan(true) brings back the
  // same can instead of making another.
  void destroyCan() override {
    if (can_) can_->SetActive(false);
  }
  void setProgress(float fraction) override { progress_ = fraction; }
  void fillColorList() override { fillSprayColours(game::SprayPaintTemplate::kColourKeys); }
  void showModelPlane() override {
    if (stage()) stage()->ShowModelPlane();
  }
  void showRecommendButtons(bool) override {}
  // Instantiates the first template listed for the current kind as a child of the model, so it
  // follows the model's movements. Returns null without a model, without a template, or when the
  // template carries no SidePlane.
  game::SidePlane* createStencilSet() override {
    const int kind = static_cast<int>(game::currentModelKind());
    const auto sets = game::templatePathsUnder(world(), kSetFolders[kind]);
    if (sets.empty() || !model()) return nullptr;
    engine::GameObject* set = world().Instantiate(sets.front(), &model()->transform());
    auto* plane = set ? set->GetComponent<game::SidePlane>() : nullptr;
    if (!plane) return nullptr;
    // The pictures go into setPictures_, which keeps them as long as this component exists; the
    // set itself receives plain pointers.
    plane->loadPictures = [this](const std::string& folder, const std::string& prefix) {
      return picturesWithPrefix(setPictures_, folder, prefix);
    };
    plane->playStickers = [] { playSound(game::SoundEnum::Stickers); };
    engine::logInfo("{}: stencil set {}", kLabel, plane->index);
    return plane;
  }
  void placeStencilSet(game::SidePlane& set, glm::vec3 position, bool onModel) override {
    engine::Transform& t = set.transform();
    const game::CaseAni_ctr* s = stage();
    // On the model, `position` counts as an offset from the model's local position: 0.1 up with
    // the model at 0.5 ends at 0.6. Otherwise it is used as given and the scale is left alone.
    if (onModel && s && s->model) {
      t.setLocalScale(s->GetModelScale());
      position += s->model->transform().localPosition();
      if (s->mesh) {
        // Stencil and film plate take over the case's mesh so that they fit its shape. Rays return
        // texture coordinates from what they hit, and those must match the case's.
        set.ReplaceMesh(s->mesh->mesh);
        if (engine::Transform* plate = t.Find("Film/Hinge/Plate"))
          game::replaceObjectMesh(&plate->gameObject(), s->mesh->mesh);
      }
    }
    t.setLocalPosition(position);
  }
  void layFilms(game::SidePlane& set) override {
    auto* item = set.gameObject().GetComponentInChildren<game::MobanItem>();
    auto* films = GetComponent<game::moban_Ctr>();
    if (!item || !films) {
      engine::logWarn("{}: stencil set {} has no template film", kLabel, set.index);
      return;
    }
    // A set with five sheets uses three, a set with two uses two; more than kLayers would run past
    // the end of filmLayers_.
    const int count = std::min(set.sheetCount(), kLayers);
    item->list_mobanT.assign(set.listDownTexture2Ds.begin(),
                             set.listDownTexture2Ds.begin() + count);
    item->list_rt.clear();
    for (int i = 0; i < count; ++i) item->list_rt.push_back(&filmLayers_[i]);
    item->onFilm = [this](int i) { showFilm(i); };
    if (item->fanshu_mat) item->fanshu_mat->properties.setTexture(engine::kBaseMap, &filmShown_);
    // The painter gets the same masks as the item, in the same order, so film i, layer i and mask
    // i belong together. The masks are replaced before the index returns to the first layer.
    films_->list_mobanT.assign(item->list_mobanT.begin(), item->list_mobanT.end());
    films_->curRTIndex = 0;
    films_->GetOriColor();
    // `films` is the controller component on this object, `films_` the painter it is given to
    // drive.
    films->DrawCtr = films_.get();
    films->mobanitem = item;
  }

 private:
  static void playSound(game::SoundEnum sound) {
    if (game::SoundController::HasInstance())
      game::SoundController::Instance()->PlaySound(sound, 1.0f);
  }
  void makeCan() {
    can_ = makeCanObject(world(), penqi_);
    // With an empty catalogue the current id stands for no colour, so the can keeps the look it
    // was made with.
    if (!spray_->SprayPaintColorDic.empty()) penqi_->SetColor(spray_->curColorId);
  }
  // Where the ray from the can's nozzle, straight down, meets a stencil.
  std::optional<glm::vec2> stencilUnderNozzle() {
    const engine::Ray down{can_->transform().position(), {0.0f, -1.0f, 0.0f}};
    // Only the stencil layer is tested, so the film and the case do not stop the ray. No hit
    // returns nothing, and the painter gets no spot to stamp.
    const auto hit =
        engine::PhysicsScene::of(world()).Raycast(down, {kNozzleReach, 1u << kStencilLayer, false});
    if (!hit) return std::nullopt;
    return hit->textureCoord();
  }
  // The finger painter of the template films: the whole catalogue, its own layers behind the
  // films, moved on by the template controller.
  void makeFilmPainter(const game::PaintColorMap& catalogue, int kind) {
    for (auto& layer : filmLayers_) layer = engine::Image(kLayerSize, kLayerSize);
    filmShown_ = engine::Image(kLayerSize, kLayerSize, {0, 0, 0, 0});
    std::vector<engine::Image*> surfaces;
    for (auto& layer : filmLayers_) surfaces.push_back(&layer);
    game::SprayPaintTemplate::Hooks hooks;
    // Only this hook is set, and it just logs: the TemplateOut event stays with the can's painter.
    hooks.templateOut = [] { engine::logInfo("{}: film painted", kLabel); };
    films_ = std::make_unique<game::SprayPaintTemplate>(surfaces, &brush_, catalogue, kind, hooks,
                                                        game::SprayPaintTemplate::fingerRules());
    films_->canDraw = false;  // until the template controller lays the first film on
    films_->onStamped = [this](int layer, const engine::PixelRect& r) {
      reveal(*films_, filmLayers_[layer], filmShown_, layer, r);
    };
    films_->OnEnable();
  }
  // Film i over the case: clear film where its mask is open, frosted where it covers.
  void showFilm(int i) {
    const auto& masks = films_->list_mobanT;
    // An index beyond the list gives null, and the film shown before stays as it is.
    const engine::Image* mask = i < int(masks.size()) ? masks[i] : nullptr;
    if (!mask || mask->width() != kLayerSize || mask->height() != kLayerSize) return;
    // Each pixel is rewritten, which also wipes the paint that reveal() had put on the previous
    // film.
    for (int y = 0; y < kLayerSize; ++y)
      for (int x = 0; x < kLayerSize; ++x)
        filmShown_.set(
            x, y, mask->get(x, y) == game::SprayPaintTemplate::kOpen ? kClearFilm : kFrostedFilm);
    filmShown_.markDirty({0, 0, kLayerSize, kLayerSize});
    engine::logInfo("{}: film {} laid on", kLabel, i);
  }
  // Where the finger's camera ray meets the film, or the stencil under it.
  std::optional<glm::vec2> filmUnderFinger(glm::vec2 point) {
    engine::CameraComponent* cam = engine::CameraComponent::main(world());
    if (!cam) return std::nullopt;
    const auto hit = engine::PhysicsScene::of(world()).Raycast(
        cam->ScreenPointToRay(point),
        {engine::kUnlimited, (1u << kStencilLayer) | (1u << kFilmLayer), false});
    if (!hit) return std::nullopt;
    return hit->textureCoord();
  }
  // A layer's paint shows where its mask is open.
  static void reveal(const game::SprayPaintTemplate& painter, const engine::Image& paint,
                     engine::Image& into, int layer, const engine::PixelRect& r) {
    const auto& masks = painter.list_mobanT;
    if (layer >= int(masks.size()) || !masks[layer]) return;
    const engine::Image& mask = *masks[layer];
    if (mask.width() != kLayerSize || mask.height() != kLayerSize) return;
    // A stamp near the edge hangs over the image and is clipped here: x -10 with width 40 becomes
    // 0 to 30, and y 500 with height 40 becomes 500 to 512.
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, kLayerSize), y1 = std::min(r.y + r.h, kLayerSize);
    // Pixels still in the painter's rtColor32 count as unpainted and are skipped. Copying them
    // would cover the paint that earlier layers left in `into`.
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (mask.get(x, y) == game::SprayPaintTemplate::kOpen &&
            paint.get(x, y) != painter.rtColor32)
          into.set(x, y, paint.get(x, y));
    // Marked once for the clipped area, and not at all when the stamp lies wholly outside.
    if (x1 > x0 && y1 > y0) into.markDirty({x0, y0, x1 - x0, y1 - y0});
  }

  std::array<engine::Image, kLayers> layers_, filmLayers_;
  engine::Image shown_, filmShown_, brush_;
  std::vector<std::unique_ptr<engine::Image>> setPictures_;
  // Declared after the images they point to: members are destroyed in reverse order, so the
  // painters go first.
  std::unique_ptr<game::SprayPaintTemplate> spray_, films_;
  std::unique_ptr<game::Penqi> penqi_;
  engine::Ref<engine::GameObject> can_;
  bool looping_ = false;
  float progress_ = 0.0f;
};

void buildMoban(engine::World& world) {
  engine::CameraComponent* cam = buildCraftRoom(world);
  // The template film takes presses and drags.
  if (cam) cam->gameObject().AddComponent<engine::PhysicsRaycaster>()->eventMask = 1u << kFilmLayer;
  engine::GameObject& canvas = makeCanvasRoot(world, "Canvas", 0)->gameObject();
  engine::GameObject* root = world.CreateGameObject("moban_Paint_Mgr");
  auto* parts = root->AddComponent<MobanSceneParts>();
  parts->sceneName = kLabel;
  buildStepBar(world, canvas, *parts, kSteps);
  // Must sit on the same object as the parts, because layFilms() finds it with GetComponent.
  root->AddComponent<game::moban_Ctr>();
  auto* mgr = root->AddComponent<game::moban_Paint_Mgr>();
  // Scene and tools are the same object behind two interfaces; the link back to the manager closes
  // the circle before the shared panels are built.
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
  // Stores the builder under this scene's key; nothing is created here.
  world.scenes().replace(game::paint_moban, buildMoban);
}

}  // namespace assets
