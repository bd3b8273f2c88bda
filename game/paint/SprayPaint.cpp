/*
 * Turns contacts between the spray can and the model into stamps on the paint surface, and keeps
 * the state that undo and drying read. The component feeds in finger input and physics contacts:
 * Update opens colliderSpray when the finger presses on the model, and only then does
 * OnContactStay walk the can's path and pass each ray hit to paintSample. A stroke begins with its
 * first mapped sample and ends on finger release, when surface and pattern state are snapshotted
 * together. OnEnable has to run before spraying, because it builds the colour list and sizes the
 * mask.
 */
#include "game/paint/SprayPaint.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"

namespace game {

namespace {

template <class F, class... A>
void call(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}

constexpr int kHandleModel = 2;
constexpr float kHandleCanHeight = 1.56f, kHandleCanDepth = 2.312f;

}  // namespace

SprayPaint* SprayPaint::instance_ = nullptr;

bool PaintedMask::at(int column, int row) const {
  if (column < 0 || row < 0 || column >= width_ || row >= height_) return false;
  // Cells lie row by row: in a grid 100 wide, column 5 of row 2 is cell 205.
  return cells_[static_cast<size_t>(row) * width_ + column] != 0;
}

void PaintedMask::set(int column, int row, bool value) {
  if (column < 0 || row < 0 || column >= width_ || row >= height_) return;
  cells_[static_cast<size_t>(row) * width_ + column] = value ? 1 : 0;
}

void PaintedMask::fill(const engine::PixelRect& r, bool value) {
  // The fill below does no bounds test of its own, so a stamp hanging over the edge must be cut to
  // the grid first.
  const engine::PixelRect in = engine::clipTo(r, width_, height_);
  for (int y = in.y; y < in.y + in.h; ++y) {
    std::fill_n(cells_.begin() + static_cast<ptrdiff_t>(y) * width_ + in.x, in.w, value ? 1 : 0);
  }
}

SprayPaint::SprayPaint(const PaintTextures& textures, NormalTest& normalTest,
                       PaintColorMap* sprayCatalogue, engine::PreferenceStore* prefs,
                       engine::Random& random, Hooks hooks)
    : paint_(textures),
      normalTest_(normalTest),
      catalogue_(sprayCatalogue),
      prefs_(prefs),
      random_(random),
      hooks_(std::move(hooks)) {
  if (instance_) engine::logWarn("a second spray painter replaces the scene's Instance");
  instance_ = this;
}

SprayPaint::~SprayPaint() {
  // A later painter may have taken the slot; only the current holder clears it.
  if (instance_ == this) instance_ = nullptr;
}

// Gives null both for an id not in the list and for an entry without a colour, so callers need one
// test.
const PaintColor* SprayPaint::find(int id) const {
  const PaintColorRef* c = SprayPaintColorDic.find(id);
  return c && *c ? c->get() : nullptr;
}

void SprayPaint::OnEnable(const glm::vec3& position) {
  enabled_ = true;
  PaintColorMap ordered;
  if (catalogue_) {
    // Trial colours not yet sprayed head the list, lent out as unlocked.
    for (auto& [id, colour] : *catalogue_) {
      if (!colour || !isTrialColor(id)) continue;
      if (prefs_ && prefs_->getInt(trialColorKey(id), 0) != 0) continue;
      // -1 means no unlock state has been put aside yet. This runs again each time the can is
      // shown; without the test, the second run would store the lent 1 over the real state.
      if (colour->IsTempUnLock == -1) colour->IsTempUnLock = colour->IsUnLock;
      colour->IsUnLock = 1;
      ordered.set(id, colour);
    }
    // The second pass adds the rest in catalogue order: ids 1, 2, 3 with 3 on trial come out as 3,
    // 1, 2.
    for (auto& [id, colour] : *catalogue_) {
      if (!ordered.contains(id)) ordered.set(id, colour);
    }
  }
  SprayPaintColorDic = std::move(ordered);
  if (SprayPaintColorDic.empty()) {
    engine::logWarn("spray painter has no spray colours; nothing is selected");
  } else {
    curColorId = SprayPaintColorDic.front().first;
    if (const PaintColor* c = find(curColorId)) cur_color = c->OriginColor;
  }
  colliderSpray = false;
  // The path restarts here, so the way from the can's earlier place is not sampled as spray.
  sampler_.Begin(position);
  const engine::Image* rt = paint_.textures().rt;
  // Without a surface the mask is 0 by 0, which reads false everywhere and ignores writes.
  isPainted = rt ? PaintedMask(rt->width(), rt->height()) : PaintedMask();
}

void SprayPaint::Init() {
  paint_.CopyBlank();
  paint_.DrawBlank_dying();
  // Comes after the blanks are drawn, so the history starts from the surface as they leave it.
  if (engine::Image* rt = paint_.textures().rt) layers_.Reset(*rt);
  normalTest_.InitNormal();
}

void SprayPaint::Update(const FingerInput& finger, bool pointerOverUI,
                        const std::function<bool()>& fingerRayHits) {
  if (curPaintMode == PaintMode::stop) return;
  // The ray cast stands last, so it is made only when the cheaper tests pass. A held finger only
  // switches the volume on; sliding off the model does not switch it off, the release below does.
  if (finger.held && isSpray && !pointerOverUI && fingerRayHits && fingerRayHits()) {
    colliderSpray = true;
  }
  if (!finger.released) return;
  colliderSpray = false;
  if (curPaintMode != PaintMode::paint) return;
  // A press that painted nothing adds no snapshot, which keeps the snapshots in step with
  // colorIdList, one entry per stroke.
  if (strokes.isPainting) {
    strokes.FingerUp();
    CopyRenderTexture();
  }
  if (isSoundPlay) {
    isSoundPlay = false;
    call(hooks_.pauseSprayLoop);
  }
}

void SprayPaint::OnContactEnter(const glm::vec3& position) {
  sampler_.Begin(position);
}

void SprayPaint::OnContactStay(const glm::vec3& position, float time, const DownRay& rayDown) {
  if (!enabled_ || !colliderSpray || !rayDown) return;
  // One spacing is drawn per call and holds for all points the sampler yields in it. A point whose
  // ray misses is skipped without ending the walk.
  float step = random_.range(kMinStep, kMaxStep);
  sampler_.Step(position, step, [&](const glm::vec3& origin) {
    if (std::optional<glm::vec2> uv = rayDown(origin)) paintSample(*uv, time);
  });
}

void SprayPaint::paintSample(glm::vec2 uv, float time) {
  if (hooks_.isShowRecommend && hooks_.isShowRecommend()) {
    call(hooks_.reportRecommendClick, curColorId);
  }
  // isSoundPlay lets the loop start once, at the first sample where the can moves; Update clears
  // it on release.
  if (curPaintMode == PaintMode::paint && !isSoundPlay && penqi_ && penqi_->isMove) {
    isSoundPlay = true;
    call(hooks_.playSprayLoop);
  }
  if (const PaintColor* c = find(curColorId)) {
    // Worked out anew for each sample, so the colour shifts with time between the two ends even
    // within a stroke.
    cur_color = GradualColor({c->OriginColor, c->TargetColor}, time);
  }
  std::optional<TexelPoint> p = paint_.Map(uv);
  if (!p) return;
  if (curPaintMode == PaintMode::drying) {
    paint_.Draw_drying(p->x, p->y, dryBushSize);
  } else if (curPaintMode == PaintMode::paint) {
    // Must precede AddHit, while isPainting still tells a new stroke from a running one.
    if (!strokes.isPainting) colorIdList.push_back(curColorId);
    strokes.AddHit(p->x, p->y, cur_color);
    Draw(p->x, p->y, brushSize);
  }
}

void SprayPaint::Draw(int x, int y, float size) {
  const PaintTextures& t = paint_.textures();
  if (!t.rt || !t.base_brushTexture) return;
  StampRect rect =
      stampRect(x, y, t.base_brushTexture->width(), t.base_brushTexture->height(), size);
  // Id 12 is stamped as plain colour, id 13 as a pattern. Both branches return the texels written
  // and give normalTest_ the same stamp rectangle.
  const bool pattern = curColorId >= kFirstPatternColor;
  engine::PixelRect painted;
  if (pattern) {
    painted = normalTest_.DefaultPattern(rect, *t.rt, curColorId);
  } else {
    painted = paint_.Draw(x, y, size, cur_color);
    normalTest_.TestNormal(rect, curColorId);
  }
  // Plain colour clears the mask and a pattern sets it: id 13 followed by id 5 on the same texels
  // leaves them false.
  markMask(painted, pattern);
}

// The dryer reads the mask, so it follows exactly the texels the colour stamp painted.
void SprayPaint::markMask(const engine::PixelRect& painted, bool pattern) {
  const PaintTextures& t = paint_.textures();
  if (!t.rt2) return;
  // Only texels inside both the drying layer and the mask, which has the paint surface's size.
  isPainted.fill(engine::clipTo(painted, t.rt2->width(), t.rt2->height()), pattern);
}

void SprayPaint::OnBrushSizeSlider(float v) {
  if (!std::isfinite(v)) {
    engine::logWarn("spray painter: brush size {} is not a number; it stays {}", v, brushSize);
    return;
  }
  // Maps 0 to size 1, 0.5 to 3 and 1 to 5, so the slider's zero still sprays.
  brushSize = 4 * v + 1;
}

// Surface and pattern histories grow together, because UndoDraw steps both back for one stroke.
void SprayPaint::CopyRenderTexture() {
  if (engine::Image* rt = paint_.textures().rt) layers_.Push(*rt);
  normalTest_.CopyRenderTexture();
}

void SprayPaint::UndoDraw() {
  call(hooks_.playClick);
  if (!colorIdList.empty()) {
    int id = colorIdList.back();
    colorIdList.pop_back();
    // The id is passed on only when its last stroke goes. With strokes 13, 14, 13 the first undo
    // passes -1, as a 13 remains; the second passes 14.
    bool stillUsed = std::ranges::find(colorIdList, id) != colorIdList.end();
    normalTest_.SetRenderTexture(stillUsed ? -1 : id);
  }
  if (engine::Image* rt = paint_.textures().rt) layers_.PopInto(*rt);
}

void SprayPaint::SetCurBrushColor(int i) {
  const PaintColor* c = find(i);
  // An unknown id changes nothing, so can and painter keep showing the same colour.
  if (!c) return;
  cur_color = c->OriginColor;
  if (penqi_) penqi_->SetColor(i);
  curColorId = i;
}

void SprayPaint::CreatePenqiPre(Penqi& can) {
  // The can is borrowed, not owned: it must outlive its use here, and DestroyPenqi only hides it
  // and keeps the pointer.
  penqi_ = &can;
  // The list's first colour is also the one OnEnable selects, so the can matches the painter's
  // choice.
  if (!SprayPaintColorDic.empty()) can.SetColor(SprayPaintColorDic.front().first);
  isSpray = true;
  if (hooks_.modeIndex && hooks_.modeIndex() == kHandleModel) {
    can.position.y = kHandleCanHeight;
    can.position.z = kHandleCanDepth;
    can.positionShift.y = 0;
  }
}

void SprayPaint::DestroyPenqi() {
  if (penqi_) penqi_->shown = false;
}

void SprayPaint::Save() {
  const engine::Image* rt = paint_.textures().rt;
  if (!rt) {
    engine::logWarn("spray surface not kept: the painter has no surface");
    return;
  }
  call(hooks_.keepPicture, std::string("PaintRt"), *rt);
}

}  // namespace game

namespace game {

namespace {
constexpr int kPaintLayer = 9;
constexpr float kFingerRayLength = 5000;
}  // namespace

void SprayPaintComponent::Bind(SprayPaint& p) {
  painter = &p;
  // A component that went live before it had a painter skipped onEnable's work, so it is done now.
  if (isActiveAndEnabled()) onEnable();
}

// Before Bind (while the scene is being built) there is nothing to enable yet.
void SprayPaintComponent::onEnable() {
  if (!painter) return;
  painter->OnEnable(transform().position());
  syncCollider();
}

void SprayPaintComponent::onDisable() {
  if (painter) painter->OnDisable();
}

void SprayPaintComponent::syncCollider() {
  // The painter only holds a flag; this carries it to the physics collider, and touches the
  // collider only on a change. Callers must have checked painter.
  if (auto* c = GetComponent<engine::Collider>(); c && c->enabled() != painter->colliderSpray) {
    c->setEnabled(painter->colliderSpray);
  }
}

void SprayPaintComponent::update() {
  if (!painter) return;
  const engine::Input& in = world().input();
  FingerInput finger{in.GetMouseButton(0), in.GetMouseButtonUp(0),
                     static_cast<float>(world().time().time)};
  bool overUI = pointerOverUI && pointerOverUI();
  auto fingerRayHits = [&] {
    engine::CameraComponent* cam = engine::CameraComponent::main(world());
    if (!cam) {
      engine::logWarn("spray painter: no main camera to cast the finger ray from");
      return false;
    }
    engine::Ray ray = cam->ScreenPointToRay(in.mousePosition());
    // The query takes a bit mask: layer 9 alone is 1u << 9, or 512.
    engine::RayQuery query{kFingerRayLength, 1u << kPaintLayer};
    return engine::PhysicsScene::of(world()).Raycast(ray, query).has_value();
  };
  painter->Update(finger, overUI, fingerRayHits);
  syncCollider();
}

engine::MeshCollider* SprayPaintComponent::paintable(engine::GameObject* other) const {
  // Also covers the unbound painter, so the trigger handlers may use painter once this returns a
  // mesh.
  if (!painter || !other || other->layer() != kPaintLayer) return nullptr;
  return other->GetComponent<engine::MeshCollider>();
}

void SprayPaintComponent::onTriggerEnter(engine::GameObject* other) {
  if (paintable(other)) painter->OnContactEnter(transform().position());
}

void SprayPaintComponent::onTriggerStay(engine::GameObject* other) {
  engine::MeshCollider* mesh = paintable(other);
  if (!mesh) return;
  engine::PhysicsScene& physics = engine::PhysicsScene::of(world());
  painter->OnContactStay(transform().position(), static_cast<float>(world().time().time),
                         [&](const glm::vec3& origin) -> std::optional<glm::vec2> {
                           auto hit = physics.Raycast(*mesh, {origin, {0, -1, 0}});
                           if (!hit) return std::nullopt;
                           return hit->textureCoord();
                         });
}

}  // namespace game
