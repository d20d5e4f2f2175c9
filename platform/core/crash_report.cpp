#include "platform/core/crash_report.h"

#include <csignal>
#include <cstring>

#include <sys/prctl.h>
#include <unistd.h>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define SW_CRASH_REPORT_STACK 1
#endif

namespace sw {
namespace {

struct FatalSignal {
  int number;
  const char* name;
};
constexpr FatalSignal kFatalSignals[] = {
    {SIGABRT, "SIGABRT"}, {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"},
    {SIGILL, "SIGILL"},   {SIGFPE, "SIGFPE"},
};
constexpr int kMaxFrames = 64;

// Only write(2) from here on: no stdio, no allocation.
void Write(const char* text) {
  for (size_t left = std::strlen(text); left > 0;) {
    const ssize_t written = write(STDERR_FILENO, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<size_t>(written);
  }
}

void WriteNumber(int value) {
  char digits[12];
  char* at = digits + sizeof digits;
  *--at = '\0';
  unsigned rest = static_cast<unsigned>(value);
  do {
    *--at = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest > 0);
  Write(at);
}

void Report(int signal) {
  const char* name = "?";
  for (const FatalSignal& fatal : kFatalSignals) {
    if (fatal.number == signal) name = fatal.name;
  }
  char thread[17] = {};  // the kernel's names are at most 16 bytes
  prctl(PR_GET_NAME, thread);
  Write("fatal signal ");
  WriteNumber(signal);
  Write(" (");
  Write(name);
  Write(") in thread \"");
  Write(thread);
  Write("\"; its call stack:\n");
#ifdef SW_CRASH_REPORT_STACK
  void* frames[kMaxFrames];
  backtrace_symbols_fd(frames, backtrace(frames, kMaxFrames), STDERR_FILENO);
#endif
  // The handler was reset on entry: once it returns, the signal takes its default course.
  raise(signal);
}

}  // namespace

void InstallCrashReport() {
#ifdef SW_CRASH_REPORT_STACK
  // The first walk loads the unwinder, which allocates: done now, not inside a crash.
  void* frame = nullptr;
  backtrace(&frame, 1);
#endif
  struct sigaction action = {};
  action.sa_handler = Report;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const FatalSignal& fatal : kFatalSignals) {
    // A handler already there (a sanitizer's, with its better report) is left in place.
    struct sigaction existing = {};
    if (sigaction(fatal.number, nullptr, &existing) != 0 || existing.sa_handler != SIG_DFL)
      continue;
    sigaction(fatal.number, &action, nullptr);
  }
}

}  // namespace sw
