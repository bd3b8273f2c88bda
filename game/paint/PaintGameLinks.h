#pragma once

#include <functional>

#include "game/content/SoundEnum.h"

namespace engine {
class World;
}

namespace game {

class RecommeController;

// The game modules the painters talk to, each looked up when needed; a module that is not there
// is logged with what was not done.

// An effect clip at volume 1: a one-shot, or the effect player's single loop.
void playEffect(SoundEnum sound, bool loop);
void pauseEffectLoop();
// The scene's recommendation controller, or nothing (logged with the report that is dropped).
RecommeController* recommendations(const char* report);
void reportRecommendClick(int id);
void reportRevocation(int state, int id);
bool isShowRecommend();
// The game controller's ModeIndex (0 when there is none).
int modeIndex();

// Whether the pointer is over an on-screen control: `override` when set, else the world's event
// system.
bool pointerOverInterface(engine::World& world, const std::function<bool()>& override);

}  // namespace game
