#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/platform/PreferenceStore.h"
#include "game/content/ReadInfo.h"
#include "game/paint/PaintSurface.h"
#include "game/paint/TileSnapshots.h"

namespace game {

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
