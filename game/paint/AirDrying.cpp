/*
 * Stamps white into the drying layer wherever a ray from the dryer meets the painted surface,
 * leaving out texels the spray mask marks. AirDrying holds the painting rules and reaches the rest
 * of the game through hooks, while AirDryingComponent supplies input, the ray and the enable and
 * disable calls. OnEnable must come first, since painting waits for the mode it sets; OnDisable
 * passes the layer on to be kept.
 */
#include "game/paint/AirDrying.h"

#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "game/paint/PaintGameLinks.h"
#include "game/paint/PhotoController.h"
#include "game/paint/SprayPaint.h"

namespace game {

namespace {
constexpr int kPaintLayer = 9;
}  // namespace

AirDrying::AirDrying(const engine::Image* rt, engine::Image* rt2,
                     const engine::Image* brushTexture2, Hooks hooks)
    : rt_(rt), rt2_(rt2), brush_(brushTexture2), hooks_(std::move(hooks)) {
  if (!rt_ || !rt2_ || !brushTexture2)
    engine::logError("dryer painter lacks {}: it dries nothing",
                     !rt_ ? "rt" : (!rt2_ ? "rt2" : "brushTexture2"));
}

// The mask is read at its own size, which need not be that of this painter's surfaces; a texel
// outside it (a coordinate of exactly 1) is no pattern.
bool AirDrying::masked(glm::vec2 uv) const {
  const PaintedMask* mask = hooks_.patternMask ? hooks_.patternMask() : nullptr;
  if (!mask) return false;
  std::optional<TexelPoint> p = mapTexel(uv, mask->width(), mask->height());
  return p && mask->at(p->x, p->y);
}

void AirDrying::Update(bool held, bool pointerOverUI, const PaintRay& rayDown) {
  // These cheap tests come before rayDown, so no ray is cast on idle frames.
  if (curPaintMode == 0 || !held || pointerOverUI || !rayDown) return;
  std::optional<glm::vec2> uv = rayDown();
  if (!uv || curPaintMode != kDrying || !rt_ || !rt2_ || !brush_.shape()) return;
  // The texel is found with rt's size but stamped into rt2, so both need equal sizes: the middle
  // of a 512-wide rt is column 256, only a quarter of the way across a 1024-wide rt2.
  std::optional<TexelPoint> p = mapTexel(*uv, rt_->width(), rt_->height());
  if (!p || masked(*uv)) return;
  brush_.stamp(*rt2_, p->x, p->y, dryBushSize, Rgba(1.0f));
}

void AirDrying::OnDisable() {
  if (!rt2_) return;
  if (hooks_.keepPicture) hooks_.keepPicture("DryRt", *rt2_);
}

AirDrying::Hooks airDryingGameHooks() {
  AirDrying::Hooks hooks;
  hooks.patternMask = []() -> const PaintedMask* {
    SprayPaint* spray = SprayPaint::Instance();
    return spray ? &spray->isPainted : nullptr;
  };
  hooks.keepPicture = [](const std::string& name, const engine::Image& layer) {
    PhotoController::Instance()->SaveRenderTextureToTexture2D(layer, name);
  };
  return hooks;
}

void AirDryingComponent::Bind(AirDrying& painter) {
  painter_ = &painter;
  // A component enabled before binding has already had its onEnable with no painter; without this
  // call the mode would stay 0 and nothing would dry.
  if (isActiveAndEnabled()) painter.OnEnable();
}

void AirDryingComponent::onEnable() {
  if (painter_) painter_->OnEnable();
}

void AirDryingComponent::onDisable() {
  if (painter_) painter_->OnDisable();
}

void AirDryingComponent::update() {
  if (!painter_) return;
  const engine::Input& in = world().input();
  painter_->Update(in.GetMouseButton(0), pointerOverInterface(world(), pointerOverUI),
                   [this]() -> std::optional<glm::vec2> {
                     engine::Ray ray{transform().position(), {0, -1, 0}};
                     auto hit = engine::PhysicsScene::of(world()).Raycast(
                         ray, {AirDrying::kRayLength, 1u << kPaintLayer});
                     if (!hit) return std::nullopt;
                     return hit->textureCoord();
                   });
}

}  // namespace game
