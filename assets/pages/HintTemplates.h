#pragma once

namespace engine {
class World;
}

namespace assets {

inline constexpr const char* kCirclePointerTemplate = "prefabs/UI/Hint/CirclePointer";
inline constexpr const char* kTapPointerTemplate = "prefabs/UI/Hint/TapPointer";
inline constexpr const char* kIdleHintTemplate = "prefabs/UI/Hint/IdleHint";
inline constexpr const char* kStarTemplate = "prefabs/UI/Hint/Star";

// The tutorial pointers, the idle hint and the star effect.
void registerHintTemplates(engine::World& world);

}  // namespace assets
