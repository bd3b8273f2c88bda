/*
 * Checks how a Settings object merges values and reads them back. JSON text or a file, environment
 * variables and flags are loaded in turn into one flat set of dotted keys, and typed getters turn
 * the stored text into numbers and booleans or fall back to a default. Most tests load first and
 * then hold a LogCapture while reading or loading, because the warnings matter as much as the
 * values. Broken input has to leave the defaults in force, and secret values must stay out of both
 * describe() and the log.
 */
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/Log.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

// Each key stops at a different layer: "a" is only in the file, "b" is replaced by the
// environment, and "c" is set by all three and ends as the flag.
TEST(Settings, LaterLayersWin) {
  Settings s;
  s.loadJson(
      R"({"a": "file", "b": "file", "c": "file", "server": {"url": "http://x", "port": 80}})");
  // PATH lacks the CASECRAFT_ prefix, so no "path" key may appear. CASECRAFT_SERVER_URL replaces
  // one nested member and leaves server.port at 80.
  s.loadEnvironment({{"CASECRAFT_B", "env"},
                     {"CASECRAFT_C", "env"},
                     {"PATH", "/bin"},
                     {"CASECRAFT_SERVER_URL", "http://env"}});
  s.loadFlags({{"c", "flag"}});
  struct Case {
    const char* key;
    std::optional<std::string> want;
  };
  const Case cases[] = {{"a", "file"},
                        {"b", "env"},
                        {"c", "flag"},
                        {"server.url", "http://env"},
                        {"server.port", "80"},
                        {"path", std::nullopt},
                        {"missing", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(s.find(c.key), c.want) << c.key;
  EXPECT_EQ(s.getString("missing", "dflt"), "dflt");
}

// A name is the prefix plus the key in upper case, with dots and dashes turned into underscores.
// The case of aesPassword is lost on the way, so a name alone does not give back the spelling of
// its key.
TEST(Settings, EnvironmentNames) {
  const std::pair<const char*, const char*> cases[] = {{"server.url", "CASECRAFT_SERVER_URL"},
                                                       {"aesPassword", "CASECRAFT_AESPASSWORD"},
                                                       {"ad-agent", "CASECRAFT_AD_AGENT"},
                                                       {"x9", "CASECRAFT_X9"}};
  for (const auto& [key, name] : cases) EXPECT_EQ(Settings::envName(key), name);
}

TEST(Settings, TypedGettersParseOrFallBack) {
  Settings s;
  s.loadJson(R"({"n": 42, "neg": "-7", "f": 0.25, "yes": "Yes", "off": "off", "flag": true,
                 "junk": "12abc", "list": [1, 2]})");
  LogCapture log;
  EXPECT_EQ(s.getInt("n"), 42);
  EXPECT_EQ(s.getInt("neg"), -7);
  // The whole text has to be a number: the leading 12 of "12abc" is not enough.
  EXPECT_EQ(s.getInt("junk", 5), 5);
  // 0.25 is not cut down to 0 for an integer getter; it counts as unreadable and gives the
  // fallback.
  EXPECT_EQ(s.getInt("f", 5), 5);
  EXPECT_EQ(s.getInt("missing", 9), 9);
  EXPECT_DOUBLE_EQ(s.getFloat("f"), 0.25);
  EXPECT_DOUBLE_EQ(s.getFloat("n"), 42.0);
  EXPECT_DOUBLE_EQ(s.getFloat("junk", 1.5), 1.5);
  EXPECT_TRUE(s.getBool("yes"));
  // The fallback is the opposite of the expected answer, which proves that "off" was really
  // parsed.
  EXPECT_FALSE(s.getBool("off", true));
  EXPECT_TRUE(s.getBool("flag"));
  EXPECT_TRUE(s.getBool("junk", true));
  // A list is kept as compact JSON text, so the space after the comma in the input is gone.
  EXPECT_EQ(s.getString("list"), "[1,2]");
  EXPECT_TRUE(log.contains("junk = \"12abc\""));
}

// The memory of what was logged depends on the value as well as the key. Five reads of "2" give
// one line and the changed value "maybe" gives a second, so two in all.
TEST(Settings, AnUnreadableValueIsLoggedOnceHoweverOftenItIsRead) {
  Settings s;
  s.loadFlags({{"dev", "2"}});
  LogCapture log;
  for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(s.getBool("dev"));
  s.loadFlags({{"dev", "maybe"}});
  EXPECT_FALSE(s.getBool("dev"));
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.contains("dev = \"2\""));
  EXPECT_TRUE(log.contains("dev = \"maybe\""));
}

TEST(Settings, SecretsAreNeverShown) {
  Settings s;
  s.markSecret("kit.aesPassword");
  s.markSecret("aes_iv");
  s.loadJson(R"({"kit": {"aesPassword": "hunter2"}, "server": "http://x"})");
  s.loadEnvironment(
      {{"CASECRAFT_AES_IV", "0123456789abcdef"}, {"CASECRAFT_KIT_AESPASSWORD", "s3"}});
  LogCapture log;
  EXPECT_EQ(s.getString("kit.aesPassword"), "s3");  // the value itself is there for its user
  // The value is no integer, so this read takes the path that logs unreadable values. That is the
  // path the last loop checks for a leak.
  EXPECT_EQ(s.getInt("aes_iv", 3), 3);
  std::string text = s.describe();
  EXPECT_EQ(text.find("hunter2"), std::string::npos);
  EXPECT_EQ(text.find("s3"), std::string::npos);
  EXPECT_EQ(text.find("0123456789abcdef"), std::string::npos);
  EXPECT_NE(text.find("server = http://x  (file)"), std::string::npos);
  EXPECT_NE(text.find("aes_iv = ********  (environment)"), std::string::npos);
  EXPECT_NE(text.find("kit.aesPassword = ********  (environment)"), std::string::npos);
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("0123456789abcdef"), std::string::npos);
}

TEST(Settings, BrokenFileIsLoggedWithoutItsContent) {
  TempDir dir;
  std::string file = dir.file("settings.json");
  // The first text lacks a comma between its members; the second is valid JSON, but its root is an
  // array.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"password": "hunter2" "x": 1})", "not valid JSON"},
      {R"(["hunter2"])", "does not hold a JSON object"},
  };
  for (const auto& [text, message] : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // loadFile reads it.
    std::ofstream(file) << text;
    Settings s;
    LogCapture log;
    s.loadFile(file);
    EXPECT_TRUE(log.contains(message)) << text;
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("hunter2"), std::string::npos);
    EXPECT_FALSE(s.has("password"));
  }
}

// Wraps inner in depth levels of brackets. An object level needs a key to be valid, so '{' writes
// {"k": each time; nested('[', ']', 2, "1") gives [[1]].
std::string nested(char open, char close, int depth, const std::string& inner) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open == '{' ? "{\"k\":" : std::string(1, open);
  return text + inner + std::string(depth, close);
}

// Each file must be refused as a whole, with its reason logged. 1e400 does not fit a double, and
// the blank file is 1048577 bytes, one over the limit.
TEST(Settings, HostileFileIsIgnoredAndDefaultsStay) {
  TempDir dir;
  const std::string file = dir.file("settings.json");
  struct Case {
    std::string text;
    const char* why;
  };
  const Case cases[] = {
      {R"({"audio":{"output":1e400}})", "a number is out of range"},
      {nested('{', '}', 50000, "1"), "nested deeper than 64 levels"},
      {R"({"a":)" + nested('[', ']', 100000, "") + "}", "nested deeper than 64 levels"},
      {std::string((1 << 20) + 1, ' '), "larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    std::ofstream(file, std::ios::trunc) << c.text;
    Settings s;
    LogCapture log;
    s.loadFile(file);
    EXPECT_TRUE(log.contains(c.why)) << c.why;
    EXPECT_EQ(s.describe(), "") << c.why;
    // The fallback is true, so a true answer shows that nothing was stored under the key.
    EXPECT_TRUE(s.getBool("audio.output", true));
  }
  // Nesting within the limit, brackets inside strings included, still reads.
  Settings s;
  // Two objects and 60 arrays make 62 levels, under the limit of 64. Counting the six brackets
  // inside the string as well would give 68 and refuse the text.
  s.loadJson(R"({"a":{"b":"\"[[[{{{","c":)" + nested('[', ']', 60, "1") + "}}");
  EXPECT_EQ(s.getString("a.b"), "\"[[[{{{");
  // 60 opening brackets, the digit and 60 closing brackets make 121 characters.
  EXPECT_EQ(s.getString("a.c").size(), 121u);
}

TEST(Settings, FileThatIsNotARegularFileIsIgnored) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("settings.json"));
  Settings s;
  LogCapture log;
  s.loadFile(dir.file("settings.json"));
  EXPECT_TRUE(log.contains("is not a regular file"));
  EXPECT_EQ(s.describe(), "");
}

TEST(Settings, FileLoadsAndMissingFileIsEmpty) {
  TempDir dir;
  std::string file = dir.file("settings.json");
  Settings s;
  // The folder is new, so no such file exists yet. The same object must still be able to load it
  // later.
  s.loadFile(file);
  EXPECT_EQ(s.describe(), "");
  std::ofstream(file) << R"({"volume": 0.5})";
  s.loadFile(file);
  EXPECT_DOUBLE_EQ(s.getFloat("volume"), 0.5);
}

}  // namespace
}  // namespace engine
