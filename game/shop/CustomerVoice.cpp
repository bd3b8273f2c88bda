/*
 * Forwards customer speech and sounds to SoundDotDie; every call looks the instance up afresh
 * through player() and keeps no pointer to it.
 */
#include "game/shop/CustomerVoice.h"

#include "engine/platform/Log.h"
#include "game/content/SoundDotDie.h"

namespace game {
namespace {

// Asks HasInstance first, so Instance is called only while a player exists.
SoundDotDie* player(const char* what) {
  if (SoundDotDie::HasInstance()) return SoundDotDie::Instance();
  engine::logInfo("customers: no sound player for {}", what);
  return nullptr;
}

}  // namespace

double talk(const std::string& name, const std::string& sex) {
  engine::logInfo("customers: talk {}", name);
  SoundDotDie* p = player("a talk clip");
  // A length of 0 reaches Dissolve through speakBubbleLine and makes it fall back to the duration
  // set in the content.
  return p ? p->TalkPlaySoundOneShot(name, sex, 1.0f) : 0.0;
}

void stopTalk() {
  if (SoundDotDie* p = player("the talk channel")) p->AllTalkPause();
}

void rolePlaySound(SoundEnum sound, int roleId, bool loop) {
  if (SoundDotDie* p = player("a customer sound")) p->RolePlaySound(sound, roleId, loop, 1.0f);
}

void rolePause(int roleId) {
  if (SoundDotDie* p = player("a customer channel")) p->RolePause(roleId);
}

void allRolePause() {
  if (SoundDotDie* p = player("the customer channels")) p->AllRolePause();
}

std::string talkClip(const std::string& sex, const std::string& phrase) {
  return sex + "_" + phrase;
}

}  // namespace game
