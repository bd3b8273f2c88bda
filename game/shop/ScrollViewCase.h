#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class GameTypeItem;

// Numbers a panel's mode tiles by their place in the list. A tile that names its own mode keeps
// it: a panel may leave modes out (flat cases have no bubble mode), and numbering those by place
// would send a tile to another mode's scene.
class ScrollViewCase : public engine::Component {
 public:
  std::vector<engine::Ref<GameTypeItem>> gameTypeItems;  // editor

  void start() override;
};

}  // namespace game
