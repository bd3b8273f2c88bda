#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/image/Image.h"
#include "game/paint/Brush.h"
#include "game/paint/PaintSurface.h"

namespace game {

// The wipe of a dirty case: a sponge stamp paints the wipe mask (black = dirty) where the finger
// meets the case, and every eleventh frame the wiped share of the mask is measured against the
// dirty phone's threshold.
class draw_qingxi {
 public:
  // Frames between two measurements, exclusive: the mask is read on every eleventh frame.
  static constexpr int kMeasureEvery = 10;
  static constexpr float kMissSilence = 0.5f;  // off the case this long silences the wipe

  struct Hooks {
    std::function<void()> playWipe;  // looping "WipeStain"
    std::function<void()> pauseWipe;
    std::function<void()> completed;  // raises CleanCompleted
    // Texels of rt1 the sponge changed (the dirt layer shows the mask).
    std::function<void(const engine::PixelRect&)> wiped;
  };

  draw_qingxi(std::shared_ptr<engine::Image> mask, std::shared_ptr<engine::Image> doneMask,
              const engine::Image* brushShape, Hooks hooks);

  bool canDraw = true;
  Rgba brush_color{1.0f};
  std::vector<Rgba> list_color;
  float brushSize = 1.0f;
  float percent = 0.0f;
  bool cleanComplete = false;
  bool isPlaySound = false, isPlaySoundEnd = false;
  // Wiped share needed, in percent, by dirty phone.
  std::vector<int> cleanlinessList{30, 28, 36, 58, 36, 26, 38, 34, 54, 30, 32};

  // Clears the mask to black.
  void Start();
  // One frame: whether the finger is held or was let go, and the texture coordinate where the
  // wipe ray met the case (none: a miss). `phone` picks the threshold.
  void Update(bool held, bool released, std::optional<glm::vec2> hit, float dt, int phone);
  // Wiped share of the mask in whole percent (0..100), from every 100th texel's red byte.
  int CalWuZiPercent() const;
  // The threshold of a dirty phone; an index past the list takes the first entry (logged).
  int threshold(int phone) const;
  void SetBrushColor(const Rgba& color) { brush_color = color; }
  void SetBrushColor(int index);
  void FillAll();

  const engine::Image& mask() const { return *rt1_; }

 private:
  void stamp(glm::vec2 uv);
  void pause();
  void measure(int phone);

  std::shared_ptr<engine::Image> rt1_, rt2_;
  Brush brush_;
  Hooks hooks_;
  int timer_ = 0;
  float missTime_ = 0.0f;
};

}  // namespace game
