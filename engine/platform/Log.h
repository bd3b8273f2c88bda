#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

// Lines below the threshold are dropped; the default is Info.
void setLogThreshold(LogLevel level);
LogLevel logThreshold();

// A sink receives every line that passes the threshold. The default sink writes to stderr;
// tests install their own to look at what was logged. Returns the previous sink.
using LogSink = std::function<void(LogLevel, std::string_view)>;
LogSink setLogSink(LogSink sink);

void logLine(LogLevel level, std::string_view text);

template <class... A>
void logDebug(fmt::format_string<A...> f, A&&... a) {
  if (logThreshold() <= LogLevel::Debug) logLine(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void logInfo(fmt::format_string<A...> f, A&&... a) {
  if (logThreshold() <= LogLevel::Info) logLine(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void logWarn(fmt::format_string<A...> f, A&&... a) {
  logLine(LogLevel::Warn, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void logError(fmt::format_string<A...> f, A&&... a) {
  logLine(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}

// Collects the lines logged while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view needle) const;

 private:
  std::vector<std::string> lines_;
  LogSink previous_;
};

}  // namespace engine
