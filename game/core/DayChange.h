#pragma once

#include <vector>

#include "engine/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"

namespace game {

// Shows the day's picture: the one at the reported level number modulo the number of pictures.
class DayChange : public engine::Component {
 public:
  engine::Ref<engine::UiImage> image;   // content: the picture slot
  std::vector<engine::Sprite> sprites;  // content: the day pictures

  void start() override;
};

}  // namespace game
