#pragma once

#include <functional>

#include "game/paint/FingerPainters.h"
#include "game/paint/GluePaint.h"

namespace game {

// The glue bottle's finger twin (the liquid mode's fill step): glue lands under the finger, cast
// from the camera, with the rings and the coverage of the bottle. There is no glue volume, no
// path sampling and no check for on-screen controls.
class DrawOn3D_jiaoshui {
 public:
  DrawOn3D_jiaoshui(const GlueTextures& textures, GluePaint::Hooks hooks)
      : glue(textures), hooks_(std::move(hooks)) {}

  // Both surfaces cleared.
  void Start() { glue.Clear(); }
  // One frame; nothing while canDraw is false. The ray is the camera ray through the finger.
  void Update(const FingerInput& finger, const PaintRay& ray, float dt);
  void FillAll() { glue.FillAll(); }
  float percent() const { return glue.percent; }

  GlueSurfaces glue;
  bool canDraw = false;
  bool isSoundPlay = false;

 private:
  GluePaint::Hooks hooks_;
};

// Every frame: the camera ray through the finger, all layers, unlimited.
class DrawOn3D_jiaoshuiComponent : public PainterComponent<DrawOn3D_jiaoshui> {
 public:
  void update() override;
};

}  // namespace game
