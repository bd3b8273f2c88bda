#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>

namespace testsupport {

struct RunResult {
  int code = -1;
  std::string out;
};

// Runs the game binary with a private data folder and returns its exit code and standard output.
inline RunResult casecraft(const std::string& args,
                           const std::string& dataFolder = "casecraft-e2e") {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / dataFolder;
  const std::string command = std::string(CASECRAFT_BINARY_DIR) + "/app/casecraft --data-dir " +
                              data.string() + " " + args + " 2>/dev/null";
  RunResult run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace testsupport
