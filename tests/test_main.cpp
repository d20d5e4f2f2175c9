// Test entry: mistakes in game code (unknown method names, duplicate bindings) fail the test.

#include <gtest/gtest.h>

#include "platform/core/log.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  sw::SetStrictProgrammingErrors(true);
  sw::SetStderrLevel(sw::LogLevel::kWarning);
  return RUN_ALL_TESTS();
}
