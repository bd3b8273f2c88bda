#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/image/Image.h"

namespace game {

// The undo history of one surface. A snapshot is a grid of shared tiles: a new snapshot keeps a new
// copy only of the tiles that differ from the newest one, so the history grows with what was
// painted, not with how many strokes there were. A kept tile is packed losslessly: each channel
// stores every texel's difference from its left or upper neighbour, and painted surfaces are
// smooth, so most differences take a few bits. The newest snapshot is also held unpacked, so that
// a new snapshot is compared and an undo restored without unpacking what did not change.
// Restoring is bit-identical.
class TileSnapshots {
 public:
  static constexpr int kTile = 64;

  static int tilesAcross(int size) { return (size + kTile - 1) / kTile; }
  // Tile index of a width × height surface, row-major, clipped at its edges.
  static engine::PixelRect tileRect(size_t index, int width, int height);
  // Whether two pictures hold the same texels in r (inside both).
  static bool sameTexels(const engine::Image& a, const engine::Image& b,
                         const engine::PixelRect& r);

  // Forgets every snapshot and keeps the surface as the first one.
  void Reset(const engine::Image& surface);
  // The surface as the newest snapshot.
  void Push(const engine::Image& surface);
  // Drops the newest snapshot and writes the now newest into surface; the first snapshot is never
  // dropped (false, nothing changed).
  bool PopInto(engine::Image& surface);

  size_t count() const { return list_.size(); }
  // Bytes of pixels and tile tables held, the unpacked newest snapshot included, each shared tile
  // counted once.
  size_t bytesHeld() const;

 private:
  using Tile = std::shared_ptr<const std::vector<uint8_t>>;
  struct Snapshot {
    int width = 0, height = 0;
    std::vector<Tile> tiles;  // row-major, kTile × kTile texels each (clipped at the edges)
  };

  std::vector<Snapshot> list_;  // oldest first
  engine::Image newest_;        // the texels of list_.back()
  std::vector<uint8_t> scratch_;
};

}  // namespace game
