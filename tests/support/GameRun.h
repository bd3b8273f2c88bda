#pragma once

#include <filesystem>
#include <string>

#include "tests/support/RunCommand.h"

namespace testsupport {

using RunResult = CommandRun;

// Runs the game binary with a private data folder and returns its exit code and standard output.
inline RunResult casecraft(const std::string& args,
                           const std::string& dataFolder = "casecraft-e2e") {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / dataFolder;
  return runCommand(std::string(CASECRAFT_BINARY_DIR) + "/app/casecraft --data-dir " +
                    data.string() + " " + args + " 2>/dev/null");
}

}  // namespace testsupport
