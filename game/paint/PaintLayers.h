#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <optional>

#include "engine/image/Image.h"
#include "game/paint/Brush.h"
#include "game/paint/PaintSurface.h"

namespace game {

// The pictures a painter draws with, all content supplied with the scene. Sizes are read at every
// use.
struct PaintTextures {
  engine::Image* rt = nullptr;                      // the paint surface
  engine::Image* rt2 = nullptr;                     // the drying layer
  const engine::Image* phoneCaseTexture = nullptr;  // the unpainted look
  const engine::Image* blankTexture = nullptr;
  const engine::Image* base_brushTexture = nullptr;  // the colour brush shape
  const engine::Image* brushTexture2 = nullptr;      // the drying brush, never tinted
};

// What a finger painter learns of one frame (or one physics step).
struct FingerInput {
  bool held = false;      // finger or mouse button down
  bool released = false;  // let go on this frame
  float time = 0;         // game time in seconds, for colour cycling
};

// Casts the painter's ray for this frame; the hit's texture coordinate (v growing upwards), or
// nothing on a miss. The scene binding builds it from the camera, the finger or the spray head.
using PaintRay = std::function<std::optional<glm::vec2>()>;

// The surfaces and brushes shared by the finger painters: clears, mapping and the two stamps.
// A missing picture is logged once, when the layers are made, and its operations do nothing.
class PaintLayers {
 public:
  explicit PaintLayers(const PaintTextures& textures);

  const PaintTextures& textures() const { return t_; }

  // The surface replaced by phoneCaseTexture.
  void CopyBlank();
  // A picture drawn over the whole surface with the stamp's compositing.
  void DrawOverSurface(const engine::Image* picture);
  // blankTexture drawn over the whole drying layer.
  void DrawBlank_dying();
  // The hit mapped with the surface's size.
  std::optional<TexelPoint> Map(glm::vec2 uv) const;
  // The colour brush tinted by tint, centred on (x, y) at scale, on the surface.
  // Returns the texels the stamp covered.
  engine::PixelRect Draw(int x, int y, float scale, const Rgba& tint);
  // The drying brush, untinted, on the drying layer.
  void Draw_drying(int x, int y, float scale);

 private:
  PaintTextures t_;
  Brush brush_, dryBrush_;
};

}  // namespace game
