/*
 * Grows rings of dye and stamps them as one picture on the middle of the water surface. Init has
 * to run first, as it sets the drop colour and gives the brush its picture. Update turns a press
 * into a new ring and, each time diffuseTime has passed, lets tick grow the rings, recolour the
 * picture through ColorAt and stamp it. list_circle runs from oldest to newest, and
 * cur_maxCircle_index marks the oldest ring still growing.
 */
#include "game/modes/shuicai/ShuiCaiCtr.h"

#include <cmath>

#include "engine/platform/Log.h"

namespace game {
void ShuiCaiCtr::Init() {
  if (WaterColorDic && WaterColorDic->size() > 0) {
    const auto& [id, first] = *WaterColorDic->begin();
    colorId = id;
    if (first) cur_color = first->OriginColor;
  }
  if (blackTexture && !blackTexture->empty()) {
    // Water no dye has reached shows the surface it starts with.
    const engine::Color32 c = blackTexture->get(0, 0);
    undyed_ = Rgba(c.r, c.g, c.b, c.a) / 255.0f;
    if (rt1) copyOver(*blackTexture, *rt1);
  }
  if (!base_brushTexture || base_brushTexture->width() != rt_edge_size ||
      base_brushTexture->height() != rt_edge_size) {
    engine::logError("ShuiCaiCtr: the ring picture must be {} texels square; no rings are drawn",
                     rt_edge_size);
    // The null pointer is what makes recolour and the stamp in tick skip their work; the rings
    // still grow and open the next drop.
    base_brushTexture = nullptr;
    return;
  }
  cur_brushTexture = tintImage(*base_brushTexture, cur_color);
  brush_ = Brush(&cur_brushTexture);
}

bool ShuiCaiCtr::SetCurColor(int id) {
  const PaintColorRef* entry = WaterColorDic ? WaterColorDic->find(id) : nullptr;
  if (!entry || !*entry) return false;
  colorId = id;
  // Rings already on the water keep their own colour; only later drops take this one.
  cur_color = (*entry)->OriginColor;
  return true;
}

void ShuiCaiCtr::Update(float dt, bool pressed, bool overUI) {
  if (!open) return;
  if (pressed && can_Draw) {
    pointDownUI = overUI;
    if (!overUI) drop();
  }
  timer += dt;
  if (timer < diffuseTime) return;
  // The excess is dropped, so a long frame still gives one tick: at diffuseTime 0.1, a frame of
  // 0.35 s grows the rings once.
  timer = 0;
  if (!list_circle.empty()) tick();
}

void ShuiCaiCtr::drop() {
  if (hooks_.playDrippingColor) hooks_.playDrippingColor();
  if (hooks_.colourUsed) hooks_.colourUsed(colorId);
  if (hooks_.penClick) hooks_.penClick();
  list_circle.push_back({start_r, cur_color});
  can_Draw = false;
}

void ShuiCaiCtr::tick() {
  const int newest = static_cast<int>(list_circle.size()) - 1;
  // With the defaults a drop goes from 100 to 200 in 100 growing ticks, and the tick after that
  // reopens drawing. The return also holds all rings still until the next drop.
  if (list_circle[newest].r >= start_r + diffuseR) {
    can_Draw = true;
    return;
  }
  for (int i = cur_maxCircle_index; i <= newest; ++i) list_circle[i].r += diffuseSpeed;
  recolour();
  if (rt1 && base_brushTexture)
    brush_.stamp(*rt1, rt1->width() / 2, rt1->height() / 2, brushSize, Rgba(1.0f));
  // The newest ring keeps growing until it opens the next drop, whatever its size: past it no
  // ring would be left to grow or to read.
  const float edge = static_cast<float>(rt_edge_size);
  if (cur_maxCircle_index < newest && list_circle[cur_maxCircle_index].r > edge * 1.414f)
    ++cur_maxCircle_index;
  // By default half the edge is 64 and a drop starts at 100, so the first growing tick already
  // sets this.
  if (!surfaceIsFull && list_circle[cur_maxCircle_index].r >= edge * 0.5f) surfaceIsFull = true;
}

Rgba ShuiCaiCtr::ColorAt(float d) const {
  if (list_circle.empty()) return undyed_;
  if (list_circle.size() == 1) return d < list_circle[0].r ? list_circle[0].color : undyed_;
  // Newer rings are smaller, so searching from the newest finds the innermost ring that reaches d.
  // With radii 201 and 101, distance 90 takes the newer colour and 150 the older.
  for (int i = static_cast<int>(list_circle.size()) - 1; i >= cur_maxCircle_index; --i)
    if (list_circle[i].r >= d) return list_circle[i].color;
  // A ring that stopped growing still lies around the growing ones: it has passed the corners.
  if (cur_maxCircle_index > 0) return list_circle[cur_maxCircle_index - 1].color;
  return surfaceIsFull ? list_circle[cur_maxCircle_index].color : undyed_;
}

void ShuiCaiCtr::recolour() {
  if (!base_brushTexture) return;
  const float centre = static_cast<float>(rt_edge_size) / 2.0f;
  for (int j = 0; j < rt_edge_size; ++j)
    for (int i = 0; i < rt_edge_size; ++i) {
      // Texel (0, 64) is 64 texels from the centre, which makes 128 ring units, so a ring of 100
      // does not reach it.
      const float d = kRingUnitsPerTexel *
                      std::hypot(static_cast<float>(i) - centre, static_cast<float>(j) - centre);
      cur_brushTexture.set(i, j, tintTexel(base_brushTexture->get(i, j), ColorAt(d)));
    }
}

}  // namespace game
