#pragma once

#include <string_view>

namespace engine {
class World;
}

namespace assets {

inline constexpr std::string_view kToolsSceneName = "tools";

// A developer scene to play with the craft tools by mouse: a blank model ("dev.tools.kind",
// "dev.tools.number" as in the stage scene) is staged into its working pose, and a tool bar hands
// over the glue bottle, the dryer, the stickers and the marker pen, the sticker panel's pick lists
// filled from the catalogs.
void registerToolsScene(engine::World& world);

}  // namespace assets
