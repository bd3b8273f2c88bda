#include "game/paint/PaintStrokes.h"

namespace game {

void StrokeBook::AddHit(int x, int y, const Rgba& colour) {
  if (!isPainting || steps.empty()) {
    steps.push_back({{}, {}, colour});
    isPainting = true;
  }
  Step& last = steps.back();
  last.points.push_back({x, y});
  if (perPointColors_) last.pointsColors.push_back(colour);
}

bool StrokeBook::RemoveLast() {
  if (steps.empty()) return false;
  steps.pop_back();
  isPainting = false;
  return true;
}

void StrokeCheckpoints::AtBoundary(int strokes, const Key& key, const engine::Image& surface) {
  if (strokes <= 0 || strokes % kEvery != 0) return;
  DropAbove(strokes - 1);
  // A copy no longer needed lends its texels, so that keeping one does not allocate.
  Checkpoint c;
  if (kept_.size() >= kKept) {
    c = std::move(kept_.front());
    kept_.pop_front();
  } else if (!spare_.empty()) {
    c = std::move(spare_.back());
    spare_.pop_back();
  }
  c.strokes = strokes;
  c.key = key;
  c.surface = surface;
  kept_.push_back(std::move(c));
}

const StrokeCheckpoints::Checkpoint* StrokeCheckpoints::Best(int strokes, const Key& key) const {
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
    if (it->strokes <= strokes && it->key == key) return &*it;
  }
  return nullptr;
}

size_t StrokeCheckpoints::Bytes() const {
  size_t bytes = 0;
  for (const Checkpoint& c : kept_) bytes += c.surface.byteSize();
  for (const Checkpoint& c : spare_) bytes += c.surface.byteSize();
  return bytes;
}

void StrokeCheckpoints::DropAbove(int strokes) {
  while (!kept_.empty() && kept_.back().strokes > strokes) {
    spare_.push_back(std::move(kept_.back()));
    kept_.pop_back();
  }
}

}  // namespace game
