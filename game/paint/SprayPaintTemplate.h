#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/image/Image.h"
#include "game/content/ReadInfo.h"
#include "game/paint/Brush.h"
#include "game/paint/PaintLayers.h"

namespace game {

// Where the finger painter of the template films (DrawOn3D_moban) differs from the spray.
struct StencilRules {
  bool colourKeysOnly = true;     // else the whole spray catalogue
  bool handleFactorBySet = true;  // else 2 for every set
  bool vibrate = true;
  // A finished layer moves the painter to the next one; else its controller moves it.
  bool advancesLayer = true;
  bool isInstance = true;  // the scene's stencil spray, reached through Instance
};

// The stencil spray: one paint surface per stencil layer, sprayed where the nozzle's ray meets
// the stencil. It measures how much of the current layer's open area is painted, drives the
// progress bar and announces a finished layer when the finger is lifted.
class SprayPaintTemplate {
 public:
  static constexpr int kColourKeys = 10;    // the stencil spray offers spray colours 0..9
  static constexpr int kMeasureEvery = 10;  // frames between coverage measures, exclusive
  static constexpr engine::Color32 kOpen{255, 255, 255, 255};

  struct Hooks {
    std::function<void()> playSprayLoop, pauseSprayLoop;
    std::function<bool()> sprayLooping;
    std::function<bool()> canFollowsFinger;  // a can controller exists and follows the finger
    std::function<void()> playTear;
    std::function<void(int)> vibrate;  // milliseconds
    std::function<void()> templateOut;
    std::function<void(float)> setSlider;  // 0..1
    std::function<bool()> isShowRecommend;
    std::function<void(int)> reportRecommendClick;
    std::function<void(int)> showCanColour;
  };

  using Rules = StencilRules;
  static Rules fingerRules() { return {false, false, false, false, false}; }

  // `rtList` are the layer surfaces, cleared to grey here; `catalogue` the spray colours.
  SprayPaintTemplate(std::vector<engine::Image*> rtList, const engine::Image* brushShape,
                     const PaintColorMap& catalogue, int modelIndex, Hooks hooks, Rules rules = {});
  ~SprayPaintTemplate();
  SprayPaintTemplate(const SprayPaintTemplate&) = delete;
  SprayPaintTemplate& operator=(const SprayPaintTemplate&) = delete;

  static SprayPaintTemplate* Instance() { return instance_; }

  // Coverage of the open texels of `mask` (opaque white) on `surface`: floor(c / d × 100) where c
  // of the d open texels differ from `background` in red, green or blue. Nothing when the sizes
  // differ or no texel is open: such a layer cannot be measured.
  static std::optional<int> CalRtWhite(const engine::Image& surface, const engine::Image& mask,
                                       engine::Color32 background);

  void OnEnable();
  // One frame; `nozzleRay` casts from the nozzle straight down on the stencil surfaces.
  void Update(const FingerInput& finger, bool pointerOverUI, const PaintRay& nozzleRay);
  void CalculatePercent();
  void GetOriColor();
  void ChangeMainTColor(int colorIndex);

  std::vector<engine::Image*> rtList;
  int curRTIndex = 0;
  std::vector<const engine::Image*> list_mobanT;
  engine::Color32 rtColor32{128, 128, 128, 255};
  int timerCalmoban = 0;
  float paintPercent = 0;
  PaintColorMap SprayPaintColorDic;
  int curColorId = 0;
  std::vector<int> colorIdList;
  int curModelIndex = 0;
  int curTemplateId = 0;
  bool canDraw = true;
  Rgba brush_color{1.0f};
  float brushScale = 1.0f;
  // Set by the scene: what a stamp on layer `layer` at texel rect `written` should also show.
  std::function<void(int layer, const engine::PixelRect& written)> onStamped;

 private:
  // The handle factor of the set, and whether p counts as a finished layer.
  bool complete(float& p) const;
  bool layerInRange() const { return curRTIndex >= 0 && curRTIndex < int(rtList.size()); }

  Hooks hooks_;
  Rules rules_;
  std::unique_ptr<Brush> brush_;
  inline static SprayPaintTemplate* instance_ = nullptr;
};

}  // namespace game
