#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

// The selection page: shows the mode tiles offered for the model kind of the current order.
class SelectPageCanvas : public engine::Component {
 public:
  // editor: the panels by model kind (0 phone case, 1 flat case, 2 handle)
  std::vector<engine::Ref<engine::GameObject>> caseSelect;

  void start() override;
};

}  // namespace game
