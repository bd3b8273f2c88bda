#pragma once

namespace engine {
class World;
}

namespace assets {

inline constexpr const char* kSelectPageTemplate = "prefabs/UI/Page/SelectCanvas";
inline constexpr const char* kDevSelectPageTemplate = "prefabs/UI/Page/Dev/SelectCanvas";

// The selection page (page 2): one panel of craft-mode tiles per model kind; and the developer's
// page: model kind switches, a button per craft scene, the two cleaning scenes and unlock-all.
// With --dev, "dev.page" set to SelectCanvas or DevSelect opens that page in the first scene
// after loading, for the model kind "dev.select.kind" (0 phone, 1 flat, 2 handle).
void registerSelectPage(engine::World& world);

}  // namespace assets
