#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "assets/pages/PageParts.h"

#include "engine/scene/Ref.h"
#include "game/content/ReadInfo.h"
#include "game/core/EventType.h"

namespace engine {
class Button;
class GameObject;
class World;
}  // namespace engine

namespace game {
class CaseAni_ctr;
class Draw_Alpha;
class Sticker_Model_Marker_Mgr;
}  // namespace game

namespace assets {

// A button showing `picture` tinted `color`, with `label` under it when there is one.
engine::Button* makePictureButton(engine::World& world, const std::string& name,
                                  engine::GameObject& parent, const Place& place,
                                  std::string_view picture, glm::vec4 color,
                                  const std::string& label);

// The decoration step's panel "panel_Sticker", laid along the bottom of the canvas `bottom` pixels
// up: tabs for the sticker, 3D-sticker and marker lists, the lists of pictures, the undo button,
// and the sticker manager wired to `marker`. It starts hidden.
engine::GameObject* buildStickerPanel(engine::World& world, engine::GameObject& canvas,
                                      game::Draw_Alpha* marker, float bottom);

// The marker painter on `host` with its pen made on demand, drawing on the marker layer; it
// starts switched off.
game::Draw_Alpha* addMarker(engine::GameObject& host);

// The world height of the top of a staged handle's mesh; nothing for other models.
std::optional<float> handleTop(const game::CaseAni_ctr* stage);

// The decoration step of a craft scene: the sticker panel with its "Button_ok", the sticker
// manager and the marker painter, put to work on the staged model.
class StickerStep {
 public:
  // The panel on `canvas` `bottom` pixels up, the marker on `host`; `onOk` confirms the step.
  void build(engine::World& world, engine::GameObject& canvas, engine::GameObject& host,
             float bottom, std::function<void()> onOk);
  engine::GameObject* panel() const { return panel_.get(); }
  engine::GameObject* confirm() const { return ok_.get(); }

  // Stickers go on `model`; a handle takes them just over its top face.
  void giveModel(engine::GameObject& model, const game::CaseAni_ctr* stage);
  // Stickers first, on the first tab.
  void open();
  // Stickers and marker stop; what was stuck on the model is logged under `label`.
  void close(const std::string& label);

 private:
  engine::Ref<engine::GameObject> panel_, ok_;
  engine::Ref<game::Sticker_Model_Marker_Mgr> stickers_;
  game::Draw_Alpha* marker_ = nullptr;  // owned by a component on the host
};

}  // namespace assets
