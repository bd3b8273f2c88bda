#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Prints the usual console report and keeps each benchmark's median (in its display unit), so that
// a program can print our figure beside the reference's and their ratio.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.aggregate_name == "median")
        medians_[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // 0 for a benchmark that did not run (filtered out).
  double median(const std::string& name) const {
    auto it = medians_.find(name);
    return it == medians_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> medians_;
};

// One line a script can read: "name: ours X unit, reference Y unit, ratio Z" (reference / ours).
// Nothing when either side did not run.
inline void printComparison(const std::string& name, double ours, double reference,
                            const char* unit) {
  if (ours <= 0 || reference <= 0) return;
  std::printf("%s: ours %.3f %s, reference %.3f %s, ratio %.2f\n", name.c_str(), ours, unit,
              reference, unit, reference / ours);
}
