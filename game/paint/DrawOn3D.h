#pragma once

#include "game/paint/PaintLayers.h"

namespace game {

// The plainest finger painter: a camera ray through the finger stamps the untinted brush at
// scale 1 in paint mode, or the drying brush in drying mode. Nothing is recorded.
class DrawOn3D {
 public:
  enum class PaintMode { primer = 0, paint = 1, drying = 2 };

  // textures.base_brushTexture is the brush stamped as it is.
  explicit DrawOn3D(const PaintTextures& textures) : layers_(textures) {}

  void Start();
  // One frame: the finger and this frame's camera ray (all layers, unlimited).
  void Update(const FingerInput& finger, const PaintRay& ray);

  // Draws blankTexture over the surface.
  void DrawBlank() { layers_.DrawOverSurface(layers_.textures().blankTexture); }
  void DrawBlank_dying() { layers_.DrawBlank_dying(); }
  void BeginDrying() { curPaintMode = PaintMode::drying; }

  PaintMode curPaintMode = PaintMode::paint;

 private:
  PaintLayers layers_;
};

}  // namespace game
