#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/image/Image.h"
#include "engine/scene/Component.h"
#include "game/paint/Brush.h"
#include "game/paint/OwnedPart.h"
#include "game/paint/PaintLayers.h"

namespace game {

class PaintedMask;

// The dryer's painter: the drying layer is stamped under the dryer while the finger is down,
// except where the spray step last laid a pattern colour.
class AirDrying {
 public:
  static constexpr int kDrying = 3;
  static constexpr float kRayLength = 1000;

  struct Hooks {
    // The spray painter's pattern mask, or nothing when the scene has no spray painter.
    std::function<const PaintedMask*()> patternMask;
    // The photo controller keeps the drying layer under a name ("DryRt").
    std::function<void(const std::string&, const engine::Image&)> keepPicture;
  };

  // rt gives the size hits are mapped with; rt2 is the drying layer.
  AirDrying(const engine::Image* rt, engine::Image* rt2, const engine::Image* brushTexture2,
            Hooks hooks);

  void OnEnable() { curPaintMode = kDrying; }
  // One frame. The ray is cast from the dryer straight down (length 1000, layer 9).
  void Update(bool held, bool pointerOverUI, const PaintRay& rayDown);
  // The drying layer is handed over when the dryer is put away.
  void OnDisable();

  int curPaintMode = 0;
  float dryBushSize = 1;

 private:
  bool masked(glm::vec2 uv) const;

  const engine::Image* rt_;
  engine::Image* rt2_;
  Brush brush_;
  Hooks hooks_;
};

// The dryer's painter in a scene: the ray starts at the dryer's own position.
class AirDryingComponent : public engine::Component, OwnedPart<AirDrying> {
 public:
  void Bind(AirDrying& painter);
  void Own(std::unique_ptr<AirDrying> painter) { Bind(keep(std::move(painter))); }
  std::function<bool()> pointerOverUI;

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  AirDrying* painter_ = nullptr;
};

// Game wiring: the mask of the scene's spray painter, the layer kept by the photo controller.
AirDrying::Hooks airDryingGameHooks();

}  // namespace game
