// assetgen: writes the content pack (pictures, meshes, sounds, catalog data and "index.json")
// into the folder given on the command line. The output depends on nothing but this program, so
// every build makes the same bytes.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Log.h"
#include "tools/assetgen/Generators.h"

namespace {

// Runs the jobs on up to four threads that share one pack, and returns once all have finished, so
// the caller then has the pack to itself. Jobs start in list order but may finish in another.
void runJobs(const std::vector<assetgen::Job>& jobs, assetgen::Pack& pack) {
  std::atomic<size_t> next{0};
  auto worker = [&] {
    // Each increment hands an index to exactly one worker, and a worker stops at its first index
    // past the end: 3 jobs and 2 workers leave the counter at 5.
    for (size_t i; (i = next++) < jobs.size();) {
      // An exception leaving a std::thread would end the whole process, so it is logged here and
      // the worker takes the next job.
      try {
        jobs[i].run(pack);
      } catch (const std::exception& e) {
        engine::logError("assetgen: {} failed: {}", jobs[i].name, e.what());
      }
    }
  };
  // hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into one
  // worker, the calling thread.
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < n; ++t) threads.emplace_back(worker);
  worker();
  for (auto& t : threads) t.join();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    engine::logError("usage: assetgen <content folder>");
    return 2;
  }
  std::string out = argv[1];
  std::string scratch = out + "/.scratch";
  std::error_code ec;
  std::filesystem::create_directories(scratch, ec);
  auto start = std::chrono::steady_clock::now();

  std::vector<assetgen::Job> jobs;
  assetgen::addSoundJobs(jobs, scratch);  // the slowest (speech) first
  assetgen::addStencilJobs(jobs);
  assetgen::addPaintJobs(jobs);
  assetgen::addDecorJobs(jobs);
  assetgen::addModelJobs(jobs);
  assetgen::addCustomerJobs(jobs);
  assetgen::addDataJobs(jobs);
  assetgen::addCleaningJobs(jobs);
  assetgen::addDyeingJobs(jobs);
  assetgen::Pack pack;
  runJobs(jobs, pack);

  bool ok = assetgen::writeIfChanged(out + "/contact-sheet.png",
                                     engine::encodePng(assetgen::contactSheet(pack)));
  // write() stands before the && so that it runs even when the contact sheet failed.
  ok = pack.write(out) && ok;
  std::filesystem::remove_all(scratch, ec);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  start);
  engine::logInfo("assetgen: {} resources in {} ({} ms)", pack.size(), out, ms.count());
  return ok ? 0 : 1;
}
