/*
 * Feeds argument lists to parseCommandLine and checks that a result holds either a full set of
 * options or an error, never both. Good lists are compared with a whole CommandLine, so an option
 * that changes an unrelated field fails too. Bad lists are matched on the start of the message,
 * and the text shown to the user must also contain the usage.
 */
#include "engine/platform/CommandLine.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

ParsedCommandLine parse(std::vector<std::string_view> args) {
  return parseCommandLine(args);
}

TEST(CommandLine, GoodArgumentsGiveOptions) {
  struct Case {
    std::vector<std::string_view> args;
    CommandLine want;
  };
  // Starts from a default CommandLine and applies one edit, so each case names only the fields
  // that its arguments should change.
  auto with = [](auto edit) {
    CommandLine c;
    edit(c);
    return c;
  };
  // An option takes its value from the next argument or after the first "=". Given twice, a
  // single-valued option keeps the last value, so "--frames 120 --frames=3" gives 3. A setting is
  // split at its own first "=": "--set=b=x=y" gives key "b" and value "x=y". The largest seed here
  // is the highest 64-bit unsigned value.
  const Case cases[] = {
      {{}, {}},
      {{"--headless", "--dev"}, with([](CommandLine& c) { c.headless = c.dev = true; })},
      {{"--frames", "120", "--frames=3"}, with([](CommandLine& c) { c.frames = 3; })},
      {{"--seed", "18446744073709551615"},
       with([](CommandLine& c) { c.seed = 18446744073709551615ull; })},
      {{"--seed=0"}, with([](CommandLine& c) { c.seed = 0; })},
      {{"--autoplay", "20", "--record", "bot.txt"}, with([](CommandLine& c) {
         c.autoplay = 20;
         c.record = "bot.txt";
       })},
      {{"--script", "in.txt", "--data-dir", "/tmp/d", "--screenshot", "shot.png"},
       with([](CommandLine& c) {
         c.script = "in.txt";
         c.dataDir = "/tmp/d";
         c.screenshot = "shot.png";
       })},
      {{"--set", "a=1", "--set=b=x=y", "--set", "c="}, with([](CommandLine& c) {
         c.settings = {{"a", "1"}, {"b", "x=y"}, {"c", ""}};
       })},
      {{"--size", "1280x720"}, with([](CommandLine& c) {
         c.size = WindowSize{1280, 720};
       })},
      {{"--size=640X480"}, with([](CommandLine& c) {
         c.size = WindowSize{640, 480};
       })},
      {{"--frames", "1", "--frames", "2"}, with([](CommandLine& c) { c.frames = 2; })},
      {{"--help", "--version"}, with([](CommandLine& c) { c.help = c.version = true; })},
      // Pictures add up; the file keeps any later colon.
      {{"--screenshot-at", "40:a.png", "--screenshot-at=7:/tmp/b:c.png", "--screenshot-at",
        "40:a.png"},
       with([](CommandLine& c) {
         c.screenshotsAt = {{40, "a.png"}, {7, "/tmp/b:c.png"}, {40, "a.png"}};
       })},
  };
  for (const auto& c : cases) {
    auto result = parse(c.args);
    // Must be an ASSERT, because the next check dereferences the options.
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_EQ(*result.options, c.want);
    EXPECT_EQ(result.error, "");
  }
}

TEST(CommandLine, BadArgumentsGiveAClearError) {
  struct Case {
    std::vector<std::string_view> args;
    const char* error;
  };
  // A following argument that is itself an option is not taken as a value, so "--script
  // --headless" reports a missing value, while "-2" after "--frames" is taken and then rejected as
  // a number. The seed 18446744073709551616 is one more than 64 bits can hold. A size needs both
  // sides above 0, so "0x10" fails and is not read as hexadecimal, and 99999 is over the width
  // limit.
  const Case cases[] = {
      {{"--fly"}, "unknown option --fly"},
      {{"-h"}, "unknown option -h"},
      {{"--fly=1"}, "unknown option --fly"},
      {{"extra"}, "unexpected argument \"extra\""},
      {{"--frames"}, "--frames needs a value: --frames N"},
      {{"--script", "--headless"}, "--script needs a value: --script FILE"},
      {{"--frames", "ten"}, "--frames: \"ten\" is not a whole number of 1 or more"},
      {{"--frames", "0"}, "--frames: \"0\" is not a whole number of 1 or more"},
      {{"--frames", "-2"}, "--frames: \"-2\" is not a whole number of 1 or more"},
      {{"--autoplay", "0"}, "--autoplay: \"0\" is not a whole number of 1 or more"},
      {{"--record"}, "--record needs a value: --record FILE"},
      {{"--frames", "99999999999999999999"}, "--frames: \"99999999999999999999\" is not"},
      {{"--seed", "-1"}, "--seed: \"-1\" is not a whole number"},
      {{"--seed", "18446744073709551616"}, "--seed: \"18446744073709551616\" is not"},
      {{"--size", "1280"}, "--size: \"1280\" is not WIDTHxHEIGHT"},
      {{"--size", "0x10"}, "--size: \"0x10\" is not WIDTHxHEIGHT"},
      {{"--size", "10x"}, "--size: \"10x\" is not WIDTHxHEIGHT"},
      {{"--size", "99999x10"}, "--size: \"99999x10\" is not WIDTHxHEIGHT"},
      {{"--set", "novalue"}, "--set: \"novalue\" is not key=value"},
      {{"--set", "=v"}, "--set: \"=v\" is not key=value"},
      {{"--data-dir="}, "--data-dir: the value is empty"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--headless", "--bogus", "--frames", "5"}, "unknown option --bogus"},
      {{"--screenshot-at", "a.png"}, "--screenshot-at: \"a.png\" is not FRAME:FILE"},
      {{"--screenshot-at", "0:a.png"}, "--screenshot-at: \"0:a.png\" is not FRAME:FILE"},
      {{"--screenshot-at", "-3:a.png"}, "--screenshot-at: \"-3:a.png\" is not FRAME:FILE"},
      {{"--screenshot-at", "x:a.png"}, "--screenshot-at: \"x:a.png\" is not FRAME:FILE"},
      {{"--screenshot-at", "12:"}, "--screenshot-at: \"12:\" is not FRAME:FILE"},
      {{"--screenshot-at", ":a.png"}, "--screenshot-at: \":a.png\" is not FRAME:FILE"},
      {{"--screenshot-at"}, "--screenshot-at needs a value: --screenshot-at FRAME:FILE"},
  };
  for (const auto& c : cases) {
    auto result = parse(c.args);
    EXPECT_FALSE(result.options) << c.error;
    // Finding the text at position 0 makes this a prefix test, which lets the long number cases
    // stop at "is not" instead of repeating the whole message.
    EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << result.error;
    EXPECT_NE(result.errorText().find(usageText()), std::string::npos);
  }
}

TEST(CommandLine, UsageListsEveryFlagAndArgvIsSkippedPastTheProgram) {
  // A new option has to be added to this list by hand, since nothing here derives it from the
  // parser.
  std::string usage = usageText();
  for (const char* flag :
       {"--headless", "--frames N", "--script FILE", "--seed S", "--data-dir DIR", "--dev",
        "--help", "--version", "--screenshot FILE", "--screenshot-at FRAME:FILE", "--set KEY=VALUE",
        "--size WxH", "--autoplay N"})
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
  // The program name has no leading dashes, so without the skip it would be refused as an
  // unexpected argument, like "extra" above.
  const char* argv[] = {"casecraft", "--headless"};
  auto result = parseCommandLine(2, argv);
  ASSERT_TRUE(result.options);
  EXPECT_TRUE(result.options->headless);
}

}  // namespace
}  // namespace engine
