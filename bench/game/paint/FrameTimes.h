/*
 * Gathers wall-clock samples by running a callable between two clock reads, then reduces them to
 * percentiles so that two runs can be printed side by side with their ratio.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

// Frame times of one run of a benchmark scene, in milliseconds.
struct FrameTimes {
  std::vector<double> ms;

  template <class Frame>
  void time(Frame&& frame) {
    auto t0 = std::chrono::steady_clock::now();
    frame();
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  double percentile(double p) const {
    // Sorts a copy, so the samples keep the order they were taken in.
    std::vector<double> v = ms;
    std::sort(v.begin(), v.end());
    // With 40 samples, 0.5 picks index 20; 1.0 gives 40, clamped to 39, the largest.
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
  }
};

// "what: ours median .. p95 ..; reference median .. p95 ..; reference / ours: .."
inline void printComparison(const char* what, const FrameTimes& ours, const FrameTimes& reference) {
  const double om = ours.percentile(0.5), o95 = ours.percentile(0.95);
  const double rm = reference.percentile(0.5), r95 = reference.percentile(0.95);
  std::printf(
      "\n%s (%zu samples): ours median %.3f ms p95 %.3f ms max %.3f ms; reference median "
      "%.3f ms p95 %.3f ms\n",
      what, ours.ms.size(), om, o95, ours.percentile(1.0), rm, r95);
  // An empty run has percentiles of 0, which must not become divisors.
  if (om > 0 && o95 > 0)
    std::printf("reference / ours: median %.1fx, p95 %.1fx\n", rm / om, r95 / o95);
}
