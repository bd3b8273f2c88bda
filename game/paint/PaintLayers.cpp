/*
 * Guards the drawing operations on the paint surface and the drying layer, so that painters need
 * not check which pictures exist. The constructor reports what is absent, and each operation tests
 * its own pictures again before drawing. A painter usually turns a hit into a texel with Map and
 * passes that to the stamps.
 */
#include "game/paint/PaintLayers.h"

#include "engine/platform/Log.h"

namespace game {

PaintLayers::PaintLayers(const PaintTextures& textures)
    : t_(textures), brush_(textures.base_brushTexture), dryBrush_(textures.brushTexture2) {
  const std::pair<const void*, const char*> needed[] = {{t_.rt, "rt"},
                                                        {t_.rt2, "rt2"},
                                                        {t_.phoneCaseTexture, "phoneCaseTexture"},
                                                        {t_.blankTexture, "blankTexture"},
                                                        {t_.base_brushTexture, "brush texture"},
                                                        {t_.brushTexture2, "brushTexture2"}};
  for (const auto& [picture, name] : needed) {
    if (!picture) engine::logError("painter has no {}: what draws with it does nothing", name);
  }
}

void PaintLayers::CopyBlank() {
  // copyOver replaces the texels, so earlier paint is gone, whereas drawOver below composites on
  // top of what is there.
  if (t_.rt && t_.phoneCaseTexture) copyOver(*t_.phoneCaseTexture, *t_.rt);
}

void PaintLayers::DrawOverSurface(const engine::Image* picture) {
  if (t_.rt && picture) drawOver(*picture, *t_.rt);
}

void PaintLayers::DrawBlank_dying() {
  if (t_.rt2 && t_.blankTexture) drawOver(*t_.blankTexture, *t_.rt2);
}

std::optional<TexelPoint> PaintLayers::Map(glm::vec2 uv) const {
  if (!t_.rt) return std::nullopt;
  return mapTexel(uv, t_.rt->width(), t_.rt->height());
}

engine::PixelRect PaintLayers::Draw(int x, int y, float scale, const Rgba& tint) {
  // Without a surface the empty rectangle tells the caller that no texel was covered.
  return t_.rt ? brush_.stamp(*t_.rt, x, y, scale, tint) : engine::PixelRect{};
}

void PaintLayers::Draw_drying(int x, int y, float scale) {
  if (t_.rt2) dryBrush_.stamp(*t_.rt2, x, y, scale, Rgba(1.0f));
}

}  // namespace game
