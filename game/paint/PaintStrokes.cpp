/*
 * Records painted points as strokes and keeps copies of the surface that shorten the replay after
 * an undo. A hit extends the open stroke; at a stroke boundary AtBoundary may copy the surface,
 * and Best later picks the copy to resume from. Strokes and copies both run oldest first, and
 * AtBoundary relies on costs that grow with the stroke count.
 */
#include "game/paint/PaintStrokes.h"

#include <cstdint>

namespace game {

void StrokeBook::AddHit(int x, int y, const Rgba& colour) {
  // steps is public and can be emptied while isPainting is still set, so both are tested before
  // back() is used.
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
  // Closes the stroke as well, or the next hit of a held finger would extend the stroke before it.
  isPainting = false;
  return true;
}

void StrokeCheckpoints::AtBoundary(int strokes, int64_t cost, const Key& key,
                                   const engine::Image& surface) {
  if (strokes <= 0 || policy_.kept == 0) return;
  DropAbove(strokes - 1);
  // Backwards, because dropAt shifts the later copies down by one.
  for (size_t i = kept_.size(); i-- > 0;) {
    if (!(kept_[i].key == key)) dropAt(i);
  }
  if (cost - (kept_.empty() ? 0 : kept_.back().cost) < policy_.budgetTexels) return;
  if (kept_.size() >= policy_.kept) {
    // The copy whose neighbours (the clean surface first, this boundary last) lie closest.
    size_t best = 0;
    int64_t bestGap = INT64_MAX;
    for (size_t i = 0; i < kept_.size(); ++i) {
      // Costs of 30, 56 and 90 with a new 120 give spans of 56, 60 and 64, so the first copy goes.
      const int64_t next = i + 1 < kept_.size() ? kept_[i + 1].cost : cost;
      const int64_t gap = next - (i > 0 ? kept_[i - 1].cost : 0);
      if (gap < bestGap) best = i, bestGap = gap;
    }
    dropAt(best);
  }
  // A copy no longer needed lends its texels, so that keeping one does not allocate.
  Checkpoint c;
  if (!spare_.empty()) {
    c = std::move(spare_.back());
    spare_.pop_back();
  }
  c.strokes = strokes;
  c.cost = cost;
  c.key = key;
  c.surface = surface;
  kept_.push_back(std::move(c));
}

void StrokeCheckpoints::dropAt(size_t index) {
  spare_.push_back(std::move(kept_[index]));
  kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(index));
}

// The result points into kept_, so it must be used before the next AtBoundary, DropAbove or Clear.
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
  while (!kept_.empty() && kept_.back().strokes > strokes) dropAt(kept_.size() - 1);
}

}  // namespace game
