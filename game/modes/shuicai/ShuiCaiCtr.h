#pragma once

#include <functional>
#include <vector>

#include "engine/image/Image.h"
#include "game/content/ReadInfo.h"
#include "game/paint/Brush.h"
#include "game/paint/PaintSurface.h"

namespace game {

// One colour drop on the water: its radius in texels of the ring picture and its colour.
struct WaterCircle {
  float r = 0;
  Rgba color{0, 0, 0, 1};
};

// The colour drops on the basin's water: each drop is a ring that grows inside the rings before
// it; every tick the ring picture is recoloured by distance from its centre and stamped at the
// centre of the water surface. One drop at a time: the next waits until the newest has spread.
class ShuiCaiCtr {
 public:
  // Ring radii count two to a texel of the ring picture: a ring stops growing at rt_edge_size x
  // 1.414, where it reaches the picture's corners, and a new drop of 100 covers its middle only.
  static constexpr float kRingUnitsPerTexel = 2.0f;

  struct Hooks {
    std::function<void()> playDrippingColor;      // one-shot "DrippingColor"
    std::function<void(int colorId)> colourUsed;  // the recommendation of this colour is taken
    std::function<void()> penClick;               // event WaterColorPenClick
  };

  explicit ShuiCaiCtr(Hooks hooks = {}) : hooks_(std::move(hooks)) {}

  engine::Image* rt1 = nullptr;                      // content: the water surface
  const engine::Image* base_brushTexture = nullptr;  // content: rt_edge_size square
  engine::Image cur_brushTexture;
  float brushSize = 1;                          // content
  const engine::Image* blackTexture = nullptr;  // content: the undyed water, one colour
  Rgba cur_color{0, 0, 0, 1};
  int colorId = 0;
  const PaintColorMap* WaterColorDic = nullptr;
  std::vector<WaterCircle> list_circle;
  float start_r = 100;
  float diffuseR = 100;
  float diffuseSpeed = 1;
  float diffuseTime = 0.1f;
  float timer = 0;
  int cur_maxCircle_index = 0;
  int rt_edge_size = 128;
  bool can_Draw = true;
  bool open = true;
  bool pointDownUI = false;
  bool surfaceIsFull = false;

  // Clears the water and colours the ring picture; the first watercolour is the drop colour.
  void Init();
  // The next drop's colour; an id that is not a watercolour changes nothing (false).
  bool SetCurColor(int id);
  // One frame: `pressed` the pointer went down this frame, `overUI` it is over the interface.
  void Update(float dt, bool pressed, bool overUI);
  // The ring picture's colour at distance d (in ring units) from its centre.
  Rgba ColorAt(float d) const;

 private:
  void drop();
  void tick();
  void recolour();

  Hooks hooks_;
  Brush brush_;
  Rgba undyed_{0, 0, 0, 1};  // blackTexture's colour
};

}  // namespace game
