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

// Copies of the surface at stroke boundaries, so that an undo replays only the strokes after the
// newest usable copy instead of all of them; the result is the same texels, since a replay is
// deterministic. A copy is usable for a replay with the same key: the stamp size, the surface's
// size, and the versions of the unpainted look and of the brush shape.
class StrokeCheckpoints {
 public:
  struct Key {
    float size = 0;
    int width = 0, height = 0;
    uint64_t lookVersion = 0, brushVersion = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct Checkpoint {
    int strokes = 0;  // the surface holds strokes [0, strokes)
    Key key;
    engine::Image surface;
  };
  static constexpr int kEvery = 16;   // strokes between copies
  static constexpr size_t kKept = 4;  // the newest copies kept

  // At the boundary before stroke `strokes`: keeps a copy when strokes is a multiple of kEvery and
  // no copy of that boundary is kept.
  void AtBoundary(int strokes, const Key& key, const engine::Image& surface);
  // The newest copy of at most `strokes` strokes with this key, or nothing.
  const Checkpoint* Best(int strokes, const Key& key) const;
  // Forgets the copies holding more than `strokes` strokes.
  void DropAbove(int strokes);
  void Clear() {
    kept_.clear();
    spare_.clear();
  }
  // The texels held, copies and their spares (together never more than kKept).
  size_t Bytes() const;

 private:
  std::deque<Checkpoint> kept_;    // oldest first
  std::vector<Checkpoint> spare_;  // dropped copies whose texels are reused
};

}  // namespace game
