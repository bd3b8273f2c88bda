#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/shop/PictureAnimation.h"

namespace game {

// A mode tile of the snap-to-centre carousel: the centred tile is raised, lit and clickable; the
// others are greyed. A watched video opens a locked tile for this page only.
class SelectGameType : public engine::Component {
 public:
  static constexpr float kRaise = 50.0f;
  static constexpr glm::vec4 kOffCentre{0x80 / 255.0f, 0x7B / 255.0f, 0x7B / 255.0f, 1.0f};

  engine::Ref<PictureAnimation> skeletonGraphic;      // editor
  engine::Ref<PictureAnimation> starSkeletonGraphic;  // editor
  engine::Ref<engine::GameObject> lockGameObject;     // editor
  engine::Ref<engine::Button> gameTypeButton;         // editor
  engine::Ref<engine::GameObject> crownImage;         // editor
  engine::Ref<engine::GameObject> back;               // editor
  int32_t gameEnum = 0;                               // editor: mode number
  engine::Ref<engine::GameObject> greyImage;          // editor
  engine::Ref<engine::Button> abButton;               // editor
  bool curLock = true;
  bool setHeight = false;
  bool lockSetHeight = false;
  bool isAdministrator = false;

  void start() override;
  void onEnable() override;
  void onDisable() override;

  bool IsLock() const { return curLock; }
  void SetHeight(bool up);
  void LockSetHeight(bool up);
  void GameTypeShow();
  void GameTypeHid();
  void PlayAnimation();
  void StopAnimation();
  void UnLockAll() { isAdministrator = true; }
  void abButtonOnclick();

 private:
  void tint(glm::vec4 color);
};

}  // namespace game
