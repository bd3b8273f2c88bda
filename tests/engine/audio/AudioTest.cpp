/*
 * Checks how clip lengths are read from WAV and Ogg bytes, and how a player's state moves as its
 * device is given time. The inputs are built in memory, so the expected lengths follow from
 * numbers written here. One script of player operations runs on the null backend and again on the
 * SDL mixer with its dummy driver, and both must give the same states. Time passes for a player
 * through the device's update, so the script needs no real waiting.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {

using ClipPtr = std::shared_ptr<const AudioClip>;

ClipPtr wav(double seconds, const char* name = "clip") {
  return AudioClip::fromMemory(name, makeSilentWav(seconds, 8000, 1));
}

// Appends the low n bytes of v, least significant first, as both formats store numbers: 22050 in 4
// bytes becomes 0x22 0x56 0 0.
void put(std::vector<uint8_t>& b, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Just the parts of an Ogg Vorbis stream the length is read from: the identification page and
// data pages carrying granule positions (CRC and audio packets are not needed for that).
std::vector<uint8_t> oggPages(int rate, std::vector<uint64_t> granules) {
  std::vector<uint8_t> b;
  // Writes the body as a single segment whose size fits one byte, so a body must stay under 255
  // bytes. The header comes to 28 bytes, an offset the Opus case below relies on.
  auto page = [&](uint64_t granule, const std::vector<uint8_t>& body) {
    b.insert(b.end(), {'O', 'g', 'g', 'S', 0, 0});
    put(b, granule, 8);
    put(b, 0x1234, 4), put(b, 0, 4), put(b, 0, 4);
    b.push_back(1);
    b.push_back(static_cast<uint8_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
  };
  // Packet type, codec name, four version bytes and two channels; the sample rate must follow
  // directly at byte 12.
  std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
  put(id, rate, 4);
  id.resize(30, 0);
  page(0, id);
  for (uint64_t g : granules) page(g, std::vector<uint8_t>(10, 0));
  return b;
}

}  // namespace

TEST(AudioClip, LengthComesFromTheHeader) {
  // The fact chunk gives 44100 samples, which at 22050 a second is 2 seconds. The 256 data bytes
  // at 11100 a second would give only about 0.02, so this case fails if the length is taken from
  // the data size.
  std::vector<uint8_t> adpcm = {'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'A',
                                'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0,   0};
  put(adpcm, 0x11, 2), put(adpcm, 1, 2), put(adpcm, 22050, 4), put(adpcm, 11100, 4);
  put(adpcm, 256, 2), put(adpcm, 4, 2);
  adpcm.insert(adpcm.end(), {'f', 'a', 'c', 't', 4, 0, 0, 0});
  put(adpcm, 44100, 4);
  adpcm.insert(adpcm.end(), {'d', 'a', 't', 'a', 0, 1, 0, 0});
  adpcm.resize(adpcm.size() + 256, 0);

  std::vector<uint8_t> truncated = makeSilentWav(2.0, 8000, 1);
  // With a 44-byte header and N bytes of samples this keeps 22 + N/2 + 22, that is 44 + N/2. The
  // header still announces 2 seconds, but the length must follow the samples present, 1 second.
  truncated.resize(truncated.size() / 2 + 22);  // header + half the samples

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    double length;
    AudioEncoding encoding;
  } cases[] = {
      {"stereo 44.1 kHz", makeSilentWav(1.5), 1.5, AudioEncoding::Wav},
      {"mono 22.05 kHz", makeSilentWav(0.25, 22050, 1), 0.25, AudioEncoding::Wav},
      {"compressed with fact", adpcm, 2.0, AudioEncoding::Wav},
      {"truncated data", truncated, 1.0, AudioEncoding::Wav},
      {"ogg vorbis", oggPages(48000, {48000, 96000, 120000}), 2.5, AudioEncoding::OggVorbis},
  };
  // The Ogg case takes its length from the last granule position, a running total: 120000 / 48000
  // is 2.5 seconds. Adding the pages up would give 5.5.
  for (const Case& c : cases) {
    ClipPtr clip = AudioClip::fromMemory(c.what, c.bytes);
    ASSERT_TRUE(clip) << c.what;
    EXPECT_NEAR(clip->length(), c.length, 1e-3) << c.what;
    EXPECT_EQ(clip->info().encoding, c.encoding) << c.what;
  }
}

TEST(AudioClip, UnreadableInputGivesNothingAndSaysWhy) {
  std::vector<uint8_t> noData = makeSilentWav(0.1);
  // Keeps the 12-byte RIFF header and the 24-byte format chunk, and cuts just before the data
  // chunk.
  noData.resize(36);
  std::vector<uint8_t> opus = oggPages(48000, {});
  // Byte 28 is where the first page's body starts, so the codec name is replaced while the page
  // around it stays well formed.
  std::copy_n("\x01OpusHd", 7, opus.begin() + 28);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"text", {'h', 'e', 'l', 'l', 'o'}, "neither a WAV nor an Ogg"},
      {"empty", {}, "neither a WAV nor an Ogg"},
      {"no data chunk", noData, "without data chunk"},
      {"not vorbis", opus, "not Vorbis"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, since two cases expect the same reason and an earlier message
    // must not satisfy a later check.
    LogCapture log;
    EXPECT_FALSE(AudioClip::fromMemory(c.what, c.bytes)) << c.what;
    EXPECT_TRUE(log.contains(c.reason)) << c.what;
  }
  LogCapture log;
  EXPECT_FALSE(AudioClip::load("/nonexistent/Coin.wav"));
  EXPECT_TRUE(log.contains("/nonexistent/Coin.wav"));
}

TEST(AudioClip, LoadsFromFileNamedAfterIt) {
  // The process id in the name keeps test runs going on at the same time from sharing a file.
  auto path =
      std::filesystem::temp_directory_path() / ("Cheer-" + std::to_string(::getpid()) + ".wav");
  auto bytes = makeSilentWav(0.5);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the clip is loaded.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  ClipPtr clip = AudioClip::load(path.string());
  std::filesystem::remove(path);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), path.stem().string());
  EXPECT_NEAR(clip->length(), 0.5, 1e-6);
}

namespace {

struct Backend {
  const char* name;
  bool sound;
};

// One script of player operations and the states it must produce, run on each backend.
void runPlayerScript(AudioDevice& device) {
  AudioPlayer player(device);
  ClipPtr one = wav(1.0), half = wav(0.5, "half");
  // Each step acts, lets dt seconds pass and then compares the state. Steps carry on from the one
  // before, so inserting or reordering one changes the times expected after it.
  struct Step {
    const char* what;
    std::function<void()> act;
    double dt;
    bool playing;
    double time;
    size_t oneShots;
  } steps[] = {
      {"idle", [] {}, 0.1, false, 0.0, 0},
      {"play",
       [&] {
         player.setClip(one);
         player.play();
       },
       0.4, true, 0.4, 0},
      {"still playing", [] {}, 0.5, true, 0.9, 0},
      {"ends after its length", [] {}, 0.2, false, 0.0, 0},
      {"loop",
       [&] {
         // The first play has run out, so this one starts at 0, and 2.5 seconds over a 1-second
         // clip wrap to 0.5.
         player.setLoop(true);
         player.play();
       },
       2.5, true, 0.5, 0},
      {"pause freezes time", [&] { player.pause(); }, 3.0, false, 0.5, 0},
      {"unpause", [&] { player.unpause(); }, 0.25, true, 0.75, 0},
      {"loop off ends this cycle", [&] { player.setLoop(false); }, 0.2, true, 0.95, 0},
      {"ended", [] {}, 0.1, false, 0.0, 0},
      {"one-shots",
       [&] {
         // One-shots are counted apart from the main clip, so playing stays false. After 0.3 + 0.3
         // seconds the half-second one is over and the other has 0.4 left, which the pause then
         // holds.
         player.playOneShot(half, 0.5f);
         player.playOneShot(one);
       },
       0.3, false, 0.0, 2},
      {"shorter one-shot ends", [] {}, 0.3, false, 0.0, 1},
      {"pause holds one-shots", [&] { player.pause(); }, 5.0, false, 0.0, 1},
      {"stop clears all", [&] { player.stop(); }, 0.1, false, 0.0, 0},
      {"play restarts", [&] { player.play(); }, 0.3, true, 0.3, 0},
      {"play again from 0", [&] { player.play(); }, 0.1, true, 0.1, 0},
      {"new clip stops", [&] { player.setClip(half); }, 0.1, false, 0.0, 0},
  };
  for (const Step& s : steps) {
    s.act();
    device.update(s.dt);
    EXPECT_EQ(player.isPlaying(), s.playing) << s.what;
    // The tolerance is far finer than any sound buffer, so the time has to come from the dt values
    // on the mixer too.
    EXPECT_NEAR(player.time(), s.time, 1e-9) << s.what;
    EXPECT_EQ(player.oneShotCount(), s.oneShots) << s.what;
  }
}

}  // namespace

TEST(AudioPlayer, NullBackendFollowsVirtualTime) {
  AudioDevice device(AudioDeviceOptions{.sound = false});
  EXPECT_FALSE(device.hasSound());
  runPlayerScript(device);
}

TEST(AudioPlayer, MixerOnDummyDriverBehavesTheSame) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The driver is read from the environment when the device opens audio, so it has to be set
  // first.
  AudioDevice device;
  if (!device.hasSound()) GTEST_SKIP() << "SDL dummy audio driver not available";
  {
    LogCapture log;
    // Opened while the first device still holds the mixer, so it must fall back to the null
    // backend and say so.
    AudioDevice second;
    EXPECT_FALSE(second.hasSound()) << "one mixer per process";
    EXPECT_TRUE(log.contains("null backend"));
  }
  LogCapture log;
  runPlayerScript(device);
  EXPECT_FALSE(log.contains("cannot decode"));
  EXPECT_FALSE(log.contains("no free mixer channel"));
}

TEST(AudioPlayer, VolumesAreClampedAndBadClipsPlayNothing) {
  AudioDevice device(AudioDeviceOptions{.sound = false});
  AudioPlayer player(device);
  for (auto [in, out] : {std::pair{2.0f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}}) {
    player.setVolume(in);
    EXPECT_EQ(player.volume(), out);
  }
  LogCapture log;
  player.play();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_TRUE(log.contains("without a clip"));
  // A clip of zero length is refused like a missing one, and the log names it.
  player.setClip(wav(0.0, "silence"));
  player.play();
  player.playOneShot(nullptr);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.oneShotCount(), 0u);
  EXPECT_TRUE(log.contains("\"silence\" is empty"));
}

TEST(AudioPlayer, OutlivingItsDeviceIsHarmless) {
  auto device = std::make_unique<AudioDevice>(AudioDeviceOptions{.sound = false});
  AudioPlayer player(*device);
  player.setClip(wav(1.0));
  player.play();
  // From here on the player has no device, and its stop, play and destructor must all manage
  // without one.
  device.reset();
  player.stop();
  player.play();
  EXPECT_TRUE(player.isPlaying()) << "state is kept; only the clock is gone";
}
