#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/AudioPlayer.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// SDL_mixer has one global output; only one device may hold it.
bool gMixerTaken = false;

// While they look for a device the sound libraries print their own errors on stderr (a machine
// without a sound card gets a screenful); what matters is the one line logged after.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Starts the audio subsystem and opens the output; the error text on failure, else empty.
std::string openOutput(const AudioDeviceOptions& o) {
  const QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return fmt::format("no audio subsystem ({})", SDL_GetError());
  Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder library; a failure shows when an OGG is decoded
  if (Mix_OpenAudio(o.frequency, MIX_DEFAULT_FORMAT, o.outputChannels, 1024) != 0) {
    std::string error = fmt::format("cannot open the output ({})", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return error;
  }
  return {};
}

bool openMixer(const AudioDeviceOptions& o) {
  if (gMixerTaken) {
    logWarn("audio: the mixer is already open; this device uses the null backend");
    return false;
  }
  if (const std::string error = openOutput(o); !error.empty()) {
    logWarn("audio: {}; using the null backend", error);
    return false;
  }
  Mix_AllocateChannels(o.mixChannels);
  gMixerTaken = true;
  logInfo("audio: output open ({} Hz, {} channels, driver {})", o.frequency, o.outputChannels,
          SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
  return true;
}

}  // namespace

AudioDevice::AudioDevice(AudioDeviceOptions options) {
  open_ = options.sound && openMixer(options);
  if (open_) channelOwner_.assign(Mix_AllocateChannels(-1), 0);
  if (!options.sound) logInfo("audio: sound is off; using the null backend");
}

AudioDevice::~AudioDevice() {
  for (AudioPlayer* p : players_) p->deviceGone();
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [id, c] : chunks_) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gMixerTaken = false;
}

void AudioDevice::update(double dt) {
  if (!(dt > 0)) return;
  time_ += dt;
  for (AudioPlayer* p : players_) p->advance(dt);
  if (open_) dropUnusedChunks();
}

void AudioDevice::attach(AudioPlayer* p) {
  players_.push_back(p);
}

void AudioDevice::detach(AudioPlayer* p) {
  std::erase(players_, p);
}

Mix_Chunk* AudioDevice::chunkFor(const std::shared_ptr<const AudioClip>& shared) {
  const AudioClip& clip = *shared;
  auto it = chunks_.find(clip.id());
  if (it != chunks_.end()) return it->second.chunk;
  const auto& bytes = clip.bytes();
  Mix_Chunk* chunk =
      Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!chunk)
    logWarn("audio: mixer cannot decode clip \"{}\" ({}); it plays silently", clip.name(),
            Mix_GetError());
  // A weak link: once no voice or caller holds the clip, its decoded samples are freed.
  chunks_[clip.id()] = {shared, chunk};
  return chunk;
}

void AudioDevice::dropUnusedChunks() {
  std::erase_if(chunks_, [](auto& entry) {
    if (!entry.second.clip.expired()) return false;
    Mix_FreeChunk(entry.second.chunk);
    return true;
  });
}

bool AudioDevice::owns(const AudioVoice& v) const {
  return open_ && v.channel >= 0 && v.channel < static_cast<int>(channelOwner_.size()) &&
         channelOwner_[v.channel] == v.id;
}

void AudioDevice::start(AudioVoice& v) {
  v.channel = -1;
  v.channelLoops = false;
  if (!open_) return;
  Mix_Chunk* chunk = chunkFor(v.clip);
  if (!chunk) return;
  int ch = Mix_PlayChannel(-1, chunk, v.loop ? -1 : 0);
  if (ch < 0) {
    logWarn("audio: no free mixer channel for \"{}\": {}", v.clip->name(), Mix_GetError());
    return;
  }
  if (ch >= static_cast<int>(channelOwner_.size())) channelOwner_.resize(ch + 1, 0);
  channelOwner_[ch] = v.id;  // a voice that still named this channel had already ended there
  v.channel = ch;
  v.channelLoops = v.loop;
  applyVolume(v);
  if (v.paused) Mix_Pause(ch);
}

void AudioDevice::halt(AudioVoice& v) {
  if (owns(v)) {
    Mix_HaltChannel(v.channel);
    channelOwner_[v.channel] = 0;
  }
  v.channel = -1;
}

void AudioDevice::release(AudioVoice& v) {
  // A channel told to repeat would go on forever once looping was switched off.
  if (v.channelLoops) return halt(v);
  if (owns(v)) channelOwner_[v.channel] = 0;
  v.channel = -1;
}

void AudioDevice::pause(AudioVoice& v, bool paused) {
  if (!owns(v)) return;
  if (paused)
    Mix_Pause(v.channel);
  else
    Mix_Resume(v.channel);
}

void AudioDevice::applyVolume(const AudioVoice& v) {
  if (owns(v)) Mix_Volume(v.channel, static_cast<int>(std::lround(v.volume * MIX_MAX_VOLUME)));
}

}  // namespace engine
