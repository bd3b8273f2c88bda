#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/shop/PictureAnimation.h"

namespace game {

// One craft-mode tile of the selection page. Locked while its mode is in the locks in effect; a
// watched video opens it for this page only. An open tile loads its mode's craft scene.
class GameTypeItem : public engine::Component {
 public:
  static constexpr int32_t kUnnumbered = -1;

  engine::Ref<engine::Button> gameTypeButton;         // editor
  engine::Ref<engine::GameObject> gameTypeNameImage;  // editor
  engine::Ref<PictureAnimation> gameTypeSkeleton;     // editor
  engine::Ref<engine::GameObject> gameTypeLock;       // editor
  engine::Ref<engine::Button> aDGameObject;           // editor
  int32_t gameTypeIndex = kUnnumbered;                // editor: mode number 0 to 5
  bool curLock = true;
  int32_t curIndex = 0;

  void start() override;
  void GameTypeStart();
  void UnLock();
  void OnClick();
  void JumpScene();
  void abButtonOnclick();

 private:
  bool numbered() const;
};

}  // namespace game
