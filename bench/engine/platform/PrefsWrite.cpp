// Cost of one committed preference write: our store (WAL, synchronous=NORMAL, prepared statements
// kept open) against a plain version that builds an SQL text per write and runs it in autocommit,
// once with SQLite's default journal and once with the same journal settings as ours.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "bench/MedianReporter.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

std::string freshPath(const char* name) {
  fs::path p = fs::temp_directory_path() / (std::string("casecraft-bench-") + name + ".sqlite");
  // SQLite keeps its journals in companion files beside the database, so these go too, or a new
  // database could meet an old run's journal. Removing a file that does not exist is not an error.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(p.string() + suffix);
  return p.string();
}

// Writes cycle through these keys: i = 130 goes to key2. After the first 64 writes each one
// replaces an existing row, so the table stops growing.
constexpr int kKeys = 64;

void BM_StoreWrite(benchmark::State& state) {
  std::string path = freshPath("store");
  // Opened before the timed loop, so the figure covers writes alone. Each call of the benchmark
  // starts from a new file.
  engine::PreferenceStore store(path);
  int i = 0;
  for (auto _ : state) {
    store.setInt("key" + std::to_string(i % kKeys), i);
    ++i;
  }
}

void referenceWrites(benchmark::State& state, const char* name, const char* pragmas) {
  std::string path = freshPath(name);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  // The journal settings are applied before the table is created, so they hold for all the writes
  // that follow.
  sqlite3_exec(db, pragmas, nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value)", nullptr,
               nullptr, nullptr);
  int i = 0;
  for (auto _ : state) {
    std::string key = "key" + std::to_string(i % kKeys);
    // %Q quotes and escapes the key. The text comes from SQLite's allocator and has to go back
    // through sqlite3_free. Building it inside the loop is part of the cost being compared.
    char* sql = sqlite3_mprintf("INSERT OR REPLACE INTO prefs VALUES(%Q, 0, %d)", key.c_str(), i);
    // No transaction is open, so each call parses the text, runs it and commits on its own.
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_free(sql);
    ++i;
  }
  sqlite3_close(db);
}

void BM_ReferenceDefaultJournal(benchmark::State& state) {
  referenceWrites(state, "ref-default", "");
}

void BM_ReferenceSameJournal(benchmark::State& state) {
  // In WAL mode, NORMAL syncs at checkpoints rather than at each commit, so this run differs from
  // the store mainly in how statements are prepared and run.
  referenceWrites(state, "ref-wal", "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
}

// No unit is set, so times come out in the library's default nanoseconds, matching the "ns"
// printed in main.
BENCHMARK(BM_StoreWrite)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReferenceDefaultJournal)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReferenceSameJournal)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.median("BM_StoreWrite");
  std::printf("\n");
  // A benchmark left out by a filter has median 0, and its comparison line is then not printed.
  printComparison("prefs_write_default_journal", ours,
                  reporter.median("BM_ReferenceDefaultJournal"), "ns");
  printComparison("prefs_write_same_journal", ours, reporter.median("BM_ReferenceSameJournal"),
                  "ns");
  benchmark::Shutdown();
}
