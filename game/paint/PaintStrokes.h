#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/image/Image.h"
#include "game/paint/PaintSurface.h"

namespace game {

// One stamped texel: column from the left, row from the top.
struct m_Point {
  int32_t posx = 0;
  int32_t posy = 0;
  friend bool operator==(const m_Point&, const m_Point&) = default;
};

// One stroke: its points in painting order, the colour of each point where the painter cycles
// colours (empty otherwise) and the colour in use when the stroke began.
struct Step {
  std::vector<m_Point> points;
  std::vector<Rgba> pointsColors;
  Rgba color{1.0f};
};

// The strokes of a painter, oldest first, and whether one is open. A stroke opens on the first hit
// after the finger was up and closes on any frame the finger is not held; a miss while the finger
// stays down keeps it open.
class StrokeBook {
 public:
  explicit StrokeBook(bool perPointColors) : perPointColors_(perPointColors) {}

  // A hit at (x, y) painted in colour: opens a stroke if none is open, then records the point.
  void AddHit(int x, int y, const Rgba& colour);
  void FingerUp() { isPainting = false; }
  // Drops the newest stroke; false when there is none.
  bool RemoveLast();
  int GetStepsCount() const { return static_cast<int>(steps.size()); }

  std::vector<Step> steps;
  bool isPainting = false;

 private:
  bool perPointColors_;
};

// Where StrokeCheckpoints keeps copies.
struct CheckpointPolicy {
  // About 8 ms of stamping a soft 128² brush on one core; a restore is one surface copy.
  int64_t budgetTexels = int64_t{24} << 20;
  size_t kept = 8;  // copies at most, 4 MB each on a 1024² surface
};

// Copies of the surface at stroke boundaries, so that an undo replays only the strokes after the
// newest usable copy instead of all of them; the result is the same texels, since a replay is
// deterministic. A copy is usable for a replay with the same key: the stamp size, the surface's
// size, and the versions of the unpainted look and of the brush shape.
//
// Copies are placed by replay cost (texels stamped), not by stroke count, so that one undo replays
// about a budget's worth whatever the strokes' lengths. At the limit of copies the one whose
// neighbours lie closest goes, so the gaps stay even (and grow together) as painting goes on.
class StrokeCheckpoints {
 public:
  using Policy = CheckpointPolicy;
  struct Key {
    float size = 0;
    int width = 0, height = 0;
    uint64_t lookVersion = 0, brushVersion = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct Checkpoint {
    int strokes = 0;   // the surface holds strokes [0, strokes)
    int64_t cost = 0;  // texels stamped by strokes [0, strokes)
    Key key;
    engine::Image surface;
  };

  StrokeCheckpoints() = default;
  explicit StrokeCheckpoints(Policy policy) : policy_(policy) {}
  const Policy& policy() const { return policy_; }

  // At the boundary before stroke `strokes`, whose strokes cost `cost` in all: keeps a copy when
  // the newest copy with this key lies at least a budget back. Copies of another key go.
  void AtBoundary(int strokes, int64_t cost, const Key& key, const engine::Image& surface);
  // The newest copy of at most `strokes` strokes with this key, or nothing.
  const Checkpoint* Best(int strokes, const Key& key) const;
  // Forgets the copies holding more than `strokes` strokes.
  void DropAbove(int strokes);
  void Clear() {
    kept_.clear();
    spare_.clear();
  }
  // The texels held, copies and their spares (together never more than the policy's limit).
  size_t Bytes() const;

 private:
  void dropAt(size_t index);

  Policy policy_;
  std::deque<Checkpoint> kept_;    // oldest first
  std::vector<Checkpoint> spare_;  // dropped copies whose texels are reused
};

}  // namespace game
