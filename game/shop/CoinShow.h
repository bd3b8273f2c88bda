#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"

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

}  // namespace game
