#pragma once

namespace engine {
class World;
}

namespace assets {

// The page templates "prefabs/UI/Page/<page name>", one per page of the game. A page whose content
// is not built yet is a placeholder: a canvas named and tagged after the page, showing its name,
// with a close button that takes it off again.
void registerPageTemplates(engine::World& world);

}  // namespace assets
