#include "engine/platform/ThreadPool.h"

#include <algorithm>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CC_CPU_RELAX() _mm_pause()
#else
#define CC_CPU_RELAX() std::this_thread::yield()
#endif

namespace engine {

namespace {
thread_local bool tInsideBody = false;
// About 50 microseconds of polling before a worker goes to sleep.
constexpr int kSpinRounds = 20000;
}  // namespace

ThreadPool::ThreadPool(int size) {
  start(size);
}

ThreadPool::~ThreadPool() {
  stop();
}

void ThreadPool::resize(int size) {
  std::lock_guard call(callMutex_);
  stop();
  start(size);
}

void ThreadPool::start(int size) {
  size_ = std::max(1, size);
  quit_ = false;
  // Workers start from the generation of now: a call made before a worker first runs still counts.
  const uint64_t now = generation_.load();
  for (int w = 1; w < size_; ++w) workers_.emplace_back([this, w, now] { workerLoop(w, now); });
}

void ThreadPool::stop() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    generation_.fetch_add(1);
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
  workers_.clear();
}

void ThreadPool::runPart(int part) {
  // Part p covers [p * count / parts, (p + 1) * count / parts).
  const int64_t count = count_, parts = parts_;
  const int begin = static_cast<int>(part * count / parts);
  const int end = static_cast<int>((part + 1) * count / parts);
  tInsideBody = true;
  try {
    (*body_)(begin, end, part);
  } catch (...) {
    std::lock_guard lock(errorMutex_);
    if (!error_) error_ = std::current_exception();
  }
  tInsideBody = false;
}

void ThreadPool::workerLoop(int worker, uint64_t seen) {
  for (;;) {
    for (int spin = 0; spin < kSpinRounds && generation_.load(std::memory_order_acquire) == seen;
         ++spin) {
      CC_CPU_RELAX();
    }
    bool mine = false;
    {
      // The call's data is read under the lock it was published under, so a worker that wakes
      // late joins the call that is current, never a stale one.
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return generation_.load() != seen; });
      if (quit_) return;
      seen = generation_.load();
      mine = worker < parts_;
    }
    if (mine) {
      runPart(worker);
      if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::lock_guard lock(mutex_);
        done_.notify_one();
      }
    }
  }
}

void ThreadPool::parallelFor(int count, const Body& body) {
  if (count <= 0) return;
  if (tInsideBody || size_ == 1 || count == 1) {
    body(0, count, 0);
    return;
  }
  std::lock_guard call(callMutex_);
  {
    // Publishing under the lock pairs with the sleepers' predicate check: no wake-up is lost.
    std::lock_guard lock(mutex_);
    body_ = &body;
    count_ = count;
    parts_ = std::min(count, size_);
    error_ = nullptr;
    pending_.store(parts_ - 1, std::memory_order_release);
    generation_.fetch_add(1, std::memory_order_acq_rel);
  }
  wake_.notify_all();
  runPart(0);
  for (int spin = 0; spin < kSpinRounds && pending_.load(std::memory_order_acquire) != 0; ++spin) {
    CC_CPU_RELAX();
  }
  {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return pending_.load(std::memory_order_acquire) == 0; });
  }
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

}  // namespace engine
