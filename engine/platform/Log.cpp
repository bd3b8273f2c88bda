/*
 * Filters log lines by a process-wide threshold and passes the rest to one replaceable sink. The
 * threshold is atomic, so the level check takes no lock; a mutex covers both swapping the sink and
 * calling it. A sink must therefore not log or install a sink itself, since the mutex is not
 * recursive.
 */
#include "engine/platform/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::atomic<LogLevel> g_threshold{LogLevel::Info};
std::mutex g_mutex;  // the picture-writer thread logs too

constexpr const char* kLevelNames[] = {"debug", "info", "warn", "error"};

void writeStderr(LogLevel level, std::string_view text) {
  std::fprintf(stderr, "[%s] %.*s\n", kLevelNames[static_cast<int>(level)],
               static_cast<int>(text.size()), text.data());
}

LogSink& sink() {
  static LogSink s = writeStderr;
  return s;
}

}  // namespace

void setLogThreshold(LogLevel level) { g_threshold = level; }
LogLevel logThreshold() { return g_threshold; }

LogSink setLogSink(LogSink s) {
  std::lock_guard lock(g_mutex);
  LogSink previous = std::move(sink());
  // An empty function brings back stderr output, so the stored sink stays callable.
  sink() = s ? std::move(s) : LogSink(writeStderr);
  return previous;
}

void logLine(LogLevel level, std::string_view text) {
  if (level < g_threshold.load()) return;
  std::lock_guard lock(g_mutex);
  sink()(level, text);
}

LogCapture::LogCapture() {
  // The sink holds this object's address, so nested captures must end in reverse order of
  // creation.
  previous_ = setLogSink([this](LogLevel, std::string_view t) { lines_.emplace_back(t); });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

bool LogCapture::contains(std::string_view needle) const {
  for (const auto& l : lines_)
    if (l.find(needle) != std::string::npos) return true;
  return false;
}

}  // namespace engine
