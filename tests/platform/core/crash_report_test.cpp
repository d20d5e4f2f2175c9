#include "platform/core/crash_report.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <thread>

namespace sw {
namespace {

// A heap the C library finds damaged ends in abort(); the report names the signal and the
// thread, lists the stack, and the process still dies of that signal (so a test harness sees
// the crash it would have seen).
TEST(CrashReport, AnAbortIsReportedWithItsThreadAndStackAndStillKills) {
  EXPECT_EXIT(
      {
        InstallCrashReport();
        std::abort();
      },
      testing::KilledBySignal(SIGABRT),
      "fatal signal 6 \\(SIGABRT\\) in thread \"[^\"]*\"; its call "
      "stack:\n.*\\(.*\\+0x[0-9a-f]+\\)");
}

// Another library's thread (a rasteriser, a mixer) crashing is named as that thread. (SIGILL:
// the sanitizers keep SIGSEGV, SIGBUS and SIGFPE for their own reports.)
TEST(CrashReport, NamesTheThreadThatCrashed) {
  EXPECT_EXIT(
      {
        InstallCrashReport();
        std::thread([] {
          pthread_setname_np(pthread_self(), "rasteriser-0");
          std::raise(SIGILL);
        }).join();
      },
      testing::KilledBySignal(SIGILL), "fatal signal 4 \\(SIGILL\\) in thread \"rasteriser-0\"");
}

// A handler that was there first (a sanitizer's) keeps the signal.
TEST(CrashReport, LeavesAHandlerAlreadyInstalled) {
  EXPECT_EXIT(
      {
        std::signal(SIGFPE, [](int) { std::_Exit(7); });
        InstallCrashReport();
        std::raise(SIGFPE);
      },
      testing::ExitedWithCode(7), "^$");
}

}  // namespace
}  // namespace sw
