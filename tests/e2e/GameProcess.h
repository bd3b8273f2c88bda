#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <vector>

#include <fmt/format.h>

#include "engine/image/ImageCodec.h"
#include "tests/support/RunCommand.h"

namespace e2e {

namespace fs = std::filesystem;

using RunResult = testsupport::CommandRun;

inline std::string binary(const std::string& relative) {
  return std::string(CASECRAFT_BINARY_DIR) + "/" + relative;
}

// Runs the game binary with a fresh private data folder; `log` keeps its log lines (stderr) in the
// output; `env` goes before the command ("env -u DISPLAY").
inline RunResult casecraft(const std::string& args, bool log = false, const std::string& env = "") {
  const fs::path data = fs::temp_directory_path() / ("casecraft-e2e-" + std::to_string(getpid()));
  fs::remove_all(data);
  const std::string command = env + " " + binary("app/casecraft") + " --data-dir " + data.string() +
                              " " + args + (log ? " 2>&1" : " 2>/dev/null");
  RunResult run = testsupport::runCommand(command);
  fs::remove_all(data);
  return run;
}

// A path under the temporary folder private to this test process (several builds may run the
// same test at once): the process id goes before the name.
inline fs::path tempPath(const std::string& name) {
  return fs::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
}

// An empty data folder of this name under the temporary folder, private to this test process.
inline fs::path freshData(const std::string& name) {
  const fs::path data = tempPath(name);
  fs::remove_all(data);
  return data;
}

// Each of `lines` appears in `out`, in this order.
inline void expectInOrder(const std::string& out, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    at = out.find(line, at);
    ASSERT_NE(at, std::string::npos) << "missing, or out of order: " << line << "\n" << out;
  }
}

// The state fingerprint of the run's last line ("casecraft: N frames, state X").
inline std::string stateOf(const std::string& out) {
  const auto at = out.find(", state ");
  return at == std::string::npos ? "" : out.substr(at + 8, 16);
}

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The lines of `text` that contain `part`, joined.
inline std::string linesWith(const std::string& text, const std::string& part) {
  std::istringstream lines(text);
  std::string line, out;
  while (std::getline(lines, line))
    if (contains(line, part)) out += line + "\n";
  return out;
}

// Where window runs leave their pictures for a person: CASECRAFT_DEMO_DIR, or the build folder.
inline fs::path shotFolder() {
  const char* dir = std::getenv("CASECRAFT_DEMO_DIR");
  return fs::path(dir && *dir ? dir : CASECRAFT_BINARY_DIR);
}

// A picture of a window run: <name>.png in shotFolder(), of the run's frame `frame`.
struct Shot {
  std::string name;
  int frame;
};

inline fs::path shotPath(const Shot& shot) {
  return shotFolder() / (shot.name + ".png");
}

// The flags that make one window run take all of `shots`; the pictures of an earlier run are
// removed first, so a picture found afterwards is this run's.
inline std::string shotFlags(const std::vector<Shot>& shots) {
  std::string flags;
  for (const Shot& shot : shots) {
    fs::remove(shotPath(shot));
    flags += fmt::format(" --screenshot-at {}:{}", shot.frame, shotPath(shot).string());
  }
  return flags;
}

// The picture a run with shotFlags took of `shot`; a missing one fails the test, and stands in as
// an empty picture of `width` x `height`.
inline engine::Image loadShot(const Shot& shot, int width, int height) {
  auto picture = engine::loadImage(shotPath(shot).string());
  EXPECT_TRUE(picture) << shotPath(shot);
  return picture ? *picture : engine::Image(width, height);
}

// Each of `shots` loaded, by name.
inline std::map<std::string, engine::Image> loadShots(const std::vector<Shot>& shots, int width,
                                                      int height) {
  std::map<std::string, engine::Image> pictures;
  for (const Shot& shot : shots) pictures.emplace(shot.name, loadShot(shot, width, height));
  return pictures;
}

// A scripted window run keeps the virtual clock: its frames fall at the same game times however
// fast they are drawn, so pacing it to the display only adds waiting.
constexpr const char* kUnpaced = "--set video.fps=1000";
// The same for a window run without input of its own: the empty script gives it the virtual
// clock. A --script after it takes its place.
constexpr const char* kUnpacedNoInput = "--set video.fps=1000 --script /dev/null";

// tools/contentserver serving the build's content pack, for the life of this object.
class ContentServer {
 public:
  explicit ContentServer(const std::string& extraArgs = "") {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      const std::string command =
          "exec " + binary("tools/contentserver") + " " + CASECRAFT_CONTENT_DIR + " " + extraArgs;
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    output_ = fdopen(out[0], "r");
    char line[512];
    if (output_ && fgets(line, sizeof line, output_)) {
      const std::string text = line;
      const auto at = text.find("http://");
      if (at != std::string::npos) address_ = text.substr(at, text.find_first_of("\r\n", at) - at);
    }
  }
  ~ContentServer() { stop(); }

  const std::string& address() const { return address_; }

  // Stops the server; requests per bundle, each "<bundle> <status>" line counted.
  std::map<std::string, int> stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (output_) {
      char line[512];
      while (fgets(line, sizeof line, output_)) {
        std::string text(line);
        if (!text.starts_with("GET ")) continue;
        text = text.substr(4, text.find_last_not_of("\r\n") - 3);
        ++requests_[text];
      }
      fclose(output_);
      output_ = nullptr;
    }
    return requests_;
  }

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  std::string address_;
  std::map<std::string, int> requests_;
};

}  // namespace e2e
