/*
 * Creates one file per case, calls removeStaleParts once and checks that a leftover goes only when
 * its name ends in ".part-", the pid of an ended process and a number.
 */
#include "engine/platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/platform/Log.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/EndedProcess.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(AtomicFile, StalePartFilesOfEndedWritersAreRemoved) {
  TempDir dir;
  // One pid that has ended and the pid of this running test make the difference between names that
  // must go and names that must stay.
  const std::string dead = std::to_string(testsupport::endedProcess()),
                    alive = std::to_string(::getpid());
  struct Case {
    std::string name;
    bool stays;
  };
  const Case cases[] = {
      {"texture/spray.bundle.part-" + dead + "-0", false},
      {"deep/er/x.bundle.part-" + dead + "-17", false},
      {"ours.bundle.part-" + alive + "-3", true},  // a download of this process in progress
      {"init.bundle.part-1-0", true},
      {"texture/spray.bundle", true},
      {"notes.part", true},
      {"odd.part-" + dead + "-x", true},
      {"odd.part--0", true},
  };
  for (const Case& c : cases) {
    fs::create_directories((dir.path() / c.name).parent_path());
    std::ofstream(dir.path() / c.name) << "bytes";
  }
  LogCapture log;
  // Only the first two cases qualify, and both lie in subfolders, so the count also proves that
  // the search is recursive.
  EXPECT_EQ(removeStaleParts(dir.path()), 2);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(dir.path() / c.name), c.stays) << c.name;
  EXPECT_EQ(removeStaleParts(dir.path() / "missing"), 0);
}

}  // namespace
}  // namespace engine
