#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

// A sound source: one clip with loop and volume, plus any number of fire-and-forget one-shots.
// play() starts the clip from the beginning; without looping it stops by itself once its length
// has passed on the device clock. pause/unpause/stop act on the clip and the one-shots playing at
// that moment; isPlaying() and time() describe the clip only. A clip of zero length plays nothing.
class AudioPlayer {
 public:
  explicit AudioPlayer(AudioDevice& device);
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  void setClip(std::shared_ptr<const AudioClip> clip);  // stops what the clip was playing
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  void setLoop(bool loop);
  bool loop() const { return loop_; }
  void setVolume(float volume);  // clamped to 0..1
  float volume() const { return volume_; }

  void play();
  // Plays alongside anything else at volume × the player's volume.
  void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  void pause();
  void unpause();
  void stop();

  bool isPlaying() const { return main_ && !main_->paused; }
  bool isPaused() const { return main_ && main_->paused; }
  double time() const { return main_ ? main_->position : 0.0; }
  size_t oneShotCount() const { return oneShots_.size(); }

 private:
  friend class AudioDevice;
  void advance(double dt);
  bool advanceVoice(AudioVoice& v, double dt);  // false once it has ended
  void startVoice(AudioVoice v, bool oneShot);
  template <class F>
  void forEachVoice(F f);
  void deviceGone() { device_ = nullptr; }

  AudioDevice* device_;
  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  std::optional<AudioVoice> main_;
  std::vector<AudioVoice> oneShots_;
};

}  // namespace engine
