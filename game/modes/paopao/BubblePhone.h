#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class paopaoCaseItem;

// The root of a bubble case.
class BubblePhone : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> meshRenderer;    // editor: the case body
  engine::Ref<game::paopaoCaseItem> paopaoCaseItem;  // editor: the bubble controller of this case

  // The body only; the bubbles keep theirs.
  void ReplaceMaterial(const engine::Material& material);
  game::paopaoCaseItem* GetPaopaoCaseItem() const { return paopaoCaseItem.get(); }
};

}  // namespace game
