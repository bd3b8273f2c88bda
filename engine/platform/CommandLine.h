#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// A picture of one frame of a window run.
struct FrameShot {
  int64_t frame = 0;
  std::string file;
  bool operator==(const FrameShot&) const = default;
};

// The runner's options. A flag given twice keeps its last value, except --set and
// --screenshot-at, which add.
struct CommandLine {
  bool headless = false;
  bool dev = false;
  bool help = false;
  bool version = false;
  std::optional<int64_t> frames;
  std::optional<int64_t> autoplay;    // orders the bot plays
  std::optional<std::string> record;  // with autoplay: the bot's input written as a script
  std::optional<uint64_t> seed;
  std::optional<std::string> script;
  std::optional<std::string> dataDir;
  std::optional<std::string> screenshot;
  std::optional<WindowSize> size;
  std::vector<FrameShot> screenshotsAt;  // --screenshot-at FRAME:FILE, in order
  std::vector<std::pair<std::string, std::string>> settings;  // --set key=value, in order
  bool operator==(const CommandLine&) const = default;
};

struct ParsedCommandLine {
  std::optional<CommandLine> options;  // set when every argument was understood
  std::string error;                   // one line saying what was wrong, otherwise empty
  // The error followed by the usage text, ready to print.
  std::string errorText() const;
};

// Parses the arguments after the program name; "--flag value" and "--flag=value" both work.
ParsedCommandLine parseCommandLine(std::span<const std::string_view> args);
ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

std::string usageText();

}  // namespace engine
