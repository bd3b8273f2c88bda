#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/image/Image.h"
#include "engine/platform/PreferenceStore.h"
#include "game/content/ReadInfo.h"
#include "game/paint/PaintSurface.h"

namespace game {

// The undo history of one surface. A snapshot is a grid of shared tiles: a new snapshot keeps a new
// copy only of the tiles that differ from the newest one, so the history grows with what was
// painted, not with how many strokes there were. A kept tile stores runs of equal texels (spray
// paint is flat inside each stamp) or, where that is no smaller, the texels themselves.
// Restoring is bit-identical.
class TileSnapshots {
 public:
  static constexpr int kTile = 64;

  // One tile's texels, row-major: runs of equal texels, or raw texels when runs is empty.
  struct Packed {
    std::vector<engine::Color32> texels;  // one per run, or every texel
    std::vector<uint16_t> runs;           // run lengths
    size_t bytes() const { return texels.size() * sizeof(engine::Color32) + runs.size() * 2; }
  };

  // Forgets every snapshot and keeps the surface as the first one.
  void Reset(const engine::Image& surface);
  // The surface as the newest snapshot.
  void Push(const engine::Image& surface);
  // Drops the newest snapshot and writes the now newest into surface; the first snapshot is never
  // dropped (false, nothing changed).
  bool PopInto(engine::Image& surface);

  size_t count() const { return list_.size(); }
  // Bytes of pixels and tile tables held, each shared tile counted once.
  size_t bytesHeld() const;

 private:
  using Tile = std::shared_ptr<const Packed>;
  struct Snapshot {
    int width = 0, height = 0;
    std::vector<Tile> tiles;  // row-major, kTile × kTile texels each (clipped at the edges)
  };
  static Snapshot capture(const engine::Image& surface, const Snapshot* previous);

  std::vector<Snapshot> list_;  // oldest first
};

// The relief pictures of the spray colours. All are read at the texel positions of the surfaces.
struct ReliefPictures {
  const engine::Image* originalTexture = nullptr;     // plain relief
  const engine::Image* poisonTexture = nullptr;       // special id 0
  const engine::Image* pooTexture = nullptr;          // special id 1
  const engine::Image* asphaltTexture = nullptr;      // special id 2
  std::vector<const engine::Image*> defaultTextures;  // pattern pictures of colours 13 on
};

// The relief layer beside the spray surface: special colours stamp their own relief picture, the
// others restore the plain one; the first special stamp starts the case effect.
class NormalTest {
 public:
  static constexpr int kPatternSpecialId = 13;

  // What the relief layer tells the rest of the game; any may be left empty.
  struct Hooks {
    std::function<void(int)> deleteNew;          // DeleteNew (colour id)
    std::function<void(Rgba)> createCaseEffect;  // CreateCaseEffect (effect colour)
    std::function<void()> destroyCaseEffect;     // DestroyCaseEffect
  };

  // targetRT is the live relief surface the material shows as "Nor"; it stays the same picture,
  // so the material is bound to it once.
  NormalTest(engine::Image* targetRT, ReliefPictures pictures, const PaintColorMap* catalogue,
             engine::PreferenceStore* prefs, Hooks hooks);

  // The plain relief over the surface and its first snapshot.
  void InitNormal();
  void TestNormal(const StampRect& stampRect, int colorId);
  // Returns the texels of drawRT it painted.
  engine::PixelRect DefaultPattern(const StampRect& stampRect, engine::Image& drawRT, int colorId);
  void CopyRenderTexture();
  void SetRenderTexture(int curId);

  const TileSnapshots& renderTextureLayers() const { return layers_; }
  bool isFist = true;
  int originalColorId = -1;

 private:
  // Plain-relief tiles: a plain stamp over them changes nothing, so it is skipped.
  void findPlainTiles();
  bool allPlain(const engine::PixelRect& r) const;
  void markNotPlain(const engine::PixelRect& r);

  engine::Image* targetRT_;
  ReliefPictures pictures_;
  const PaintColorMap* catalogue_;
  engine::PreferenceStore* prefs_;
  Hooks hooks_;
  TileSnapshots layers_;
  // Per tile of the relief surface: it holds the plain relief. Only kept when the plain relief is
  // opaque and of the surface's size (then drawing it over itself is exact).
  std::vector<uint8_t> plainTiles_;
};

// The texels regionCopy writes for a stamp rectangle on a width × height target.
engine::PixelRect regionCopyBounds(const StampRect& rect, int width, int height);

// Trial colours (10, 11, 12) are offered first until sprayed once; this key records that.
std::string trialColorKey(int colorId);
bool isTrialColor(int colorId);

}  // namespace game
