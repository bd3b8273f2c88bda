#pragma once

#include <functional>
#include <memory>

#include "engine/image/Image.h"
#include "game/paint/DaojuBase.h"
#include "game/paint/PaintSurface.h"

namespace game {

// The free hand tools (glue bottle, marker pen) that follow the finger, and the stirring stick that
// stays on a small circle about where it started.
class JiaoShui : public DaojuBase {
 public:
  struct Hooks {
    // Whether an on-screen element on the layer named "UI" lies under the pointer.
    std::function<bool()> uiLayerUnderPointer;
    std::function<void()> playStir;  // looping "Stir" at volume 1
    std::function<void()> pauseStir;
    std::function<void(std::shared_ptr<const engine::Image>)> setBaseMap;  // "_BaseMap"
    std::function<void(Rgba)> setTipColor;                                 // pen tip "_BaseColor"
  };

  JiaoShui(std::function<bool()> pointerOverUI, Hooks hooks)
      : DaojuBase(std::move(pointerOverUI)), hooks_(std::move(hooks)) {}

  // zOffset from the camera and, for a stirring stick, the circle's centre.
  void Start(const glm::vec3& cameraPosition) override;
  void FixedUpdate(const PropFrame& frame);
  void Update(const PropFrame& frame);
  void ReplaceMaterial(std::shared_ptr<const engine::Image> texture);
  void ReplaceColor(const Rgba& color);

  bool isRange = false;
  bool isPlayStir = false;
  float circleCenterX = 0, circleCenterZ = 0;
  float circleRadius = 0.1f;

 private:
  Hooks hooks_;
  bool pressOnUI_ = false;
};

}  // namespace game
