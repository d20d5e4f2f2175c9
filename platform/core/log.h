#pragma once
// Engine log: levelled lines to stderr and to any number of in-memory sinks.
// Lines may come from any thread: each is written and handed to the sinks whole, one line at a
// time. Read a sink's lines once the threads that log into it are done.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

enum class LogLevel { kDebug, kInfo, kWarning, kError };

std::string_view LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

void Log(LogLevel level, std::string_view text);
inline void LogDebug(std::string_view text) {
  Log(LogLevel::kDebug, text);
}
inline void LogInfo(std::string_view text) {
  Log(LogLevel::kInfo, text);
}
inline void LogWarning(std::string_view text) {
  Log(LogLevel::kWarning, text);
}
inline void LogError(std::string_view text) {
  Log(LogLevel::kError, text);
}

// Lines below this level are not written to stderr (sinks still get every line). Default: kInfo.
void SetStderrLevel(LogLevel level);

// Receives every line while alive; nest freely. Used by tests and by the run report.
class LogSink {
 public:
  using Callback = std::function<void(const LogLine&)>;
  LogSink();
  explicit LogSink(Callback callback);
  ~LogSink();
  LogSink(const LogSink&) = delete;
  LogSink& operator=(const LogSink&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend void Log(LogLevel, std::string_view);
  void Receive(const LogLine& line);
  std::vector<LogLine> lines_;
  Callback callback_;
};

// A mistake in the game's own code (an unknown method name, a duplicate binding). Always logged
// as an error; with strict mode on (tests) it also throws, so the test fails where it happened.
class ProgrammingError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};
void ReportProgrammingError(std::string_view text);
void SetStrictProgrammingErrors(bool strict);

}  // namespace sw
