/*
 * Turns encoded WAV or Ogg Vorbis bytes into clips whose length comes from the container's own
 * fields, without decoding a sample. Loading from disk reads the whole file and hands it to the
 * in-memory path, which probes the bytes first and builds a clip only if the probe reports no
 * error. The probes step through chunks or pages by their stated sizes and return failures as
 * text, which the loading path logs before giving back a null pointer. The one state clips share
 * is an atomic id counter. A small writer produces silent WAV files in the layout the WAV probe
 * reads.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Reads n little-endian bytes, at most 4, from the highest down: 44 AC 00 00 gives 0xAC44, or
// 44100. The caller must have checked that they exist.
uint32_t le(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
uint64_t le64(const uint8_t* p) {
  return le(p, 4) | (uint64_t(le(p + 4, 4)) << 32);
}

// Also serves as the bounds check: a tag that would run past the end is simply no match.
bool startsWith(const std::vector<uint8_t>& b, size_t at, std::string_view tag) {
  return b.size() >= at + tag.size() && std::memcmp(b.data() + at, tag.data(), tag.size()) == 0;
}

AudioProbe fail(std::string why) {
  return {{}, std::move(why)};
}

AudioProbe probeWav(const std::vector<uint8_t>& b) {
  constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
  AudioInfo info;
  // -1 stands for "not seen yet", since 0 can be a real value in the file.
  int format = -1, blockAlign = 0;
  int64_t factFrames = -1, dataBytes = -1;
  // Chunks begin after the 12 bytes of RIFF, size and WAVE. Requiring 8 more bytes for a chunk
  // header keeps avail from wrapping below zero.
  for (size_t at = 12; at + 8 <= b.size();) {
    size_t size = le(&b[at + 4], 4);
    size_t body = at + 8, avail = b.size() - body;
    if (startsWith(b, at, "fmt ")) {
      if (size < 16 || avail < 16) return fail("WAV fmt chunk too short");
      format = le(&b[body], 2);
      info.channels = le(&b[body + 2], 2);
      info.sampleRate = static_cast<int>(le(&b[body + 4], 4));
      blockAlign = le(&b[body + 12], 2);
    } else if (startsWith(b, at, "fact") && avail >= 4) {
      // Counts only if it comes before the data chunk, where the walk stops.
      factFrames = le(&b[body], 4);
    } else if (startsWith(b, at, "data")) {
      dataBytes = std::min(size, avail);  // a truncated file plays what it holds
      break;
    }
    // Chunks are padded to even length: a size of 5 moves on by 6.
    at = body + size + (size & 1);
  }
  if (format < 0) return fail("WAV without fmt chunk");
  if (dataBytes < 0) return fail("WAV without data chunk");
  // The block size is checked here because the frame count divides by it.
  if (info.channels <= 0 || info.sampleRate <= 0 || blockAlign <= 0)
    return fail("WAV fmt chunk has zero channels, rate or block size");
  if (format == kPcm || format == kFloat || format == kExtensible)
    info.frames = dataBytes / blockAlign;
  else if (factFrames >= 0)
    info.frames = factFrames;
  else
    return fail("compressed WAV without fact chunk");
  return {info, {}};
}

// The first page must carry the Vorbis identification header; later pages of the same stream only
// update the length.
AudioProbe probeOgg(const std::vector<uint8_t>& b) {
  AudioInfo info;
  info.encoding = AudioEncoding::OggVorbis;
  uint32_t serial = 0;
  bool haveHeader = false;
  for (size_t at = 0; startsWith(b, at, "OggS") && at + 27 <= b.size();) {
    // A page is 27 header bytes, a table of segment sizes, then the body. With two segments of 255
    // and 45 the body starts at 29, holds 300 bytes, and the next page lies 329 further on.
    size_t segments = b[at + 26], dataAt = at + 27 + segments;
    if (dataAt > b.size()) break;
    size_t bodySize = 0;
    for (size_t i = 0; i < segments; ++i) bodySize += b[at + 27 + i];
    uint64_t granule = le64(&b[at + 6]);
    uint32_t pageSerial = le(&b[at + 14], 4);
    if (!haveHeader) {
      if (!startsWith(b, dataAt, "\x01vorbis") || dataAt + 16 > b.size())
        return fail("Ogg stream is not Vorbis");
      info.channels = b[dataAt + 11];
      info.sampleRate = static_cast<int>(le(&b[dataAt + 12], 4));
      serial = pageSerial;
      haveHeader = true;
    } else if (pageSerial == serial && granule != ~uint64_t(0)) {
      // Overwritten by each page that qualifies, so the last one gives the length. An all-ones
      // position means no packet ends on that page and is skipped.
      info.frames = granule;
    }
    at = dataAt + bodySize;
  }
  if (!haveHeader) return fail("damaged Ogg file");
  if (info.channels <= 0 || info.sampleRate <= 0) return fail("Vorbis header has no rate");
  return {info, {}};
}

}  // namespace

// The format is told from the leading bytes, never from a file name.
AudioProbe probeAudio(const std::vector<uint8_t>& bytes) {
  if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE")) return probeWav(bytes);
  if (startsWith(bytes, 0, "OggS")) return probeOgg(bytes);
  return fail("neither a WAV nor an Ogg file");
}

AudioClip::AudioClip(std::string name, std::vector<uint8_t> bytes, AudioInfo info)
    : name_(std::move(name)), bytes_(std::move(bytes)), info_(info) {
  // Atomic, so clips created on several threads still get distinct ids. AudioDevice keys its
  // decoded chunks by id, so clips with equal names stay apart.
  static std::atomic<uint64_t> next{1};
  id_ = next.fetch_add(1);
}

std::shared_ptr<const AudioClip> AudioClip::fromMemory(std::string name,
                                                       std::vector<uint8_t> bytes) {
  // Probing must come before bytes is moved into the clip.
  AudioProbe probe = probeAudio(bytes);
  if (!probe.error.empty()) {
    logWarn("audio: clip \"{}\" not loaded: {}", name, probe.error);
    return nullptr;
  }
  return std::make_shared<const AudioClip>(std::move(name), std::move(bytes), probe.info);
}

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path) {
  std::unique_ptr<std::FILE, decltype(&std::fclose)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) {
    logWarn("audio: cannot open clip {}: {}", path, std::strerror(errno));
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  uint8_t buf[16384];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f.get())) > 0;)
    bytes.insert(bytes.end(), buf, buf + n);
  // fread returns 0 both at the end and on an error; this tells them apart, so a partly read file
  // is not taken for a whole one.
  if (std::ferror(f.get())) {
    logWarn("audio: cannot read clip {}", path);
    return nullptr;
  }
  return fromMemory(std::filesystem::path(path).stem().string(), std::move(bytes));
}

std::vector<uint8_t> makeSilentWav(double seconds, int sampleRate, int channels) {
  // Rounds to the nearest frame. One second at 44100 Hz in stereo gives 44100 frames of 4 bytes,
  // 176400 data bytes and a file of 176444.
  uint32_t frames = static_cast<uint32_t>(seconds * sampleRate + 0.5);
  uint32_t blockAlign = 2 * channels, dataBytes = frames * blockAlign;
  std::vector<uint8_t> w;
  w.reserve(44 + dataBytes);
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(channels, 2);
  put(sampleRate, 4);
  put(sampleRate * blockAlign, 4);
  put(blockAlign, 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  // Zero is silence in signed 16-bit samples.
  w.resize(w.size() + dataBytes, 0);
  return w;
}

}  // namespace engine
