/*
 * Turns a held finger into brush stamps by going from ray to UV to texel; a miss at either step,
 * or primer mode, paints nothing.
 */
#include "game/paint/DrawOn3D.h"

namespace game {

void DrawOn3D::Start() {
  DrawBlank();
  DrawBlank_dying();
}

void DrawOn3D::Update(const FingerInput& finger, const PaintRay& ray) {
  if (!finger.held || !ray) return;
  std::optional<glm::vec2> uv = ray();
  std::optional<TexelPoint> p = uv ? layers_.Map(*uv) : std::nullopt;
  if (!p) return;
  if (curPaintMode == PaintMode::paint) layers_.Draw(p->x, p->y, 1, Rgba(1.0f));
  if (curPaintMode == PaintMode::drying) layers_.Draw_drying(p->x, p->y, 1);
}

}  // namespace game
