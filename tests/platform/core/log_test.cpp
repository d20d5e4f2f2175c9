/*
 * Checks that nested log sinks both record a line, and that a programming error throws in strict
 * mode but is logged as an error otherwise.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

namespace sw {
namespace {

TEST(Log, SinksSeeEveryLineWhileAliveAndNest) {
  LogSink outer;
  {
    LogSink inner;
    LogDebug("below the stderr level, still recorded");
    LogWarning("careful");
    EXPECT_EQ(inner.Lines().size(), 2u);
    EXPECT_EQ(inner.Lines()[1].level, LogLevel::kWarning);
  }
  LogInfo("after");
  EXPECT_EQ(outer.Lines().size(), 3u);
  EXPECT_TRUE(outer.Contains("careful"));
  EXPECT_FALSE(outer.Contains("missing"));
}

TEST(Log, ProgrammingErrorsThrowOnlyInStrictMode) {
  EXPECT_THROW(ReportProgrammingError("strict"), ProgrammingError);
  SetStrictProgrammingErrors(false);
  LogSink sink;
  EXPECT_NO_THROW(ReportProgrammingError("lenient"));
  // The mode is global, so it is restored before the ASSERT below, which would leave the test
  // early on failure.
  SetStrictProgrammingErrors(true);
  ASSERT_EQ(sink.Lines().size(), 1u);
  EXPECT_EQ(sink.Lines()[0].level, LogLevel::kError);
}

}  // namespace
}  // namespace sw
