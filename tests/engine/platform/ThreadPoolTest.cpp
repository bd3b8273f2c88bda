/*
 * Checks that ThreadPool::parallelFor splits a range into contiguous parts, runs them on the
 * caller and the workers, and returns only when all are done. The bodies count items or parts in
 * atomics, or write to a slot of their own, and the totals are read after the call without further
 * waiting. Nested calls, exceptions and resizing are covered too.
 */
#include "engine/platform/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using engine::ThreadPool;

TEST(ThreadPool, EveryItemRunsExactlyOnceInContiguousParts) {
  struct Case {
    int size, count;
  };
  // The pairs include fewer items than threads: size 4 with count 3 must give three parts, not
  // four with an empty one.
  for (Case c : {Case{1, 10}, Case{2, 512}, Case{3, 7}, Case{4, 3}, Case{4, 1}, Case{5, 1000}}) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " count " << c.count);
    ThreadPool pool(c.size);
    // Atomics cannot be copied or moved, so the vector gets its full size at once.
    std::vector<std::atomic<int>> hits(c.count);
    std::mutex m;
    std::set<int> parts;
    pool.parallelFor(c.count, [&](int begin, int end, int part) {
      EXPECT_LT(begin, end);
      for (int i = begin; i < end; ++i) hits[i].fetch_add(1);
      std::lock_guard lock(m);
      EXPECT_TRUE(parts.insert(part).second) << "part " << part << " ran twice";
    });
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(hits[i].load(), 1) << "item " << i;
    EXPECT_EQ(static_cast<int>(parts.size()), std::min(c.size, c.count));
    // Part numbers stay below the pool size, so a body can use them to index per-thread storage.
    EXPECT_LT(*parts.rbegin(), c.size);
  }
}

TEST(ThreadPool, ManyShortCallsInARowAllComplete) {
  // Back-to-back calls are how a frame uses the pool; a lost wake-up would hang here.
  ThreadPool pool(3);
  std::atomic<long> sum{0};
  for (int call = 0; call < 20000; ++call) {
    pool.parallelFor(3, [&](int begin, int end, int) { sum.fetch_add(end - begin); });
  }
  EXPECT_EQ(sum.load(), 60000);
}

TEST(ThreadPool, UsesOtherThreadsAndTheCaller) {
  ThreadPool pool(2);
  std::vector<std::thread::id> ids(2);
  // Part 0 runs on the calling thread. Each part writes its own element, so no lock is needed.
  pool.parallelFor(2, [&](int, int, int part) { ids[part] = std::this_thread::get_id(); });
  EXPECT_EQ(ids[0], std::this_thread::get_id());
  EXPECT_NE(ids[1], std::this_thread::get_id());
}

TEST(ThreadPool, NestedCallRunsSeriallyInsideTheBody) {
  ThreadPool pool(2);
  std::atomic<int> inner{0};
  pool.parallelFor(2, [&](int, int, int) {
    // The pool is already busy with the outer call, so the inner one runs as a single part 0. Two
    // outer parts times four items give 8.
    pool.parallelFor(4, [&](int begin, int end, int part) {
      EXPECT_EQ(part, 0);
      inner.fetch_add(end - begin);
    });
  });
  EXPECT_EQ(inner.load(), 8);
}

TEST(ThreadPool, ExceptionReachesTheCallerAndThePoolStaysUsable) {
  ThreadPool pool(3);
  EXPECT_THROW(pool.parallelFor(3,
                                [](int, int, int part) {
                                  // Three items on three threads give parts 0 to 2, so the throw
                                  // happens in a part other than the caller's part 0.
                                  if (part == 2) throw std::runtime_error("part failed");
                                }),
               std::runtime_error);
  std::atomic<int> n{0};
  pool.parallelFor(30, [&](int begin, int end, int) { n.fetch_add(end - begin); });
  EXPECT_EQ(n.load(), 30);
}

TEST(ThreadPool, ResizeChangesTheNumberOfParts) {
  ThreadPool pool(1);
  // Size 0 is raised to 1, so work still runs on the caller.
  for (int size : {4, 2, 0}) {
    pool.resize(size);
    std::atomic<int> parts{0};
    pool.parallelFor(100, [&](int, int, int) { parts.fetch_add(1); });
    EXPECT_EQ(parts.load(), std::max(1, size));
    EXPECT_EQ(pool.size(), std::max(1, size));
  }
}
