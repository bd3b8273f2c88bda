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
  if (kept_.size() >= kKept) kept_.pop_front();
  kept_.push_back({strokes, key, surface});
}

const StrokeCheckpoints::Checkpoint* StrokeCheckpoints::Best(int strokes, const Key& key) const {
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
    if (it->strokes <= strokes && it->key == key) return &*it;
  }
  return nullptr;
}

void StrokeCheckpoints::DropAbove(int strokes) {
  while (!kept_.empty() && kept_.back().strokes > strokes) kept_.pop_back();
}

}  // namespace game
