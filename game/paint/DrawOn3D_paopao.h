#pragma once

#include <vector>

#include "game/paint/PaintLayers.h"

namespace game {

// The bubble scene's finger painter, run every physics step: a camera ray through the finger
// stamps the brush tinted by the chosen list colour, or the drying brush at scale 4. Nothing is
// recorded.
class DrawOn3D_paopao {
 public:
  enum class PaintMode { jiaoshui = 0, paint = 1, drying = 2, pressPaoPao = 3 };

  DrawOn3D_paopao(const PaintTextures& textures, std::vector<Rgba> list_color, Rgba startColor);

  void Start();
  // One physics step: the finger and this step's camera ray (all layers, unlimited).
  void FixedUpdate(const FingerInput& finger, const PaintRay& ray);

  // Draws phoneCaseTexture over the surface.
  void DrawBlank() { layers_.DrawOverSurface(layers_.textures().phoneCaseTexture); }
  void DrawBlank_dying() { layers_.DrawBlank_dying(); }
  // Entry i of list_color; an index outside the list is ignored (logged).
  void SetCurBrushColor(int i);
  void BeginDrying() { curPaintMode = PaintMode::drying; }

  PaintMode curPaintMode = PaintMode::paint;
  float brushSize = 1;
  Rgba cur_color{1.0f};

 private:
  static constexpr float kDryingScale = 4;

  PaintLayers layers_;
  std::vector<Rgba> list_color_;
};

}  // namespace game
