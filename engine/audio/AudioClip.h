#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AudioEncoding { Wav, OggVorbis };

// What a clip's header says. The length is read from the file itself, without a sound device,
// so the null backend and the mixer agree: WAV from the "fmt " and "data" chunks (or the "fact"
// frame count for compressed WAV), Ogg Vorbis from the identification header's sample rate and
// the last page's granule position (the stream's final sample number).
struct AudioInfo {
  AudioEncoding encoding = AudioEncoding::Wav;
  int sampleRate = 0;
  int channels = 0;
  uint64_t frames = 0;
  double length() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }
};

struct AudioProbe {
  AudioInfo info;
  std::string error;  // empty when the header was understood
};
AudioProbe probeAudio(const std::vector<uint8_t>& bytes);

// An immutable sound: the encoded bytes and what their header says. The mixer decodes the bytes
// when the clip is first played on a device with sound.
class AudioClip {
 public:
  // nullptr (and a logged reason) when the bytes are not a WAV or Ogg Vorbis file we can read.
  static std::shared_ptr<const AudioClip> fromMemory(std::string name, std::vector<uint8_t> bytes);
  // The clip is named after the file without folder and extension.
  static std::shared_ptr<const AudioClip> load(const std::string& path);

  const std::string& name() const { return name_; }
  double length() const { return info_.length(); }
  const AudioInfo& info() const { return info_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  uint64_t id() const { return id_; }

  AudioClip(std::string name, std::vector<uint8_t> bytes, AudioInfo info);

 private:
  std::string name_;
  std::vector<uint8_t> bytes_;
  AudioInfo info_;
  uint64_t id_;
};

// A 16-bit PCM WAV file of silence; for tests and generated content.
std::vector<uint8_t> makeSilentWav(double seconds, int sampleRate = 44100, int channels = 2);

}  // namespace engine
