#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/scene/Singleton.h"
#include "game/content/SoundEnum.h"

namespace game {

// Background music and the fixed clips addressed by SoundEnum. Created: loads "Audio/FixeAudio"
// (after downloading it in bundle mode), plays BGM looping, then applies the saved "music" switch.
class SoundController : public engine::MonoSingletonDontDestroy<SoundController> {
 public:
  static constexpr const char* MUSIC_KEY = "music";
  static constexpr const char* kFixedFolder = "Audio/FixeAudio";

  std::map<SoundEnum, std::shared_ptr<const engine::AudioClip>> AudioClipsDictionary;
  std::unique_ptr<engine::AudioPlayer> audioMusicSource;
  float volume = 1.0f;
  bool isPlayMusic = false;  // true: music is switched off

  // Whether a screen point lies on an interface element; the UI layer installs it. Empty: never.
  static std::function<bool(glm::vec2)>& pointerOverUi();

  void Init() override;
  void update() override;

  void PlaySound(SoundEnum soundEnum, float volumeValue);
  void StopMusic();
  void PlayMusic();
  void IsPlay(bool isPlay);
  std::vector<std::shared_ptr<const engine::AudioClip>> ReadAudio(const std::string& folder);
  bool UITouch() const;

  // The fixed clip of a value, or nullptr; SoundDotDie plays effects from the same table.
  std::shared_ptr<const engine::AudioClip> clip(SoundEnum soundEnum) const;

 private:
  void fixedClipsArrived();
};

}  // namespace game
