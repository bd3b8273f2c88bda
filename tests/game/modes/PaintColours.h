#pragma once

#include <memory>

#include "game/content/ReadInfo.h"

namespace game {

// A catalog colour of the given id and colour, for the lists a mode reads.
inline PaintColorRef paintColour(int id, glm::vec4 colour) {
  auto p = std::make_shared<PaintColor>();
  p->ColorId = id;
  p->OriginColor = colour;
  return p;
}

}  // namespace game
