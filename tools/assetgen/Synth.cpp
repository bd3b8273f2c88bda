#include "tools/assetgen/Synth.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/platform/Log.h"

extern char** environ;

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265358979f;

// Negative times count as zero, and a fraction of a sample is dropped.
size_t samplesOf(float seconds) {
  return static_cast<size_t>(std::max(0.0f, seconds) * kSampleRate);
}

// Level at time t of a clip lasting total seconds. With attack 0.001, decay 0.025 and sustain 0, t
// = 0.0135 is halfway down the decay and gives 0.5.
float envAt(const Envelope& e, float t, float total) {
  float releaseStart = std::max(0.0f, total - e.release);
  float level;
  if (t < e.attack)
    level = t / std::max(e.attack, 1e-6f);
  else if (t < e.attack + e.decay)
    level = 1.0f - (1.0f - e.sustain) * (t - e.attack) / std::max(e.decay, 1e-6f);
  else
    level = e.sustain;
  if (e.sustain <= 0.0f && t >= e.attack + e.decay) return 0.0f;
  // The release is counted back from the clip's end and scales whatever level is current, so it
  // still fades to zero when it overlaps the decay.
  if (t > releaseStart)
    level *= std::max(0.0f, 1.0f - (t - releaseStart) / std::max(e.release, 1e-6f));
  return level;
}

// Phase counts cycles, not radians, and just its fraction matters, so callers may let it grow.
float waveAt(Wave w, float phase) {
  float p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine:
      return std::sin(2 * kPi * p);
    case Wave::Triangle:
      return 4.0f * std::abs(p - 0.5f) - 1.0f;
    case Wave::Square:
      return p < 0.5f ? 0.7f : -0.7f;
    case Wave::Saw:
      return 2.0f * p - 1.0f;
  }
  return 0.0f;
}

// A biquad band-pass (constant peak gain).
void bandpass(Clip& c, float centre, float q) {
  // A higher q gives a narrower band; q must not be zero. This filter's b1 is zero, which is why
  // x1 is missing from the sum below.
  float w = 2 * kPi * centre / kSampleRate, alpha = std::sin(w) / (2 * q), cw = std::cos(w);
  float b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (float& s : c) {
    float y = (b0 * s + b2 * x2 - a1 * y1 - a2 * y2) / a0;
    x2 = x1, x1 = s, y2 = y1, y1 = y;
    s = y;
  }
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xff), out.push_back((v >> 8) & 0xff);
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xffff), put16(out, v >> 16);
}
uint32_t get16(const uint8_t* p) {
  return p[0] | (p[1] << 8);
}
uint32_t get32(const uint8_t* p) {
  // get16 returns an unsigned value, so shifting the upper half cannot overflow a signed int.
  // Callers must check that four bytes are there.
  return get16(p) | (get16(p + 2) << 16);
}

}  // namespace

// A xorshift step: a state of zero would stay zero for good, so seeds must not leave it there. The
// top 24 bits fit a float exactly and map to -1 up to just under 1.
float Noise::next() {
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  return (s_ >> 8) / 8388608.0f - 1.0f;
}

Clip silence(float seconds) {
  return Clip(samplesOf(seconds), 0.0f);
}

Clip tone(float f0, float f1, float seconds, Wave wave, Envelope env, float gain) {
  Clip c(samplesOf(seconds));
  // The frequency changes along the glide, so phase is summed sample by sample; computing it as f
  // * t would bend the pitch.
  double phase = 0.0;
  for (size_t i = 0; i < c.size(); ++i) {
    float t = float(i) / kSampleRate;
    // Glides by equal ratios, as the ear hears pitch: halfway from 600 to 2200 Hz it is at about
    // 1149, not 1400. Both ends must be above zero.
    float f = f0 * std::pow(f1 / f0, t / seconds);
    phase += f / kSampleRate;
    c[i] = waveAt(wave, static_cast<float>(phase)) * envAt(env, t, seconds) * gain;
  }
  return c;
}

Clip bell(float f, float seconds, float gain) {
  Clip c(samplesOf(seconds));
  // Columns are frequency ratio, level and decay speed. The ratios are not whole numbers, which
  // gives the metallic sound, and the higher partials die away sooner.
  const float partials[][3] = {
      {1.0f, 1.0f, 1.0f}, {2.76f, 0.5f, 2.2f}, {5.4f, 0.25f, 3.5f}, {8.93f, 0.12f, 5.0f}};
  for (size_t i = 0; i < c.size(); ++i) {
    float t = float(i) / kSampleRate, s = 0.0f;
    for (auto& p : partials)
      s += p[1] * std::sin(2 * kPi * f * p[0] * t) * std::exp(-t * p[2] * 4.0f / seconds);
    // The 2 ms ramp avoids a click at the start. There is no release: by the end the lowest
    // partial has fallen to e^-4, about 2 percent.
    c[i] = s * gain * std::min(1.0f, t / 0.002f);
  }
  return c;
}

Clip noise(float seconds, float centre, float q, Envelope env, uint32_t seed, float gain) {
  Noise n(seed);
  Clip c(samplesOf(seconds));
  for (float& s : c) s = n.next();
  bandpass(c, centre, q);
  // A narrower band lets less of the noise through, so the gain grows with the root of q: 1.5 at q
  // = 1 and 3 at q = 4.
  float boost = std::sqrt(q) * 1.5f;
  for (size_t i = 0; i < c.size(); ++i)
    c[i] *= envAt(env, float(i) / kSampleRate, seconds) * gain * boost;
  return c;
}

// Lengthens dst with silence when src runs past its end and adds without clamping. src must be a
// different clip from dst, because its size is read again after the resize.
void mixInto(Clip& dst, const Clip& src, float at, float gain) {
  size_t start = samplesOf(at);
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

void lowpass(Clip& c, float cutoff) {
  float a = 1.0f - std::exp(-2 * kPi * cutoff / kSampleRate), y = 0.0f;
  // y is updated first and then stored, so each output feeds the next step.
  for (float& s : c) s = y += a * (s - y);
}

void highpass(Clip& c, float cutoff) {
  // Lowpass works in place, so it runs on a copy; subtracting that leaves the highs.
  Clip low = c;
  lowpass(low, cutoff);
  for (size_t i = 0; i < c.size(); ++i) c[i] -= low[i];
}

void tremolo(Clip& c, float rate, float depth) {
  for (size_t i = 0; i < c.size(); ++i)
    c[i] *= 1.0f + depth * std::sin(2 * kPi * rate * float(i) / kSampleRate);
}

// Blends the last n samples into the first n and drops them. Sample 0 becomes the old c[tail],
// which followed the new last sample, so the repeat joins smoothly. Capping n at half the clip
// keeps the two regions apart.
void makeLoop(Clip& c, float seconds) {
  size_t n = std::min(samplesOf(seconds), c.size() / 2);
  size_t tail = c.size() - n;
  for (size_t i = 0; i < n; ++i) {
    float t = float(i) / n;
    c[i] = c[i] * t + c[tail + i] * (1.0f - t);
  }
  c.resize(tail);
}

void normalize(Clip& c, float peak) {
  float m = 0.0f;
  for (float s : c) m = std::max(m, std::abs(s));
  // A silent clip stays as it is, which avoids dividing by zero.
  if (m > 0.0f)
    for (float& s : c) s *= peak / m;
}

std::vector<uint8_t> encodeWav(const Clip& c) {
  std::vector<uint8_t> out;
  auto dataBytes = static_cast<uint32_t>(c.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(out, 16), put16(out, 1), put16(out, 1), put32(out, kSampleRate),
      put32(out, kSampleRate * 2);
  put16(out, 2), put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32(out, dataBytes);
  for (float s : c) {
    // Clamping comes first because a value beyond 16 bits would not survive the cast.
    auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    put16(out, static_cast<uint16_t>(v));
  }
  return out;
}

// Returns an empty clip for anything it cannot read. It takes the first channel and resamples to
// kSampleRate.
Clip decodeWav(const std::vector<uint8_t>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
    return {};
  uint32_t rate = 0, channels = 0, bits = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    uint32_t size = get32(&b[pos + 4]);
    size_t body = pos + 8;
    if (!std::memcmp(&b[pos], "fmt ", 4) && body + 16 <= b.size()) {
      channels = get16(&b[body + 2]), rate = get32(&b[body + 4]), bits = get16(&b[body + 14]);
    } else if (!std::memcmp(&b[pos], "data", 4)) {
      // A streamed file may leave the size open; the data then runs to the end.
      size_t end = size > b.size() - body ? b.size() : body + size;
      // The format chunk must come before the data; without it these are still zero and the
      // divisions below would fail.
      if (!rate || !channels || (bits != 16 && bits != 8)) return {};
      size_t frame = channels * bits / 8, frames = (end - body) / frame;
      Clip src(frames);
      for (size_t i = 0; i < frames; ++i) {
        const uint8_t* p = &b[body + i * frame];
        // 16-bit samples are signed, while 8-bit ones are unsigned with silence at 128.
        src[i] = bits == 16 ? static_cast<int16_t>(get16(p)) / 32768.0f : (p[0] - 128) / 128.0f;
      }
      Clip out(static_cast<size_t>(double(frames) * kSampleRate / rate));
      for (size_t i = 0; i < out.size(); ++i) {
        // Position in the source for output sample i, with linear blending between neighbours. At
        // half of kSampleRate, output 3 reads position 1.5, the mean of samples 1 and 2.
        double x = double(i) * rate / kSampleRate;
        size_t k = static_cast<size_t>(x);
        float f = static_cast<float>(x - k);
        out[i] = src[k] * (1 - f) + (k + 1 < frames ? src[k + 1] : 0.0f) * f;
      }
      return out;
    }
    // Chunks are padded to an even length, so one of 5 bytes takes up 6.
    pos = body + size + (size & 1);
  }
  return {};
}

// Blocks until the program exits, and returns an empty clip on failure so the caller can fall
// back.
Clip speak(const std::string& text, const std::string& voice, int pitch,
           const std::string& scratch) {
  // Arguments go straight to the program, never through a shell.
  std::string pitchArg = std::to_string(pitch);
  std::vector<std::string> args = {"espeak-ng", "-v",  voice, "-p",    pitchArg,
                                   "-s",        "165", "-w",  scratch, text};
  // These point into the strings in args, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "espeak-ng", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // A program that cannot start would fail for each line, so this warning appears once per run.
    static std::once_flag told;
    std::call_once(told, [rc] {
      engine::logWarn("assetgen: cannot run espeak-ng ({}); talk clips are chirps",
                      std::strerror(rc));
    });
    return {};
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    engine::logWarn("assetgen: espeak-ng failed on \"{}\"", text);
    return {};
  }
  std::ifstream in(scratch, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  std::remove(scratch.c_str());
  Clip c = decodeWav(bytes);
  if (c.empty()) engine::logWarn("assetgen: espeak-ng gave no readable sound for \"{}\"", text);
  return c;
}

// Plays one note per vowel and none for consonants, so "Great!" gives two notes, at 0 and 0.13 s.
Clip chirp(const std::string& text, float baseHz) {
  Clip out;
  float t = 0.0f;
  int syllable = 0;
  for (char ch : text) {
    if (ch == ' ' || ch == ',') {
      t += 0.06f;
      continue;
    }
    if (!std::strchr("aeiouyAEIOUY", ch)) continue;
    // The pitch wanders within 18 percent of baseHz by syllable number, so the same text gives the
    // same tune: from 150 Hz the second note is about 177.
    float f = baseHz * (1.0f + 0.18f * std::sin(syllable * 1.7f));
    mixInto(out, tone(f, f * 1.15f, 0.12f, Wave::Triangle, {0.01f, 0.05f, 0.6f, 0.04f}, 0.4f), t);
    t += 0.13f;
    ++syllable;
  }
  // Text without vowels still gets one rising tone, so the result is not empty.
  if (out.empty())
    out = tone(baseHz, baseHz * 1.3f, 0.2f, Wave::Triangle, {0.01f, 0.1f, 0.5f, 0.05f});
  return out;
}

}  // namespace assetgen
