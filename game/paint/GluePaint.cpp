/*
 * Lays glue along the path of a touching tool and measures how much of the picture is covered.
 * Trigger callbacks hand positions and a ray to the painter, which splits the movement into
 * samples; each ray hit becomes a stamp on both surfaces and a recorded point. Once a frame the
 * painter recounts coverage and grows rings around the recorded points. The flag colliderGlue
 * links the two halves: the frame update sets it from the finger, and the component copies it to
 * the collider that produces the contacts. The component does nothing until a painter is bound.
 */
#include "game/paint/GluePaint.h"

#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "game/core/InputTimeoutChecker.h"
#include "game/paint/PaintGameLinks.h"

namespace game {

namespace {
constexpr int kVisitEvery = 100;
constexpr int kPercentEvery = 3;  // frames
}  // namespace

// Integer division truncates the result. A fully covered 512 × 512 picture has 262144 texels, so
// unit is 2621; the loop visits 2622 texels and 262200 / 2621 gives 100.
int glueCoverage(const engine::Image& rt) {
  const int64_t texels = static_cast<int64_t>(rt.width()) * rt.height();
  const int64_t unit = texels / kVisitEvery;
  if (unit == 0) return 0;
  int64_t count = 0;
  for (int64_t i = 0; i < texels; i += kVisitEvery) {
    const int x = static_cast<int>(i % rt.width()), y = static_cast<int>(i / rt.width());
    if (rt.getBottomUp(x, y).r != 0) ++count;
  }
  return static_cast<int>(count * 100 / unit);
}

// The divisor is 4 × 1.5 = 6, so with c1 = 4 and c2 = 1 level 0 gives 1 and level 4 gives 1 + 3 ×
// 4 / 6 = 3: the last ring stops short of c1.
float ringScale(float c1, float c2, int level) {
  return c2 + (c1 - c2) * static_cast<float>(level) /
                  (static_cast<float>(GlueSurfaces::rippleLevel) * 1.5f);
}

GlueSurfaces::GlueSurfaces(const GlueTextures& textures)
    : t_(textures), brush_(textures.brushTexture) {
  const std::pair<const void*, const char*> needed[] = {{t_.rt, "rt"},
                                                        {t_.rt2, "rt2"},
                                                        {t_.brushTexture, "brushTexture"},
                                                        {t_.blankTexture, "blankTexture"},
                                                        {t_.whiteTexture, "whiteTexture"}};
  // A missing picture is only logged here; the drawing methods test their own pointers again
  // before use.
  for (const auto& [picture, name] : needed) {
    if (!picture) engine::logError("glue painter has no {}: what draws with it does nothing", name);
  }
}

void GlueSurfaces::Clear() {
  if (!t_.blankTexture) return;
  if (t_.rt) drawOver(*t_.blankTexture, *t_.rt);
  if (t_.rt2) drawOver(*t_.blankTexture, *t_.rt2);
}

// The texel is worked out from rt's size and reused on rt2, so the two pictures need equal sizes
// for their stamps to line up. The point is recorded even without rt2.
void GlueSurfaces::Stamp(glm::vec2 uv) {
  if (!t_.rt || !t_.brushTexture) return;
  std::optional<TexelPoint> p = mapTexel(uv, t_.rt->width(), t_.rt->height());
  if (!p) return;
  brush_.stamp(*t_.rt, p->x, p->y, c1_size, Rgba(1.0f));
  if (t_.rt2) brush_.stamp(*t_.rt2, p->x, p->y, c2_size, Rgba(1.0f));
  points.push_back({p->x, p->y, 0});
}

void GlueSurfaces::Tick(float dt) {
  if (++times % kPercentEvery == 0) CalPercent();
  rippleTime += dt;
  // The timer restarts from zero and drops the excess, so one call grows the rings at most once.
  // With dt = 0.0625 the fourth call reaches 0.25, ripples and discards the extra 0.05.
  if (rippleTime > onceRippleTime) {
    m_Ripple();
    rippleTime = 0;
  }
}

void GlueSurfaces::CalPercent() {
  if (t_.rt) percent = static_cast<float>(glueCoverage(*t_.rt));
}

// New points are appended at level 0 and live ones all age together, so older points never have a
// lower level and the finished ones form a prefix. posIndex is the length of that prefix and lets
// later passes skip it. A point is stamped at levels 0 to 4, and the pass that finds it at 5
// retires it.
void GlueSurfaces::m_Ripple() {
  for (size_t i = posIndex; i < points.size(); ++i) {
    m_point& p = points[i];
    if (p.level > rippleLevel) {
      ++posIndex;
      continue;
    }
    if (t_.rt2)
      brush_.stamp(*t_.rt2, p.posx, p.posy, ringScale(c1_size, c2_size, p.level), Rgba(1.0f));
    ++p.level;
  }
}

// Leaves rt alone, so the measured percentage does not change.
void GlueSurfaces::FillAll() {
  if (t_.rt2 && t_.whiteTexture) drawOver(*t_.whiteTexture, *t_.rt2);
}

GluePaint* GluePaint::instance_ = nullptr;

GluePaint::GluePaint(const GlueTextures& textures, Hooks hooks)
    : glue(textures), hooks_(std::move(hooks)) {
  if (instance_) engine::logWarn("a second glue painter replaces the scene's Instance");
  instance_ = this;
}

GluePaint::~GluePaint() {
  // Destroying an older painter must not clear the Instance of the one that replaced it.
  if (instance_ == this) instance_ = nullptr;
}

void GluePaint::Update(const FingerInput& finger, bool pointerOverUI, float dt) {
  if (!canDraw) return;
  if (finger.held && !pointerOverUI) colliderGlue = true;
  glue.Tick(dt);
  // Tested after the held state, so a frame that reports both ends with the collider flag off.
  if (finger.released && !pointerOverUI) {
    colliderGlue = false;
    OFFGlueSound();
  }
}

void GluePaint::OnContactStay(const glm::vec3& position, const ContactRay& ray) {
  if (!canDraw || !colliderGlue || !ray) return;
  // Contacts repeat every physics step; the flag keeps the loop from being started again each
  // time. OFFGlueSound clears it, so a later contact can restart the sound.
  if (!isSoundPlay) {
    isSoundPlay = true;
    if (hooks_.playGlueLoop) hooks_.playGlueLoop();
  }
  sampler_.Step(position, kStep, [&](const glm::vec3& origin) {
    if (std::optional<glm::vec2> uv = ray(origin)) glue.Stamp(*uv);
  });
}

void GluePaint::OFFGlueSound() {
  isSoundPlay = false;
  if (hooks_.pauseGlueLoop) hooks_.pauseGlueLoop();
}

void GluePaint::StartCircle(const glm::vec3&) {
  if (hooks_.placeHintAtCentre) hooks_.placeHintAtCentre();
}

GluePaint::Hooks glueGameHooks() {
  GluePaint::Hooks hooks;
  hooks.playGlueLoop = [] { playEffect(SoundEnum::Glue, true); };
  hooks.pauseGlueLoop = pauseEffectLoop;
  // The world and the canvas are looked up when the hint is requested, not when the hooks are
  // made.
  hooks.placeHintAtCentre = [] {
    engine::World* world = engine::World::current();
    engine::GameObject* canvas = world ? world->Find("Canvas") : nullptr;
    if (!InputTimeoutChecker::HasInstance() || !canvas) {
      engine::logInfo("glue painter: no input-timeout checker or no Canvas, no hint shown");
      return;
    }
    InputTimeoutChecker::Instance()->SetPosition({0, 0, 0}, &canvas->transform(), true);
  };
  return hooks;
}

void GluePaintComponent::Bind(GluePaint& painter) {
  painter_ = &painter;
  syncCollider();
}

void GluePaintComponent::syncCollider() {
  if (!painter_) return;
  if (auto* c = GetComponent<engine::Collider>(); c && c->enabled() != painter_->colliderGlue) {
    c->setEnabled(painter_->colliderGlue);
  }
}

void GluePaintComponent::update() {
  if (!painter_) return;
  const engine::Input& in = world().input();
  FingerInput finger{in.GetMouseButton(0), in.GetMouseButtonUp(0),
                     static_cast<float>(world().time().time)};
  painter_->Update(finger, pointerOverInterface(world(), pointerOverUI), world().time().deltaTime);
  syncCollider();
}

// A non-null result also proves that painter_ is set, which the enter and stay callbacks rely on.
engine::MeshCollider* GluePaintComponent::glueLayer(engine::GameObject* other) const {
  if (!painter_ || !other || !other->CompareTag(kGlueTag)) return nullptr;
  return other->GetComponent<engine::MeshCollider>();
}

void GluePaintComponent::onTriggerEnter(engine::GameObject* other) {
  // Restarts the path at the point of entry, so the first stay does not draw a line from where the
  // previous contact ended.
  if (glueLayer(other)) painter_->OnContactEnter(transform().position());
}

void GluePaintComponent::onTriggerStay(engine::GameObject* other) {
  engine::MeshCollider* mesh = glueLayer(other);
  if (!mesh) return;
  engine::PhysicsScene& physics = engine::PhysicsScene::of(world());
  const glm::vec3 backward = -transform().forward();
  painter_->OnContactStay(
      transform().position(), [&](const glm::vec3& origin) -> std::optional<glm::vec2> {
        auto hit = physics.Raycast(*mesh, {origin, backward}, GluePaint::kRayLength);
        if (!hit) return std::nullopt;
        return hit->textureCoord();
      });
}

// Re-entering within the delay does not cancel the stop: the next contact starts the loop again.
void GluePaintComponent::onTriggerExit(engine::GameObject* other) {
  if (!painter_ || !other || !other->CompareTag(kGlueTag)) return;
  // The pointer is copied so that the delayed call stops the painter bound at exit, even if
  // another is bound meanwhile.
  GluePaint* painter = painter_;
  world().after(life(), GluePaint::kSoundStopDelay, [painter] { painter->OFFGlueSound(); });
}

}  // namespace game
