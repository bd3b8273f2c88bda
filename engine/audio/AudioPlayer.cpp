/*
 * Keeps a player's clip voice and its one-shots moving on the time given to advance(), and passes
 * their starts, pauses, volumes and halts on to the device. Both play() and playOneShot() go
 * through startVoice(), which refuses a missing or empty clip, so advanceVoice() can count on a
 * clip of positive length. After deviceGone() the device pointer is null, so code past the
 * constructor tests it before use.
 */
#include "engine/audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace engine {

AudioPlayer::AudioPlayer(AudioDevice& device) : device_(&device) {
  device.attach(this);
}

AudioPlayer::~AudioPlayer() {
  stop();
  if (device_) device_->detach(this);
}

template <class F>
void AudioPlayer::forEachVoice(F f) {
  if (main_) f(*main_);
  for (AudioVoice& v : oneShots_) f(v);
}

void AudioPlayer::setClip(std::shared_ptr<const AudioClip> clip) {
  if (main_ && device_) device_->halt(*main_);
  main_.reset();
  clip_ = std::move(clip);
}

void AudioPlayer::setLoop(bool loop) {
  loop_ = loop;
  if (main_) main_->loop = loop;
}

void AudioPlayer::setVolume(float volume) {
  // Comparisons with NaN are all false and std::clamp cannot order it, so NaN becomes silence
  // first.
  volume_ = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
  forEachVoice([&](AudioVoice& v) {
    // Worked out from scale afresh, so repeated changes do not pile up: scale 0.5 at player volume
    // 0.4 gives 0.2.
    v.volume = v.scale * volume_;
    if (device_) device_->applyVolume(v);
  });
}

void AudioPlayer::startVoice(AudioVoice v, bool oneShot) {
  if (!v.clip) {
    logWarn("audio: play without a clip");
    return;
  }
  if (v.clip->length() <= 0) {
    logWarn("audio: clip \"{}\" is empty; nothing plays", v.clip->name());
    return;
  }
  v.volume = v.scale * volume_;
  if (device_) {
    // The id comes before start() because the device records channel owners by voice id, with 0
    // meaning free.
    v.id = device_->nextVoiceId();
    device_->start(v);
  }
  if (oneShot)
    oneShots_.push_back(std::move(v));
  else
    main_ = std::move(v);
}

void AudioPlayer::play() {
  if (main_ && device_) device_->halt(*main_);
  main_.reset();
  AudioVoice v;
  v.clip = clip_;
  v.loop = loop_;
  startVoice(std::move(v), false);
}

void AudioPlayer::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  AudioVoice v;
  v.clip = std::move(clip);
  v.scale = std::clamp(std::isnan(volumeScale) ? 0.0f : volumeScale, 0.0f, 1.0f);
  startVoice(std::move(v), true);
}

void AudioPlayer::pause() {
  forEachVoice([&](AudioVoice& v) {
    v.paused = true;
    if (device_) device_->pause(v, true);
  });
}

void AudioPlayer::unpause() {
  forEachVoice([&](AudioVoice& v) {
    v.paused = false;
    if (device_) device_->pause(v, false);
  });
}

void AudioPlayer::stop() {
  if (device_) forEachVoice([&](AudioVoice& v) { device_->halt(v); });
  main_.reset();
  oneShots_.clear();
}

bool AudioPlayer::advanceVoice(AudioVoice& v, double dt) {
  if (v.paused) return true;
  double length = v.clip->length();
  v.position += dt;
  if (v.position < length) return true;
  if (!v.loop) {
    if (device_) device_->release(v);
    return false;
  }
  // The overshoot is kept so that the loop stays in time: 1.9 s plus 0.3 s on a 2 s clip continues
  // at 0.2 s.
  v.position = std::fmod(v.position, length);
  // Looping switched on after the start: the mixer played it once, so start it again repeating.
  if (device_ && !v.channelLoops) {
    device_->halt(v);
    device_->start(v);
  }
  return true;
}

void AudioPlayer::advance(double dt) {
  if (main_ && !advanceVoice(*main_, dt)) main_.reset();
  std::erase_if(oneShots_, [&](AudioVoice& v) { return !advanceVoice(v, dt); });
}

}  // namespace engine
