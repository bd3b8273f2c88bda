/*
 * Sprays colour at the texel under a ray and can take back the last stroke. Each paint hit updates
 * the cycling colour, records the point in strokes and stamps it, so the record can rebuild the
 * surface. Undo restores a saved copy of the surface, or the clean look, and stamps the remaining
 * strokes after it. Copies are kept only while replayable_ holds, which ownVersion_ and
 * stampedSize_ verify around the stamps. Start() should come before painting, as it clears the
 * layers and picks the first colour.
 */
#include "game/paint/DrawOn3D_byPoint.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace game {

namespace {
// Invoking an empty std::function throws, so an unset hook is skipped here.
template <class F, class... A>
void call(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}
}  // namespace

DrawOn3D_byPoint::DrawOn3D_byPoint(const PaintTextures& textures,
                                   std::vector<SprayColorEntry> SprayPaintColorDic, Hooks hooks)
    : layers_(textures),
      replayBrush_(textures.base_brushTexture),
      colors_(std::move(SprayPaintColorDic)),
      hooks_(std::move(hooks)) {}

const SprayColorEntry* DrawOn3D_byPoint::find(int id) const {
  auto it = std::find_if(colors_.begin(), colors_.end(),
                         [&](const SprayColorEntry& e) { return e.id == id; });
  return it == colors_.end() ? nullptr : &*it;
}

void DrawOn3D_byPoint::Start() {
  DrawBlank();
  DrawBlank_dying();
  if (colors_.empty()) {
    engine::logError("spray painter has no catalogue colours: it paints in {}", "white");
  } else {
    cur_color = colors_.front().colors.OriginColor;
    curColorId = colors_.front().id;
  }
  brushColor = cur_color;
}

void DrawOn3D_byPoint::Update(const FingerInput& finger, const PaintRay& ray) {
  if (curPaintMode == PaintMode::stop) return;
  if (finger.held && isSpray) {
    if (curPaintMode == PaintMode::paint && !isSoundPlay) {
      call(hooks_.playSprayLoop);
      isSoundPlay = true;
    }
    // A miss while the finger is held does not end the stroke; lifting the finger or losing
    // isSpray does.
    if (auto uv = ray ? ray() : std::nullopt) paintHit(*uv, finger.time);
  } else {
    strokes.FingerUp();
  }
  if (finger.released && curPaintMode == PaintMode::paint && isSoundPlay) {
    call(hooks_.pauseSprayLoop);
    isSoundPlay = false;
  }
}

void DrawOn3D_byPoint::paintHit(glm::vec2 uv, float time) {
  // Each id is listed once, in order of first use, so UndoDraw's search for the last id finds that
  // same entry.
  if (std::find(colorIdList.begin(), colorIdList.end(), curColorId) == colorIdList.end()) {
    colorIdList.push_back(curColorId);
  }
  if (hooks_.isShowRecommend && hooks_.isShowRecommend())
    call(hooks_.reportRecommendClick, curColorId);
  // Comes before recording and stamping, because AddToSteps stores cur_color and Draw uses
  // brushColor.
  GradualColor(time);
  std::optional<TexelPoint> p = layers_.Map(uv);
  if (!p) return;
  if (curPaintMode == PaintMode::drying) {
    Draw_drying(p->x, p->y);
  } else if (curPaintMode == PaintMode::paint) {
    // On the first hit of a new stroke the surface still holds just the finished strokes, so this
    // is the moment to keep a copy; after AddToSteps and Draw it would be too late. Without a
    // stampedSize_ nothing has been stamped since the last clear.
    if (!strokes.isPainting && stampedSize_) {
      const int index = strokes.GetStepsCount();
      strokeBoundary(index, costBefore(index, *stampedSize_));
    }
    AddToSteps(p->x, p->y);
    Draw(p->x, p->y, brushSize);
  }
}

void DrawOn3D_byPoint::GradualColor(float time) {
  // A colour missing from the catalogue keeps painting flat in the current colour.
  if (const SprayColorEntry* e = find(curColorId)) cur_color = game::GradualColor(e->colors, time);
  brushColor = cur_color;
}

void DrawOn3D_byPoint::DrawBlank() {
  layers_.CopyBlank();
  // The clean surface is the replay of zero strokes, so tracking restarts here; the version is
  // read after the copy, which is a write of its own.
  replayable_ = layers_.textures().rt != nullptr;
  stampedSize_.reset();
  if (replayable_) ownVersion_ = layers_.textures().rt->version();
}

void DrawOn3D_byPoint::Draw(int x, int y, float size) {
  engine::Image* rt = layers_.textures().rt;
  if (!rt) return;
  // Tested before stamping, since the stamp itself changes the surface. A foreign write, or a
  // stamp at size 2 after one at size 1, cannot be reproduced by a one-size replay, and
  // replayable_ then stays false until a clear or a restored checkpoint.
  if (rt->version() != ownVersion_ || (stampedSize_ && *stampedSize_ != size)) replayable_ = false;
  layers_.Draw(x, y, size, brushColor);
  stampedSize_ = size;
  ownVersion_ = rt->version();
}

// Collects what a replay depends on besides the strokes: size, surface dimensions and the versions
// of the case and brush images.
StrokeCheckpoints::Key DrawOn3D_byPoint::replayKey(float size) const {
  const PaintTextures& t = layers_.textures();
  return {size, t.rt ? t.rt->width() : 0, t.rt ? t.rt->height() : 0,
          t.phoneCaseTexture ? t.phoneCaseTexture->version() : 0,
          t.base_brushTexture ? t.base_brushTexture->version() : 0};
}

int64_t DrawOn3D_byPoint::strokeCost(const Step& step, float size) const {
  const engine::Image* shape = layers_.textures().base_brushTexture;
  if (!shape) return 0;
  const engine::PixelRect c = coveredTexels(stampRect(0, 0, shape->width(), shape->height(), size));
  // Points times the stamp's covered area: 10 points with an 8 by 8 rectangle cost 640. Clipping
  // at the surface edge is not counted, and the cast comes first so that the product is computed
  // in 64 bits.
  return static_cast<int64_t>(step.points.size()) * c.w * c.h;
}

int64_t DrawOn3D_byPoint::costBefore(int index, float size) const {
  // The newest checkpoint knows the cost of the strokes it holds.
  const StrokeCheckpoints::Checkpoint* cp = checkpoints_.Best(index, replayKey(size));
  int64_t cost = cp ? cp->cost : 0;
  // With a checkpoint of 6 strokes and index 8, only strokes 6 and 7 are added to its stored cost.
  for (int s = cp ? cp->strokes : 0; s < index; ++s) cost += strokeCost(strokes.steps[s], size);
  return cost;
}

void DrawOn3D_byPoint::strokeBoundary(int index, int64_t cost) {
  engine::Image* rt = layers_.textures().rt;
  if (!rt || rt->version() != ownVersion_) replayable_ = false;
  if (replayable_ && stampedSize_) {
    checkpoints_.AtBoundary(index, cost, replayKey(*stampedSize_), *rt);
  }
}

void DrawOn3D_byPoint::UndoDraw() {
  call(hooks_.playClick);
  if (!colorIdList.empty()) {
    int id = colorIdList.back();
    call(hooks_.reportRevocation, id);
    if (strokes.GetStepsCount() > 0) {
      colorIdList.erase(std::find(colorIdList.begin(), colorIdList.end(), id));
    }
  }
  strokes.RemoveLast();
  // Replays from the newest checkpoint of the remaining strokes, or from the clean surface.
  const int count = strokes.GetStepsCount();
  // A copy with more strokes than remain would bring the undone stroke back.
  checkpoints_.DropAbove(count);
  int from = 0;
  int64_t cost = 0;
  const StrokeCheckpoints::Checkpoint* cp = checkpoints_.Best(count, replayKey(brushSize));
  if (cp && layers_.textures().rt) {
    copyOver(cp->surface, *layers_.textures().rt);
    from = cp->strokes;
    cost = cp->cost;
    // The restored surface equals the replay of its strokes at brushSize, so tracking resumes from
    // it even if it had been lost.
    replayable_ = true;
    stampedSize_ = brushSize;
    ownVersion_ = layers_.textures().rt->version();
  } else {
    DrawBlank();
  }
  lastUndo_ = {from, count - from, 0};
  // In runs of about the policy's budget, so that the surface at the end of each is there to keep.
  const int64_t budget = checkpoints_.policy().budgetTexels;
  for (int s = from; s < count;) {
    const int64_t runStart = cost;
    int to = s;
    // With a budget of 1000 and strokes of 400 each, a run takes three strokes. The budget must be
    // above zero, so that each run takes at least one stroke and the outer loop advances.
    while (to < count && cost - runStart < budget)
      cost += strokeCost(strokes.steps[to++], brushSize);
    replay(s, to);
    // The end of the last run is not offered here; the first hit of the next stroke does that.
    if (to < count) strokeBoundary(to, cost);
    s = to;
  }
}

void DrawOn3D_byPoint::replay(int from, int to) {
  engine::Image* rt = layers_.textures().rt;
  std::vector<StampAt> stamps;
  for (int s = from; s < to; ++s) {
    const Step& step = strokes.steps[s];
    for (size_t i = 0; i < step.points.size(); ++i) {
      // A point without a recorded colour of its own falls back to its stroke's colour.
      brushColor = i < step.pointsColors.size() ? step.pointsColors[i] : step.color;
      stamps.push_back({step.points[i].posx, step.points[i].posy, brushColor});
    }
  }
  // Adds up over the runs of one undo; UndoDraw resets the trace before the first.
  lastUndo_.replayedStamps += stamps.size();
  if (!rt || stamps.empty()) return;
  if (rt->version() != ownVersion_ || (stampedSize_ && *stampedSize_ != brushSize)) {
    replayable_ = false;
  }
  replayBrush_.stampAll(*rt, stamps, brushSize);
  stampedSize_ = brushSize;
  ownVersion_ = rt->version();
}

void DrawOn3D_byPoint::SetCurBrushColor(int i) {
  // i is a catalogue id, not a position in the list; an unknown id changes nothing.
  const SprayColorEntry* e = find(i);
  if (!e) return;
  cur_color = e->colors.OriginColor;
  brushColor = cur_color;
  call(hooks_.showCanColor, i);
  curColorId = i;
}

void DrawOn3D_byPoint::CreatePenqiPre() {
  call(hooks_.createCan);
  call(hooks_.showCanColor, 0);
  isSpray = true;
}

void DrawOn3D_byPoint::DestroyPenqi() {
  call(hooks_.destroyCan);
  isSpray = false;
}

}  // namespace game
