/*
 * Plays effects, tool loops, customer sounds, jingles and talk on separate players, so that one
 * kind does not cut off another. Effect clips come from SoundController through effect(), while
 * jingles and talk come from tables filled by readClips, directly or after two chained downloads.
 * The flag isPlaySound means that effects are off; it is checked whenever a sound is about to
 * start.
 */
#include "game/content/SoundDotDie.h"

#include "engine/platform/Log.h"
#include "game/content/ABLoadAssets.h"
#include "game/content/SoundController.h"
#include "game/content/SoundOutput.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"

namespace game {

namespace {

constexpr const char* kFontFolder = "Audio/FontAudio";
constexpr const char* kTalkFamily = "Audio/TalkAudio";
constexpr const char* kTalkMale = "Audio/TalkAudio/M";
constexpr const char* kTalkFemale = "Audio/TalkAudio/F";

std::map<std::string, std::shared_ptr<const engine::AudioClip>> byName(
    const std::vector<std::shared_ptr<const engine::AudioClip>>& clips) {
  std::map<std::string, std::shared_ptr<const engine::AudioClip>> out;
  // If two clips share a name, the later one replaces the earlier.
  for (const auto& clip : clips) out[clip->name()] = clip;
  return out;
}

}  // namespace

int SoundDotDie::customerPlayerIndex(int roleId) {
  // In C++ the remainder of a negative number is negative: -1 % 3 is -1. Adding 3 and taking the
  // remainder again gives 2, a valid index.
  return ((roleId % kCustomerPlayers) + kCustomerPlayers) % kCustomerPlayers;
}

void SoundDotDie::Init() {
  auto& device = soundDevice();
  // The players are created before any download wait, because the play and stop methods may be
  // called while clips are still loading.
  soundSource = std::make_unique<engine::AudioPlayer>(device);
  soundSource2 = std::make_unique<engine::AudioPlayer>(device);
  soundSourceTalk = std::make_unique<engine::AudioPlayer>(device);
  for (auto& player : soundSourceList) player = std::make_unique<engine::AudioPlayer>(device);
  if (QXLocalStorage::getIntItem(SaveKeys::sound) == 0) isPlaySound = true;

  ABLoadAssets* loader = ABLoadAssets::Instance();
  if (!loader || !loader->IsABLoad) return readClips();
  const engine::Ref<SoundDotDie> self(this);
  loader->LoadWait(kFontFolder, [self] {
    ABLoadAssets* l = ABLoadAssets::Instance();
    // The loader is fetched again, since it may be gone by the time the first group has arrived.
    if (!self || !l) return;
    l->LoadWaitFlies(kTalkFamily, [self] {
      if (self) self->readClips();
    });
  });
}

void SoundDotDie::readClips() {
  const auto font = readAudioFolder(kFontFolder);
  for (size_t i = 0; i < font.size(); ++i) AudioClipsFontDictionary[static_cast<int>(i)] = font[i];
  AudioClipsTalkDictionaryM = byName(readAudioFolder(kTalkMale));
  AudioClipsTalkDictionaryF = byName(readAudioFolder(kTalkFemale));
}

void SoundDotDie::update() {
  advanceSoundClock(world());
}

// Gives nullptr when effects are off, the controller is absent or the clip is not loaded. Callers
// take that as a reason to do nothing.
std::shared_ptr<const engine::AudioClip> SoundDotDie::effect(SoundEnum soundEnum) const {
  if (isPlaySound) return nullptr;
  SoundController* controller = SoundController::Instance();
  return controller ? controller->clip(soundEnum) : nullptr;
}

void SoundDotDie::PlaySoundOneShot(SoundEnum soundEnum, float volume) {
  if (auto clip = effect(soundEnum)) soundSource->playOneShot(std::move(clip), volume);
}

void SoundDotDie::PlaySound(SoundEnum soundEnum, float volume) {
  auto clip = effect(soundEnum);
  if (!clip) return;
  soundSource->setClip(std::move(clip));
  soundSource->setLoop(true);
  soundSource->setVolume(volume);
  soundSource->play();
}

// Ends the sound at once; PlaySound has to be called to start it again.
void SoundDotDie::PauseSoundLoop() {
  if (soundSource) soundSource->stop();
}

// Turning looping off lets the current pass play to its end instead of cutting it.
void SoundDotDie::StopSoundLoop() {
  if (!soundSource) return;
  soundSource->setLoop(false);
  if (!soundSource->isPlaying()) soundSource->stop();
}

void SoundDotDie::CreateAudioSource(SoundEnum soundEnum, float volume) {
  auto clip = effect(soundEnum);
  if (!clip) return;
  engine::GameObject* object = world().CreateGameObject("TemporaryAudioSource");
  auto* source = object->AddComponent<TemporaryAudioSource>();
  source->player = std::make_unique<engine::AudioPlayer>(soundDevice());
  // The clip is copied, not moved, because its length is still needed below to time the
  // destruction.
  source->player->setClip(clip);
  source->player->setVolume(volume);
  source->player->play();
  world().Destroy(object, static_cast<float>(clip->length()));
}

void SoundDotDie::RolePlaySound(SoundEnum soundEnum, int roleId, bool isloop, float volume) {
  auto clip = effect(soundEnum);
  if (!clip) return;
  // Role ids three apart share a player: roles 1 and 4 both use player 1, so a new sound for one
  // replaces the other's.
  auto& player = *soundSourceList[customerPlayerIndex(roleId)];
  player.setClip(std::move(clip));
  player.setLoop(isloop);
  player.setVolume(volume);
  player.play();
}

// The off switch is checked when the delay ends, inside RolePlaySound. Passing life() ties the
// pending call to this object.
void SoundDotDie::DelayPlaySound(SoundEnum soundEnum, int roleId, float timeSound, bool isloop) {
  world().after(life(), timeSound, [this, soundEnum, roleId, isloop] {
    RolePlaySound(soundEnum, roleId, isloop, 1.0f);
  });
}

void SoundDotDie::RolePause(int roleId) {
  soundSourceList[customerPlayerIndex(roleId)]->stop();
}

void SoundDotDie::AllRolePause() {
  for (auto& player : soundSourceList) player->stop();
}

void SoundDotDie::FontPlaySoundOneShot(int index, float volume) {
  if (isPlaySound) return;
  auto it = AudioClipsFontDictionary.find(index);
  if (it == AudioClipsFontDictionary.end()) return;
  soundSource2->playOneShot(it->second, volume);
}

double SoundDotDie::TalkPlaySoundOneShot(const std::string& soundName, const std::string& type,
                                         float volume) {
  if (isPlaySound) return 0.0;
  // Any type other than "M" selects the female table.
  const auto& table = type == "M" ? AudioClipsTalkDictionaryM : AudioClipsTalkDictionaryF;
  auto it = table.find(soundName);
  if (it == table.end()) {
    engine::logWarn("SoundDotDie: no talk clip {} in the {} table", soundName,
                    type == "M" ? "male" : "female");
    return 0.0;
  }
  soundSourceTalk->playOneShot(it->second, volume);
  return it->second->length();
}

void SoundDotDie::AllTalkPause() {
  soundSourceTalk->stop();
}

// Stops whatever soundSource is playing when the time is up.
void SoundDotDie::PauseTime(float timeSound) {
  world().after(life(), timeSound, [this] { PauseSoundLoop(); });
}

// Stops the effect and loop player only; customer and talk players have AllRolePause and
// AllTalkPause.
void SoundDotDie::StopSound() {
  isPlaySound = true;
  soundSource->stop();
}

// Only allows new sounds; a loop that was stopped does not come back by itself.
void SoundDotDie::ResumeSound() {
  isPlaySound = false;
}

}  // namespace game
