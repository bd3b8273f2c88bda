#pragma once

#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "assets/pages/PageParts.h"

#include "game/content/ReadInfo.h"
#include "game/core/EventType.h"

namespace engine {
class Button;
class GameObject;
class World;
}  // namespace engine

namespace game {
class Draw_Alpha;
}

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

}  // namespace assets
