#pragma once

#include <vector>

#include "engine/render/Particles.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/paint/PaintSurface.h"

namespace game {

// The coloured effect shown while a special spray colour is on the model.
class ParticleCase : public engine::Component {
 public:
  using Particles = engine::Ref<engine::ParticleSystem>;
  std::vector<Particles> colorSmokeList;  // content
  std::vector<Particles> floorList;       // content, as long as colorSmokeList
  Particles bubbles, bubblesFire, fireworks, ghost;
  float indexhandle3 = -0.0554f;

  // Smoke and the four single effects take the colour; each floor keeps its own alpha.
  void SetColor(const Rgba& color);

  void start() override;
};

}  // namespace game
