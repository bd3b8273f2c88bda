#pragma once

#include <string>

#include "tests/support/RunCommand.h"

namespace testsupport {

using GameRun = CommandRun;

// Runs the built game binary with `args` (shell words, redirections included) and returns its exit
// code and standard output.
inline GameRun runGame(const std::string& args) {
  return runCommand(std::string(CASECRAFT_BINARY_DIR) + "/app/casecraft " + args);
}

}  // namespace testsupport
