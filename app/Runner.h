#pragma once

#include <memory>

#include "engine/platform/CommandLine.h"

namespace engine {
class World;
}

namespace app {

namespace bot {
class Autoplay;
}

// One run of the game: sets up the process services (data folder, saved preferences, settings,
// random seed, content pack), builds the world with the game's content and runs the frame loop,
// in a window or headless on a virtual clock.
class Runner {
 public:
  explicit Runner(engine::CommandLine options);
  ~Runner();
  // The process exit code.
  int run();

 private:
  void setUpServices();
  int runHeadless(engine::World& world);
  int runWindow(engine::World& world);
  void report(const engine::World& world) const;
  // Lets the bot act and feed its input before a world step.
  void beforeStep();

  engine::CommandLine options_;
  std::unique_ptr<bot::Autoplay> autoplay_;  // with --autoplay
};

// A short fingerprint of the world's state (object names, activity and poses), printed at the end
// of a run so that two runs of the same script can be compared.
uint64_t stateDigest(const engine::World& world);

}  // namespace app
