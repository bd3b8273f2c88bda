#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {
class World;
}

namespace game {

// The coin counter overlay of a scene: while it lives, the process's counter (GoldCoinController)
// shows the balance on it, bursts fly to its icon and the decoration page can hide it.
class GoldCoinOverlay : public engine::Component {
 public:
  engine::Ref<engine::Text> goldCoinText;             // editor
  engine::Ref<engine::GameObject> goldCoinTransform;  // editor: the coin icon
  engine::Ref<engine::GameObject> goldCoinParent;     // editor: the counter's container

  void start() override;
  void onDestroy() override;

  // Opens the overlay (page Canvas2) over the scene unless one is up already.
  static void Open(engine::World& world);
};

}  // namespace game
