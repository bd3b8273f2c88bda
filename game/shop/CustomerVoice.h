#pragma once

#include <string>

#include "game/content/SoundEnum.h"

namespace game {

// The customers' side of the sound player; each call is a no-op (logged) while it is not there.

// Plays the talk clip `name` from the voice set of `sex` ("M" or "F"); its length in seconds, 0
// when the clip does not exist.
double talk(const std::string& name, const std::string& sex);
void stopTalk();
// The looping or one-shot sound of a customer on its own channel.
void rolePlaySound(SoundEnum sound, int roleId, bool loop);
void rolePause(int roleId);
void allRolePause();
// The clip name of a line: sex tag, then the phrase ("M_VIP2", "F_Thank").
std::string talkClip(const std::string& sex, const std::string& phrase);

}  // namespace game
