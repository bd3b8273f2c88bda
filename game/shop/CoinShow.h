#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {
class World;
}

namespace game {

// A coin counter that belongs to one scene; it refreshes on every CoinShow event while it lives.
class CoinShow : public engine::Component {
 public:
  engine::Ref<engine::Text> goldCoinText;             // editor
  engine::Ref<engine::GameObject> goldCoinTransform;  // editor: the coin icon
  engine::Ref<engine::GameObject> goldCoinParent;     // editor

  void start() override;
  void GoldCoinShow();
};

// Where coins without a target of their own fly: the coin counter overlay's icon, or without the
// overlay the icon of a counter the scene shows; nullptr when there is neither.
engine::GameObject* counterIcon(engine::World& world);

}  // namespace game
