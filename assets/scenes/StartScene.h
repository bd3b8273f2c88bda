#pragma once

#include "engine/image/Image.h"
#include "engine/scene/Component.h"

namespace engine {
class World;
}

namespace assets {

// The first scene until the loading page exists: a blank case on the counter that turns by itself
// and follows a drag across the counter, so that a window, a script and the headless runner all
// show the loop works.
void buildStartScene(engine::World& world);

class TurningCase : public engine::Component {
 public:
  float dragUnitsPerAxis = 0.1f;
  engine::Image paint;  // the paint layer the case shows
  void start() override;
  void update() override;
};

}  // namespace assets
