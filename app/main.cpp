/*
 * Parses the command line, then exits with 2 on bad options, 0 after help or version text, or else
 * whatever the runner returns.
 */
#include <cstdio>

#include "app/Runner.h"
#include "engine/platform/CommandLine.h"

int main(int argc, char** argv) {
  engine::ParsedCommandLine parsed = engine::parseCommandLine(argc, argv);
  if (!parsed.options) {
    std::fprintf(stderr, "casecraft: %s\n", parsed.errorText().c_str());
    return 2;
  }
  if (parsed.options->help) {
    std::printf("%s", engine::usageText().c_str());
    return 0;
  }
  if (parsed.options->version) {
    std::printf("casecraft %s\n", CASECRAFT_VERSION);
    return 0;
  }
  return app::Runner(*parsed.options).run();
}
