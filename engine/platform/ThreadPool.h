#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A fixed set of worker threads that stay alive between calls, for splitting one piece of work
// (rows of a grid) over cores without starting a thread per pass. The calling thread takes part,
// so a pool of size n runs n - 1 workers. Idle workers spin briefly before sleeping: a frame issues
// a dozen short parallel passes back to back and a sleep/wake per pass would cost more than a pass.
class ThreadPool {
 public:
  // Work on part `part` (0 <= part < parts of this call) covers items [begin, end).
  using Body = std::function<void(int begin, int end, int part)>;

  explicit ThreadPool(int size = 1);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  int size() const { return size_; }
  // Stops the workers and starts `size` - 1 new ones; sizes below 1 count as 1.
  void resize(int size);

  // Splits [0, count) into at most size() contiguous parts of near-equal length and runs `body` on
  // each, one part on the calling thread; returns when every part is done. A call from inside a
  // body runs serially on that thread. The first exception a part throws is rethrown here after all
  // parts have finished.
  void parallelFor(int count, const Body& body);

 private:
  void start(int size);
  void stop();
  void workerLoop(int worker, uint64_t seen);
  void runPart(int part);

  int size_ = 1;
  std::vector<std::thread> workers_;
  std::mutex callMutex_;  // one parallelFor at a time per pool

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::atomic<uint64_t> generation_{0};
  std::atomic<int> pending_{0};
  bool quit_ = false;

  const Body* body_ = nullptr;
  int count_ = 0;
  int parts_ = 0;
  std::exception_ptr error_;
  std::mutex errorMutex_;
};

}  // namespace engine
