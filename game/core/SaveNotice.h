#pragma once

namespace engine {
class World;
}

namespace game {

// When this run's save could be read but cannot be written, tells the player so once: a line at
// the bottom of the screen, over every page and kept across scenes, for kSaveNoticeSeconds.
inline constexpr float kSaveNoticeSeconds = 8.0f;
void ShowSaveNotice(engine::World& world);

}  // namespace game
