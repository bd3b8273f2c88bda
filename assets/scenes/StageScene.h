#pragma once

#include <string>
#include <string_view>

namespace engine {
class CameraComponent;
class World;
}  // namespace engine

namespace game {
class CaseAni_ctr;
}

namespace assets {

inline constexpr std::string_view kStageSceneName = "stage";

// A developer scene that plays the craft stage's whole choreography on one blank model
// ("dev.stage.kind" 0 phone, 1 flat, 2 handle; "dev.stage.number" from 1). A run with --dev and
// "dev.scene" set to a scene name goes there as soon as the loading scene has come up.
void registerStageScene(engine::World& world);

// The room of the developer craft scenes: the craft camera where the intro starts, the light the
// presentation turns, the table and the event system.
engine::CameraComponent* buildCraftRoom(engine::World& world);
// The blank model that the settings "<settings>.kind" (0 phone, 1 flat, 2 handle) and
// "<settings>.number" (from 1) name, made and made the current order's; nothing when it is missing
// (logged).
game::CaseAni_ctr* stageDevModel(engine::World& world, const std::string& settings);

}  // namespace assets
