/*
 * Paints with colours from a fixed list and undoes by clearing the surface and stamping the
 * remaining strokes again. The stroke record and the surface advance together on each paint hit,
 * and drying hits are not recorded.
 */
#include "game/paint/DrawTest.h"

#include "engine/platform/Log.h"

namespace game {

DrawTest::DrawTest(const PaintTextures& textures, std::vector<Rgba> list_color, Rgba startColor,
                   std::function<void(int)> showCanColor)
    : cur_color(startColor),
      brushColor(startColor),
      layers_(textures),
      list_color_(std::move(list_color)),
      showCanColor_(std::move(showCanColor)) {}

void DrawTest::Start() {
  DrawBlank();
  DrawBlank_dying();
  brushColor = cur_color;
}

void DrawTest::Update(const FingerInput& finger, const PaintRay& ray) {
  if (curPaintMode == PaintMode::stop) return;
  // Closes the current stroke; a held finger whose ray misses returns further down without doing
  // so.
  if (!finger.held) return strokes.FingerUp();
  std::optional<glm::vec2> uv = ray ? ray() : std::nullopt;
  std::optional<TexelPoint> p = uv ? layers_.Map(*uv) : std::nullopt;
  if (!p) return;
  if (curPaintMode == PaintMode::drying) {
    Draw_drying(p->x, p->y);
  } else if (curPaintMode == PaintMode::paint) {
    strokes.AddHit(p->x, p->y, cur_color);
    Draw(p->x, p->y, brushSize);
  }
}

void DrawTest::UndoDraw() {
  strokes.RemoveLast();
  DrawBlank();
  for (const Step& s : strokes.steps) {
    // Draw tints with brushColor, so it borrows each stroke's colour during the replay and gets
    // the chosen colour back after the loop.
    brushColor = s.color;
    for (const m_Point& p : s.points) Draw(p.posx, p.posy, brushSize);
  }
  brushColor = cur_color;
}

void DrawTest::SetCurBrushColor(int i) {
  if (i < 0 || i >= static_cast<int>(list_color_.size())) {
    engine::logWarn("colour {} ignored: the painter has {} colours", i, list_color_.size());
    return;
  }
  cur_color = list_color_[i];
  brushColor = cur_color;
  if (showCanColor_) showCanColor_(i);
}

}  // namespace game
