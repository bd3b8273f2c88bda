#pragma once

#include <vector>

#include "engine/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class UiImage;
}

namespace game {

// The speech bubble of a VIP or cleaning order: one of its lines, spoken and shown.
class FontImageBox : public engine::Component {
 public:
  std::vector<engine::Sprite> fontVIPImages;    // content
  std::vector<engine::Sprite> fontCleanImages;  // content
  engine::Ref<engine::UiImage> fontImage;       // content

  // False, with the bubble hidden, when the order is neither.
  bool FontImageBoxShow();
};

// Speaks the line `phrase` in the current customer's voice and paces the bubble's reveal by it.
void speakBubbleLine(engine::Component& bubble, const std::string& phrase);

}  // namespace game
