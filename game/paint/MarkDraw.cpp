/*
 * Draws marker ink where a tip touches a mesh on the mark layer. Trigger callbacks supply the
 * tip's position and a way to cast rays; the contact step samples the path since the last
 * position, turns hits into texels and stamps them together. SwitchCollider changes only flags,
 * and the component passes the collider flag on at its next update. The loop sound starts on
 * contact and stops after a release over the mark layer or a delay after contact ends.
 */
#include "game/paint/MarkDraw.h"

#include "engine/physics/PhysicsComponents.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "game/paint/PaintGameLinks.h"
#include "game/paint/PaintSurface.h"

namespace game {

void MarkDraw::InitCollider(const MarkerInk& ink, int id) {
  ink_ = ink;
  curMarkId = id;
}

void MarkDraw::SwitchCollider(bool isOpen) {
  // A repeated call with the same state returns here, so colliderSpray changes only together with
  // canDraw.
  if (canDraw == isOpen) return;
  canDraw = isOpen;
  colliderSpray = isOpen;
}

// A step's samples are cast as one set of parallel rays and stamped as one batch: the same texels
// as ray by ray and stamp by stamp.
void MarkDraw::OnContactStay(const glm::vec3& position, const DownRays& rays) {
  if (!rays) return;
  if (!isSoundPlay) {
    isSoundPlay = true;
    if (hooks_.playMarkLoop) hooks_.playMarkLoop();
  }
  // The previous position must be read before Begin replaces it with the current one; swapped, the
  // path would shrink to a single point.
  const std::vector<glm::vec3> samples = toolPathSamples(sampler_.previous(), position, kStep);
  sampler_.Begin(position);
  const std::vector<std::optional<glm::vec2>> uvs = rays(samples);
  // Asked once per step, so all hits of this batch are treated alike.
  const bool report = hooks_.isShowRecommend && hooks_.isShowRecommend();
  batch_.clear();
  for (const std::optional<glm::vec2>& uv : uvs) {
    if (!uv) continue;
    // Reported for each hit sample, before the drawing checks, so a hit counts even when canDraw
    // is false or there is no picture.
    if (report && hooks_.reportRecommendClick) hooks_.reportRecommendClick(curMarkId);
    if (!rt1) continue;
    if (std::optional<TexelPoint> p = mapTexel(*uv, rt1->width(), rt1->height()))
      batch_.push_back({p->x, p->y, ink_.colour});
  }
  if (canDraw && ink_.brush && rt1 && !batch_.empty())
    ink_.brush->stampAll(*rt1, batch_, brushSize);
}

// Clearing the flag lets the next contact start the loop again.
void MarkDraw::StopSound() {
  isSoundPlay = false;
  if (hooks_.pauseMarkLoop) hooks_.pauseMarkLoop();
}

void MarkDraw::Update(bool released, bool pointerOverUI,
                      const std::function<bool()>& releaseRayHits) {
  // The ray test comes last, so it is cast only on a release away from the interface.
  if (released && !pointerOverUI && releaseRayHits && releaseRayHits()) StopSound();
}

MarkDraw::Hooks markDrawGameHooks() {
  MarkDraw::Hooks hooks;
  hooks.playMarkLoop = [] { playEffect(SoundEnum::Mark, true); };
  hooks.pauseMarkLoop = pauseEffectLoop;
  hooks.reportRecommendClick = reportRecommendClick;
  hooks.isShowRecommend = isShowRecommend;
  return hooks;
}

void MarkDrawComponent::Bind(MarkDraw& tip) {
  tip_ = &tip;
  syncCollider();
}

void MarkDrawComponent::syncCollider() {
  if (!tip_) return;
  if (auto* c = GetComponent<engine::Collider>(); c && c->enabled() != tip_->colliderSpray)
    c->setEnabled(tip_->colliderSpray);
}

void MarkDrawComponent::update() {
  if (!tip_) return;
  const engine::Input& in = world().input();
  tip_->Update(in.GetMouseButtonUp(0), pointerOverInterface(world(), pointerOverUI), [&] {
    engine::CameraComponent* cam = engine::CameraComponent::main(world());
    if (!cam) return false;
    // The mask has just the mark layer's bit set, so other layers cannot satisfy the release test.
    engine::RayQuery query{MarkDraw::kReleaseRayLength, 1u << MarkDraw::kMarkLayer};
    return engine::PhysicsScene::of(world())
        .Raycast(cam->ScreenPointToRay(in.mousePosition()), query)
        .has_value();
  });
  syncCollider();
}

// Returns null without a bound tip, so callers may use tip_ after a non-null result.
engine::MeshCollider* MarkDrawComponent::target(engine::GameObject* other) const {
  if (!tip_ || !other || other->layer() != MarkDraw::kMarkLayer) return nullptr;
  return other->GetComponent<engine::MeshCollider>();
}

void MarkDrawComponent::onTriggerEnter(engine::GameObject* other) {
  // Starts the path at the entry point, so the stroke is not joined to the previous contact.
  if (target(other)) tip_->OnContactEnter(transform().position());
}

void MarkDrawComponent::onTriggerStay(engine::GameObject* other) {
  engine::MeshCollider* mesh = target(other);
  if (!mesh) return;
  engine::PhysicsScene& physics = engine::PhysicsScene::of(world());
  tip_->OnContactStay(transform().position(), [&](const std::vector<glm::vec3>& origins) {
    std::vector<std::optional<glm::vec2>> uvs;
    uvs.reserve(origins.size());
    // A miss still adds an empty entry, which OnContactStay skips.
    for (const auto& hit : physics.RaycastParallel(*mesh, origins, {0, -1, 0}))
      uvs.push_back(hit ? std::optional<glm::vec2>(hit->textureCoord()) : std::nullopt);
    return uvs;
  });
}

void MarkDrawComponent::onTriggerExit(engine::GameObject* other) {
  if (!target(other)) return;
  // Copied so the delayed stop reaches the tip bound at exit, even if Bind changes tip_ first.
  MarkDraw* tip = tip_;
  world().after(life(), MarkDraw::kSoundStopDelay, [tip] { tip->StopSound(); });
}

}  // namespace game
