/*
 * Turns program arguments into an options struct by way of one table of flags, which also produces
 * the usage text. The parser splits each argument into name and value, finds the table entry and
 * lets its apply function check and store the value. An apply function returns an empty string on
 * success; other text becomes the error, prefixed with the flag's name. Parsing stops at the first
 * error and hands back no options.
 */
#include "engine/platform/CommandLine.h"

#include <fmt/format.h>

#include <functional>

#include "engine/platform/ParseNumber.h"

namespace engine {
namespace {

constexpr int kMaxWindowSide = 16384;

// Reads a flag's value into the options; returns an error text, empty when the value is good.
using Apply = std::function<std::string(CommandLine&, std::string_view)>;

struct Flag {
  std::string_view name;
  // Decides how the parser treats the flag: when it is not empty, a value must follow, and it also
  // appears in the usage and error texts.
  std::string_view valueName;  // empty for a switch
  std::string_view help;
  Apply apply;
};

// The setters take a pointer to member, so that one function serves each field of the same type;
// the returned lambda keeps that pointer and gets the options object at parse time.
Apply setSwitch(bool CommandLine::*field) {
  return [field](CommandLine& o, std::string_view) {
    o.*field = true;
    return std::string();
  };
}

Apply setPositive(std::optional<int64_t> CommandLine::*field) {
  return [field](CommandLine& o, std::string_view v) {
    auto n = parseNumber<int64_t>(v);
    if (!n || *n < 1) return fmt::format("\"{}\" is not a whole number of 1 or more", v);
    o.*field = *n;
    return std::string();
  };
}

Apply setText(std::optional<std::string> CommandLine::*field) {
  return [field](CommandLine& o, std::string_view v) {
    if (v.empty()) return std::string("the value is empty");
    o.*field = std::string(v);
    return std::string();
  };
}

std::string setSeed(CommandLine& o, std::string_view v) {
  auto n = parseNumber<uint64_t>(v);
  if (!n) return fmt::format("\"{}\" is not a whole number from 0 to 18446744073709551615", v);
  o.seed = *n;
  return {};
}

std::string setSize(CommandLine& o, std::string_view v) {
  auto x = v.find_first_of("xX");
  std::optional<int> w =
      x == std::string_view::npos ? std::nullopt : parseNumber<int>(v.substr(0, x));
  // Parsed only if the width was, so an empty h covers a missing x, a bad width and a bad height,
  // and the test below reads *w only when it is set. "1280x720" splits at index 4 into 1280 and
  // 720.
  std::optional<int> h = w ? parseNumber<int>(v.substr(x + 1)) : std::nullopt;
  if (!h || *w < 1 || *h < 1 || *w > kMaxWindowSide || *h > kMaxWindowSide)
    return fmt::format("\"{}\" is not WIDTHxHEIGHT with sides from 1 to {}", v, kMaxWindowSide);
  o.size = WindowSize{*w, *h};
  return {};
}

std::string addSetting(CommandLine& o, std::string_view v) {
  auto eq = v.find('=');
  if (eq == std::string_view::npos || eq == 0) return fmt::format("\"{}\" is not key=value", v);
  // Splits at the first equals sign: "a=b=c" stores key "a" with value "b=c", and "a=" stores an
  // empty value. Repeated keys are kept as separate entries.
  o.settings.emplace_back(std::string(v.substr(0, eq)), std::string(v.substr(eq + 1)));
  return {};
}

std::string addScreenshotAt(CommandLine& o, std::string_view v) {
  const auto colon = v.find(':');
  const auto frame =
      colon == std::string_view::npos ? std::nullopt : parseNumber<int64_t>(v.substr(0, colon));
  // A missing colon leaves frame empty, so this test ends before colon is used in arithmetic.
  // "120:out.png" gives frame 120 and file "out.png"; later colons stay in the file name.
  if (!frame || *frame < 1 || colon + 1 == v.size())
    return fmt::format("\"{}\" is not FRAME:FILE with a frame of 1 or more", v);
  o.screenshotsAt.push_back({*frame, std::string(v.substr(colon + 1))});
  return {};
}

const std::vector<Flag>& flags() {
  // Built on first use and never changed afterwards, so the pointers findFlag returns into it stay
  // valid.
  static const std::vector<Flag> table = {
      {"--headless", "", "run without a window", setSwitch(&CommandLine::headless)},
      {"--frames", "N", "stop after N frames", setPositive(&CommandLine::frames)},
      {"--script", "FILE", "feed recorded input from FILE", setText(&CommandLine::script)},
      {"--autoplay", "N", "let the bot play N orders, then quit",
       setPositive(&CommandLine::autoplay)},
      {"--record", "FILE", "with --autoplay, write the bot's input to FILE as a script",
       setText(&CommandLine::record)},
      {"--seed", "S", "seed the random source with S", setSeed},
      {"--data-dir", "DIR", "keep saves, config and cache under DIR",
       setText(&CommandLine::dataDir)},
      {"--dev", "", "turn on the developer shortcuts", setSwitch(&CommandLine::dev)},
      {"--screenshot", "FILE", "write a picture of the last frame to FILE",
       setText(&CommandLine::screenshot)},
      {"--screenshot-at", "FRAME:FILE", "write a picture of frame FRAME to FILE (repeatable)",
       addScreenshotAt},
      {"--set", "KEY=VALUE", "set a setting (repeatable)", addSetting},
      {"--size", "WxH", "window size in pixels", setSize},
      {"--help", "", "show this text", setSwitch(&CommandLine::help)},
      {"--version", "", "show the version", setSwitch(&CommandLine::version)},
  };
  return table;
}

const Flag* findFlag(std::string_view name) {
  for (const auto& f : flags())
    if (f.name == name) return &f;
  return nullptr;
}

ParsedCommandLine failure(std::string error) {
  return {std::nullopt, std::move(error)};
}

}  // namespace

std::string ParsedCommandLine::errorText() const {
  return error + "\n\n" + usageText();
}

std::string usageText() {
  std::string text = "usage: casecraft [options]\n";
  for (const auto& f : flags()) {
    std::string left =
        f.valueName.empty() ? std::string(f.name) : fmt::format("{} {}", f.name, f.valueName);
    // The width pads but does not cut: "--screenshot-at FRAME:FILE" has 26 characters, so its help
    // text starts further right than the others.
    text += fmt::format("  {:<22} {}\n", left, f.help);
  }
  return text;
}

ParsedCommandLine parseCommandLine(std::span<const std::string_view> args) {
  CommandLine options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // Only the first equals sign after a leading "--" separates, so "--set=volume=3" has the name
    // "--set" and the value "volume=3". Without one, eq is npos and the name is the whole
    // argument.
    auto eq = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    std::string_view name = arg.substr(0, eq);
    const Flag* flag = findFlag(name);
    if (!flag)
      return failure(arg.starts_with("-") ? fmt::format("unknown option {}", name)
                                          : fmt::format("unexpected argument \"{}\"", arg));
    std::string_view value;
    if (eq != std::string_view::npos) {
      if (flag->valueName.empty()) return failure(fmt::format("{} takes no value", name));
      // This form also carries values that begin with "--", which the separate form refuses. An
      // empty value, as in "--script=", gets through here and is left to the apply function to
      // judge.
      value = arg.substr(eq + 1);
    } else if (!flag->valueName.empty()) {
      // A following option is not taken as a value: "--script --headless" lacks its FILE.
      if (i + 1 >= args.size() || args[i + 1].starts_with("--"))
        return failure(fmt::format("{} needs a value: {} {}", name, name, flag->valueName));
      // Advances i as well, so that the loop does not read the value as the next option.
      value = args[++i];
    }
    if (std::string error = flag->apply(options, value); !error.empty())
      return failure(fmt::format("{}: {}", name, error));
  }
  return {std::move(options), {}};
}

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string_view> args;
  // Starts at 1 to skip the program name. The views point into argv, while the options store their
  // own string copies.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parseCommandLine(args);
}

}  // namespace engine
