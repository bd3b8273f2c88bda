#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace game {

// The developer's selection page: switches the model kind, starts any craft or cleaning scene by
// build index, and unlocks every item until the process ends.
class SelectCanvas : public engine::Component {
 public:
  static constexpr int32_t kClean1Scene = 7, kClean2Scene = 8;

  using Buttons = std::vector<engine::Ref<engine::Button>>;
  Buttons curPhoneButton, curFlatList, curHandleList;                  // editor
  engine::Ref<engine::GameObject> phoneModel, flatModel, handleModel;  // editor: the panels
  engine::Ref<engine::Button> phoneButton, flatButton, handleButton;   // editor
  engine::Ref<engine::Button> clean1, clean2;                          // editor
  engine::Ref<engine::Button> AdministratorButton;                     // editor
  Buttons curShowButton;

  void start() override;
  // Shows the panel of a model kind (0 phone, 1 flat, 2 handle) and wires its buttons.
  void ShowKind(int32_t kind);
  void Administrator();
  // The scene button `index` of a kind's panel loads; -1 when it has none.
  static int32_t SceneFor(int32_t kind, int32_t index);

 private:
  bool showPanel(int32_t kind);
  void wire(const Buttons& buttons, int32_t kind);
  void jump(engine::Button* button, int32_t scene);
};

}  // namespace game
