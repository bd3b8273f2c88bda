#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

// The finished case standing on the counter until its customer takes it.
class HomePageCaseShow : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> caseTransforms;  // content: by model kind
  engine::Ref<engine::GameObject> caseObject;

  void start() override;
  void EjectCase();
};

}  // namespace game
