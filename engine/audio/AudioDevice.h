#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

struct Mix_Chunk;

namespace engine {

class AudioPlayer;

struct AudioDeviceOptions {
  bool sound = true;  // false: the null backend, never touching SDL
  int frequency = 44100;
  int outputChannels = 2;
  int mixChannels = 32;  // sounds that can be heard at once
};

// One sound playing on a player: its own clock in seconds, and the mixer channel it holds, if any.
struct AudioVoice {
  std::shared_ptr<const AudioClip> clip;
  double position = 0;
  float scale = 1;   // one-shot volume relative to the player
  float volume = 1;  // what the mixer is given: scale × player volume
  bool loop = false;
  bool paused = false;
  int channel = -1;
  bool channelLoops = false;  // the mixer repeats it by itself
  uint64_t id = 0;
};

// The audio output. Players keep their state on a virtual clock advanced by update(dt) once a
// frame, so "is playing", positions and clip ends are the same with and without sound. With sound
// (SDL_mixer, 44.1 kHz stereo) voices are also mixed for real; when the mixer cannot be opened, is
// already held by another device, or options.sound is false, the null backend keeps only the clock.
// The device must outlive its players.
class AudioDevice {
 public:
  explicit AudioDevice(AudioDeviceOptions options = {});
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool hasSound() const { return open_; }
  void update(double dt);
  double time() const { return time_; }

 private:
  friend class AudioPlayer;
  void attach(AudioPlayer* p);
  void detach(AudioPlayer* p);
  void start(AudioVoice& v);
  void halt(AudioVoice& v);
  void release(AudioVoice& v);
  void pause(AudioVoice& v, bool paused);
  void applyVolume(const AudioVoice& v);
  bool owns(const AudioVoice& v) const;
  Mix_Chunk* chunkFor(const std::shared_ptr<const AudioClip>& clip);
  void dropUnusedChunks();
  uint64_t nextVoiceId() { return nextVoice_++; }

  struct CachedChunk {
    std::weak_ptr<const AudioClip> clip;
    Mix_Chunk* chunk = nullptr;  // nullptr: the mixer could not decode it (logged once)
  };
  bool open_ = false;
  double time_ = 0;
  uint64_t nextVoice_ = 1;
  std::vector<AudioPlayer*> players_;
  std::vector<uint64_t> channelOwner_;  // voice id per mixer channel, 0 when free
  std::map<uint64_t, CachedChunk> chunks_;
};

}  // namespace engine
