#pragma once

namespace engine {
class World;
}

namespace assets {

// The decoration templates of the colour catalog, one per item picture of the content pack:
// flat stickers "prefabs/sticker/StickerN", 3D stickers "prefabs/3dmodel/Sticker3DN" and pendants
// "prefabs/guashi/PendantN". Each shows the item's picture; the decorating steps give them their
// behaviour.
void registerDecorationTemplates(engine::World& world);

}  // namespace assets
