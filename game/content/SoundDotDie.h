#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/scene/Singleton.h"
#include "game/content/SoundEnum.h"

namespace game {

// Sound effects, looping tool sounds, per-customer sounds, font jingles and customer talk, each on
// its own player. Effects use SoundController's fixed clips. Created: applies the saved "sound"
// switch, then stores the clips of "Audio/FontAudio" by position and of "Audio/TalkAudio/M" and
// "/F" by name (downloading those groups first in bundle mode).
class SoundDotDie : public engine::MonoSingletonDontDestroy<SoundDotDie> {
 public:
  static constexpr const char* SOUND_KEY = "sound";
  static constexpr int kCustomerPlayers = 3;

  std::unique_ptr<engine::AudioPlayer> soundSource;
  std::unique_ptr<engine::AudioPlayer> soundSource2;
  std::unique_ptr<engine::AudioPlayer> soundSourceTalk;
  std::array<std::unique_ptr<engine::AudioPlayer>, kCustomerPlayers> soundSourceList;
  std::map<int, std::shared_ptr<const engine::AudioClip>> AudioClipsFontDictionary;
  std::map<std::string, std::shared_ptr<const engine::AudioClip>> AudioClipsTalkDictionaryM;
  std::map<std::string, std::shared_ptr<const engine::AudioClip>> AudioClipsTalkDictionaryF;
  bool isPlaySound = false;  // true: effects are switched off

  void Init() override;
  void update() override;

  void PlaySoundOneShot(SoundEnum soundEnum, float volume);
  void PlaySound(SoundEnum soundEnum, float volume);
  void PauseSoundLoop();
  void StopSoundLoop();
  void CreateAudioSource(SoundEnum soundEnum, float volume);
  void RolePlaySound(SoundEnum soundEnum, int roleId, bool isloop, float volume);
  void DelayPlaySound(SoundEnum soundEnum, int roleId, float timeSound, bool isloop);
  void RolePause(int roleId);
  void AllRolePause();
  void FontPlaySoundOneShot(int index, float volume);
  // Length of the clip in seconds, or 0 when nothing was played.
  double TalkPlaySoundOneShot(const std::string& soundName, const std::string& type, float volume);
  void AllTalkPause();
  void PauseTime(float timeSound);
  void StopSound();
  void ResumeSound();

  // The customer player of a role id: id mod 3, non-negative for any id (-1 gives player 2).
  static int customerPlayerIndex(int roleId);

 private:
  std::shared_ptr<const engine::AudioClip> effect(SoundEnum soundEnum) const;
  void readClips();
};

// The player of one "TemporaryAudioSource" object; the object is destroyed after its clip.
class TemporaryAudioSource : public engine::Component {
 public:
  std::unique_ptr<engine::AudioPlayer> player;
};

}  // namespace game
