/*
 * Stamps colour or drying at the texel under a held finger, one stamp per step. The mode picks the
 * layer call, and a ray or mapping miss stamps nothing.
 */
#include "game/paint/DrawOn3D_paopao.h"

#include "engine/platform/Log.h"

namespace game {

DrawOn3D_paopao::DrawOn3D_paopao(const PaintTextures& textures, std::vector<Rgba> list_color,
                                 Rgba startColor)
    : cur_color(startColor), layers_(textures), list_color_(std::move(list_color)) {}

void DrawOn3D_paopao::Start() {
  DrawBlank();
  DrawBlank_dying();
}

void DrawOn3D_paopao::FixedUpdate(const FingerInput& finger, const PaintRay& ray) {
  if (!finger.held || !ray) return;
  std::optional<glm::vec2> uv = ray();
  std::optional<TexelPoint> p = uv ? layers_.Map(*uv) : std::nullopt;
  if (!p) return;
  // The remaining modes match neither test, so they leave both layers unchanged.
  if (curPaintMode == PaintMode::paint) layers_.Draw(p->x, p->y, brushSize, cur_color);
  if (curPaintMode == PaintMode::drying) layers_.Draw_drying(p->x, p->y, kDryingScale);
}

void DrawOn3D_paopao::SetCurBrushColor(int i) {
  if (i < 0 || i >= static_cast<int>(list_color_.size())) {
    engine::logWarn("colour {} ignored: the painter has {} colours", i, list_color_.size());
    return;
  }
  // Affects later stamps alone: earlier ones are already in the surface and are not redrawn.
  cur_color = list_color_[i];
}

}  // namespace game
