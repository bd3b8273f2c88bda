#pragma once

#include "engine/scene/Component.h"

namespace game {

// One bubble of a bubble case; it has a collider on the case's bubble layer.
class paopaoItem : public engine::Component {
 public:
  int sbIndex = 0;  // its place in the case's bubbleList

  // The pointer is over this bubble this frame.
  void OnMouseOver();
};

}  // namespace game
