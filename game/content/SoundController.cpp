/*
 * Plays the looping background music and holds the fixed clips that other sound code looks up by
 * SoundEnum. Clips are read at once or after their bundle arrives; only then does the music start
 * and the saved switch apply. The flag isPlayMusic means that music is off, and while it is set
 * PlaySound does nothing.
 */
#include "game/content/SoundController.h"

#include "engine/platform/Log.h"
#include "game/content/ABLoadAssets.h"
#include "game/content/SoundOutput.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"

namespace game {

std::function<bool(glm::vec2)>& SoundController::pointerOverUi() {
  static std::function<bool(glm::vec2)> hook;
  return hook;
}

void SoundController::Init() {
  audioMusicSource = std::make_unique<engine::AudioPlayer>(soundDevice());
  ABLoadAssets* loader = ABLoadAssets::Instance();
  if (loader && loader->IsABLoad) {
    // The weak reference covers a controller destroyed before the download ends.
    loader->LoadWait(kFixedFolder, [self = engine::Ref<SoundController>(this)] {
      if (self) self->fixedClipsArrived();
    });
    return;
  }
  fixedClipsArrived();
}

void SoundController::fixedClipsArrived() {
  const auto clips = ReadAudio(kFixedFolder);
  // A clip's position in the folder is its SoundEnum value, so the folder order must follow the
  // enum.
  for (size_t k = 0; k < clips.size(); ++k)
    AudioClipsDictionary[static_cast<SoundEnum>(k)] = clips[k];
  if (clips.size() < kSoundEnumCount)
    engine::logWarn("SoundController: {} holds {} clips for {} fixed sounds; the rest stay silent",
                    kFixedFolder, clips.size(), kSoundEnumCount);
  PlaySound(SoundEnum::BGM, 1.0f);
  if (QXLocalStorage::getIntItem(SaveKeys::music) == 0) StopMusic();
}

void SoundController::update() {
  advanceSoundClock(world());
}

std::shared_ptr<const engine::AudioClip> SoundController::clip(SoundEnum soundEnum) const {
  auto it = AudioClipsDictionary.find(soundEnum);
  return it == AudioClipsDictionary.end() ? nullptr : it->second;
}

void SoundController::PlaySound(SoundEnum soundEnum, float volumeValue) {
  auto c = clip(soundEnum);
  if (isPlayMusic || !c || !audioMusicSource) return;
  audioMusicSource->setClip(std::move(c));
  audioMusicSource->setLoop(true);
  audioMusicSource->setVolume(volumeValue);
  audioMusicSource->play();
}

void SoundController::StopMusic() {
  isPlayMusic = true;
  if (audioMusicSource) audioMusicSource->stop();
}

void SoundController::PlayMusic() {
  // Cleared first, because PlaySound returns early while the flag is set.
  isPlayMusic = false;
  PlaySound(SoundEnum::BGM, volume);
}

// True stops the music and false starts it again. Nothing happens unless the saved switch is 1, so
// music the player turned off stays off.
void SoundController::IsPlay(bool isPlay) {
  if (QXLocalStorage::getIntItem(SaveKeys::music) != 1) return;
  if (isPlay) {
    StopMusic();
  } else {
    PlayMusic();
  }
}

std::vector<std::shared_ptr<const engine::AudioClip>> SoundController::ReadAudio(
    const std::string& folder) {
  return readAudioFolder(folder);
}

bool SoundController::UITouch() const {
  const auto& over = pointerOverUi();
  // Without an installed hook, no point counts as being over the interface.
  if (!over) return false;
  // The desktop build has a mouse; a touch screen's first finger counts as the pointer too.
  const auto& input = world().input();
  const glm::vec2 point =
      input.touchCount() > 0 ? input.GetTouch(0).position : input.mousePosition();
  return over(point);
}

}  // namespace game
