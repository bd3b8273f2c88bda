#pragma once

#include <string_view>

namespace engine {
class World;
}

namespace assets {

inline constexpr std::string_view kStageSceneName = "stage";

// A developer scene that plays the craft stage's whole choreography on one blank model
// ("dev.stage.kind" 0 phone, 1 flat, 2 handle; "dev.stage.number" from 1). A run with --dev and
// "dev.scene" set to a scene name goes there as soon as the loading scene has come up.
void registerStageScene(engine::World& world);

}  // namespace assets
