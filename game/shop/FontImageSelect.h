#pragma once

#include <string>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class UiImage;
}

namespace game {

// The speech bubble of an order that names a model: the line of its model kind.
class FontImageSelect : public engine::Component {
 public:
  engine::Ref<engine::UiImage> fontImage;  // content
  std::vector<engine::Sprite> fontImages;  // content: by model kind
  std::string talkName = "DIY";

  void FontImageSelectShow();
};

}  // namespace game
