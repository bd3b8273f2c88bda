/*
 * Makes the spray can and the painters behind it. The constructor prepares the relief painter and
 * then the spray painter that uses it, both working on images that caseMaterial puts on the case.
 * make() sets a can object into the world, with a Penqi for its handling and a trigger volume for
 * its reach, and connects it to the spray painter; destroy() undoes that and keeps the painters,
 * so a can may be made again. setMode chooses between stopping, painting and drying.
 */
#include "assets/scenes/SprayCan.h"

#include <map>

#include "assets/templates/ModelTemplates.h"
#include "assets/templates/PaintTargets.h"
#include "assets/templates/TemplateParts.h"
#include "assets/templates/ToolTemplates.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "game/content/ReadInfo.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/paint/PaintGameLinks.h"

namespace assets {
namespace {

constexpr const char* kPatternFolder = "Texture/Pattern";  // the colours from 13 on
constexpr float kCanRise = 0.04f;   // the can's volume centre over the tools' working height
constexpr float kCanReach = 0.06f;  // radius of the spray volume: it reaches the case below
constexpr float kCanScale = 0.5f;

// Where the can hovers: over the staged case as over a phone case at the model origin, so that
// its volume reaches a case that works lower (a flat case) as well.
glm::vec3 canPosition(engine::World& world) {
  glm::vec3 at = kToolOrigin + glm::vec3(0.0f, kCanRise, 0.0f);
  // A stage 0.03 below the model origin lowers the can from 0.04 to 0.01 over the tools' height; a
  // stage above the origin changes nothing, because the shift is capped at 0.
  if (const auto* stage = world.FindObjectOfType<game::CaseAni_ctr>())
    at.y += std::min(stage->transform().position().y - kModelOrigin.y, 0.0f);
  return at;
}

const engine::Image* packPicture(const std::string& path) {
  // Pictures of the pack outlive every scene; the painters keep plain pointers to them.
  static std::map<std::string, std::shared_ptr<const engine::Image>> kept;
  // One map entry for each path owns its picture. A failed lookup leaves the entry null, so the
  // next call tries again and warns again.
  auto& picture = kept[path];
  if (!picture) picture = engine::resources().texture(path);
  if (!picture) engine::logWarn("spray can: no picture {} in the content pack", path);
  return picture.get();
}

game::PaintColorMap* catalogue() {
  // Points into ReadInfo's own map and copies nothing, so the colours must stay there while the
  // painters and the can use them.
  if (game::ReadInfo::HasInstance()) return &game::ReadInfo::Instance()->SprayPaintColorDic;
  engine::logWarn("spray can: no colour catalogue; the colour list stays empty");
  return nullptr;
}

game::ReliefPictures reliefPictures() {
  game::ReliefPictures pictures{packPicture("Texture/Relief/Plain"),
                                packPicture("Texture/Relief/Poison"),
                                packPicture("Texture/Relief/Mud"),
                                packPicture("Texture/Relief/Asphalt"),
                                {}};
  // The four pictures above may be null when missing, but a pattern that fails to load is left out
  // of the list, so the list holds no nulls.
  for (const engine::ResourceEntry* e :
       engine::resources().list(kPatternFolder, engine::ResourceKind::Texture))
    if (const engine::Image* p = packPicture(e->path)) pictures.defaultTextures.push_back(p);
  return pictures;
}

game::SprayPaint::Hooks sprayHooks() {
  game::SprayPaint::Hooks hooks;
  hooks.playClick = [] { game::playEffect(game::SoundEnum::Click, false); };
  hooks.playSprayLoop = [] { game::playEffect(game::SoundEnum::Spray, true); };
  hooks.pauseSprayLoop = game::pauseEffectLoop;
  hooks.reportRecommendClick = game::reportRecommendClick;
  hooks.isShowRecommend = game::isShowRecommend;
  hooks.modeIndex = game::modeIndex;
  // Nothing is stored in this hook; it only logs the picture's name.
  hooks.keepPicture = [](const std::string& name, const engine::Image&) {
    engine::logInfo("spray painter: no photo controller, {} not kept", name);
  };
  return hooks;
}

}  // namespace

SprayCan::SprayCan()
    : relief_(PaintTargets::kSize, PaintTargets::kSize, {128, 128, 255, 255}),
      random_(engine::random().nextU64()) {
  PaintTargets& t = paintTargets();
  // The drying layer is shared through paintTargets and not owned here, so what an earlier can
  // left in it is wiped. The paint layer is not touched at this point.
  t.drying.fill({0, 0, 0, 0});
  game::PaintColorMap* colours = catalogue();
  normal_ = std::make_unique<game::NormalTest>(&relief_, reliefPictures(), colours,
                                               &engine::prefs(), game::NormalTest::Hooks{});
  // Comes after normal_, because the spray painter takes a reference to it; both use the same
  // colour catalogue and preferences.
  spray_ = std::make_unique<game::SprayPaint>(
      game::PaintTextures{&t.paint, &t.drying, packPicture("Texture/Case/Blank"),
                          packPicture("Texture/Case/Clear"), packPicture("Texture/Brush/Spray"),
                          packPicture("Texture/Brush/Dry")},
      *normal_, colours, &engine::prefs(), random_, sprayHooks());
  spray_->Init();
}

SprayCan::~SprayCan() = default;

engine::Material SprayCan::caseMaterial() const {
  engine::Material m("case");
  m.properties.setTexture(engine::kBaseMap,
                          const_cast<engine::Image*>(packPicture("Texture/Case/Blank")));
  // The material points at the live images, so new paint shows without building it again. It also
  // points at relief_, so this SprayCan must outlive every use of the material.
  m.properties.setTexture(engine::kPaintSurface, &paintTargets().paint);
  m.properties.setTexture(engine::kDryingLayer, &paintTargets().drying);
  m.properties.setTexture(engine::kReliefLayer, const_cast<engine::Image*>(&relief_));
  return m;
}

// The caller owns the Penqi and receives it through the reference. The can's component is bound to
// that object, so the caller must keep it as long as the can stands. A missing mesh gives a can
// that works but is not seen.
engine::GameObject* makeCanObject(engine::World& world, std::unique_ptr<game::Penqi>& penqi) {
  engine::GameObject* can = world.CreateGameObject("Penqi");
  can->transform().setPosition(canPosition(world));
  engine::GameObject* body = makeChild(world, *can, "Body");
  body->transform().setLocalScale(glm::vec3(kCanScale));
  if (auto mesh = engine::resources().mesh("Mesh/Tool/SprayCan")) {
    engine::Material look("lit");
    look.properties.setColor(engine::kBaseColor, {0.95f, 0.6f, 0.7f, 1.0f});
    showMesh(*body, mesh, look);
  } else {
    engine::logWarn("spray can: no mesh Mesh/Tool/SprayCan in the content pack");
  }
  game::Penqi::Effects effects;
  // The wiggle moves the body child alone, so the can object, which carries the spray volume, is
  // not shaken with it.
  effects.playWiggle = game::PenqiComponent::wiggleOf(body->transform());
  effects.stopWiggle = game::PenqiComponent::stopWiggleOf(body->transform());
  penqi = std::make_unique<game::Penqi>([&world] { return game::pointerOverInterface(world, {}); },
                                        catalogue(), std::move(effects), false);
  can->AddComponent<game::PenqiComponent>()->Bind(*penqi, body->transform());
  return can;
}

void SprayCan::make(engine::World& world) {
  // A can that already stands is kept, so repeated calls do not stack cans or replace a Penqi in
  // use.
  if (can_) return;
  engine::GameObject* can = makeCanObject(world, penqi_);
  auto* volume = can->AddComponent<engine::SphereCollider>();
  volume->isTrigger = true;
  // The centre is 0.04 over the tools' height on an unlowered can, so a radius of 0.06 reaches
  // 0.02 below that height. kCanScale applies to the body only and does not shrink this volume.
  volume->radius = kCanReach;
  spray_->CreatePenqiPre(*penqi_);
  can->AddComponent<game::SprayPaintComponent>()->Bind(*spray_);
  can_ = can;
}

void SprayCan::destroy() {
  // The painter lets go of the can before the object is removed, and this call is made even when
  // no can stands. penqi_ is kept until the next make() replaces it.
  spray_->DestroyPenqi();
  if (engine::GameObject* can = can_.get()) {
    can->SetActive(false);
    can->world().Destroy(can);
  }
  can_ = nullptr;
}

void SprayCan::setMode(game::SprayDesignTools::SprayMode mode) {
  static constexpr game::SprayPaint::PaintMode kModes[] = {game::SprayPaint::PaintMode::stop,
                                                           game::SprayPaint::PaintMode::paint,
                                                           game::SprayPaint::PaintMode::drying};
  // The mode's number is the index into the table, so the table must follow the order of
  // SprayMode: 0 stops, 1 paints and 2 dries.
  spray_->curPaintMode = kModes[static_cast<int>(mode)];
}

}  // namespace assets
