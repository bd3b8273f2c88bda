#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

// A mono clip of float samples at kSampleRate.
using Clip = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

struct Envelope {
  float attack = 0.005f, decay = 0.1f, sustain = 0.0f, release = 0.05f;
};

// A deterministic white-noise source (xorshift), one per clip so clips do not depend on order.
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 1u) {}
  float next();  // -1..1
 private:
  uint32_t s_;
};

Clip silence(float seconds);
// A tone gliding from f0 to f1 (exponentially) over its length, shaped by the envelope; the
// sustain part lasts until `seconds` - release.
Clip tone(float f0, float f1, float seconds, Wave wave, Envelope env, float gain = 0.5f);
// A bell: a few inharmonic partials with exponential decay.
Clip bell(float f, float seconds, float gain = 0.4f);
// Noise through a band-pass centred on `centre` Hz (q about 1..10), with an envelope.
Clip noise(float seconds, float centre, float q, Envelope env, uint32_t seed, float gain = 0.5f);

void mixInto(Clip& dst, const Clip& src, float atSeconds, float gain = 1.0f);
void lowpass(Clip& c, float cutoff);
void highpass(Clip& c, float cutoff);
// Multiplies by 1 + depth * sin(2 pi rate t).
void tremolo(Clip& c, float rate, float depth);
// Makes the end flow into the start (for looping tool sounds): the last `seconds` are faded
// into the first ones and cut off.
void makeLoop(Clip& c, float seconds);
// Scales so that the loudest sample is `peak`.
void normalize(Clip& c, float peak = 0.85f);

// 16-bit mono PCM WAV at kSampleRate.
std::vector<uint8_t> encodeWav(const Clip& c);
// Reads 8/16-bit PCM WAV (any rate, mono or stereo) into a clip at kSampleRate; empty on failure.
Clip decodeWav(const std::vector<uint8_t>& bytes);

// Speaks `text` with espeak-ng (voice e.g. "en-us+f3") into a clip; empty when espeak-ng is
// missing or fails. `scratch` is a file the call may use.
Clip speak(const std::string& text, const std::string& voice, int pitch,
           const std::string& scratch);
// Stand-in speech: a chirp of syllables following the words of the text.
Clip chirp(const std::string& text, float baseHz);

}  // namespace assetgen
