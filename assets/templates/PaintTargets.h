#pragma once

#include "engine/image/Image.h"

namespace assets {

// The render textures of the craft steps, one of each for the process: the painters on the tools
// draw into them and the model templates' materials show them.
struct PaintTargets {
  static constexpr int kSize = 512;
  engine::Image paint{kSize, kSize, {0, 0, 0, 0}};   // the spray surface ("render_texture")
  engine::Image drying{kSize, kSize, {0, 0, 0, 0}};  // how dry the paint is, by alpha
  engine::Image glue{kSize, kSize, {0, 0, 0, 0}};    // glue coverage, counted for the percentage
  engine::Image sheen{kSize, kSize, {0, 0, 0, 0}};   // the glue film's look; rings grow on it
  engine::Image marks{kSize, kSize, {0, 0, 0, 0}};   // the marker layer over the case
};

PaintTargets& paintTargets();

}  // namespace assets
