/*
 * Formats each line for stderr if its level is high enough, then delivers it to the registered
 * sinks whatever its level. Sinks register in their constructors and leave in their destructors,
 * under the same lock that Log holds for the whole delivery, so lines from different threads do
 * not interleave. ReportProgrammingError logs through this path before it may throw.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace sw {
namespace {

// Recursive: a sink's callback may log.
std::recursive_mutex& SinksLock() {
  static std::recursive_mutex lock;
  return lock;
}

std::vector<LogSink*>& Sinks() {
  // Built on first use, so a sink that is itself a static object can register during static
  // initialisation.
  static std::vector<LogSink*> sinks;
  return sinks;
}

LogLevel g_stderr_level = LogLevel::kInfo;
bool g_strict = false;

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::kDebug:
      return "debug";
    case LogLevel::kInfo:
      return "info";
    case LogLevel::kWarning:
      return "warning";
    case LogLevel::kError:
      return "error";
  }
  return "info";
}

void Log(LogLevel level, std::string_view text) {
  const std::lock_guard hold(SinksLock());
  if (level >= g_stderr_level) {
    // A string_view need not end in NUL, so both texts are printed with explicit lengths.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                 LogLevelName(level).data(), static_cast<int>(text.size()), text.data());
  }
  const LogLine line{level, std::string(text)};
  // A sink may be created or destroyed by a callback; iterate over a copy.
  const auto sinks = Sinks();
  for (LogSink* sink : sinks)
    sink->Receive(line);
}

void SetStderrLevel(LogLevel level) {
  g_stderr_level = level;
}

LogSink::LogSink() {
  const std::lock_guard hold(SinksLock());
  Sinks().push_back(this);
}

LogSink::LogSink(Callback callback) : callback_(std::move(callback)) {
  const std::lock_guard hold(SinksLock());
  Sinks().push_back(this);
}

LogSink::~LogSink() {
  const std::lock_guard hold(SinksLock());
  auto& sinks = Sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), this), sinks.end());
}

bool LogSink::Contains(std::string_view fragment) const {
  // An empty fragment matches any line, but the result is still false when no line is stored.
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
    return line.text.find(fragment) != std::string::npos;
  });
}

void LogSink::Receive(const LogLine& line) {
  // Stored before the callback runs, so the callback already finds the line in Lines().
  lines_.push_back(line);
  if (callback_) callback_(line);
}

void ReportProgrammingError(std::string_view text) {
  LogError(text);
  if (g_strict) throw ProgrammingError(std::string(text));
}

void SetStrictProgrammingErrors(bool strict) {
  g_strict = strict;
}

}  // namespace sw
