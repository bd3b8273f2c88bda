#pragma once

#include <functional>
#include <vector>

#include "game/paint/PaintLayers.h"
#include "game/paint/PaintStrokes.h"

namespace game {

// The finger painter with a fixed colour list: a camera ray through the finger picks the texel;
// strokes are recorded in one colour each and undone by replaying the rest.
class DrawTest {
 public:
  enum class PaintMode { stop = 0, jiaoshui = 1, paint = 2, drying = 3, pressPaoPao = 4 };

  // list_color and the start colour are content; showCanColor shows colour i on the spray can.
  DrawTest(const PaintTextures& textures, std::vector<Rgba> list_color, Rgba startColor,
           std::function<void(int)> showCanColor = {});

  void Start();
  // One frame: the finger and this frame's camera ray (layer 9, length 1000).
  void Update(const FingerInput& finger, const PaintRay& ray);

  void DrawBlank() { layers_.CopyBlank(); }
  void DrawBlank_dying() { layers_.DrawBlank_dying(); }
  void Draw(int x, int y, float size) { layers_.Draw(x, y, size, brushColor); }
  void Draw_drying(int x, int y) { layers_.Draw_drying(x, y, dryBushSize); }
  void UndoDraw();
  // Entry i of list_color; an index outside the list is ignored (logged).
  void SetCurBrushColor(int i);
  void BeginDrying() { curPaintMode = PaintMode::drying; }
  int GetStepsCount() const { return strokes.GetStepsCount(); }
  void OnPress() { brushColor = cur_color; }

  PaintMode curPaintMode = PaintMode::stop;
  float brushSize = 1;
  float dryBushSize = 1;
  Rgba cur_color{1.0f};
  Rgba brushColor{1.0f};
  StrokeBook strokes{false};

 private:
  PaintLayers layers_;
  std::vector<Rgba> list_color_;
  std::function<void(int)> showCanColor_;
};

}  // namespace game
