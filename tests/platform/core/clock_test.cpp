// The clock takes any frame length the host hands it: no time at all for nonsense, and never
// more steps than a frame may run.

#include "platform/core/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sw {
namespace {

TEST(Clock, FrameLengthsOutOfReasonAreBounded) {
  struct Case {
    float frame_s;
    int steps;
    double unscaled_s;
  };
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {std::numeric_limits<float>::quiet_NaN(), 0, 0.0},
      {kInf, 0, 0.0},
      {-kInf, 0, 0.0},
      {-1.0f, 0, 0.0},
      {5e7f, Clock::kMaxStepsPerFrame, 5e7},
      {std::numeric_limits<float>::max(), Clock::kMaxStepsPerFrame,
       std::numeric_limits<float>::max()},
      {0.05f, 2, 0.05f},
  };
  for (const Case& c : cases) {
    Clock clock;
    EXPECT_EQ(clock.BeginFrame(c.frame_s), c.steps) << c.frame_s;
    EXPECT_EQ(clock.UnscaledTime(), c.unscaled_s) << c.frame_s;
    // The debt of a huge frame is dropped, so the next ordinary frame runs as usual.
    EXPECT_EQ(clock.BeginFrame(0.02f), 1) << c.frame_s;
  }
}

}  // namespace
}  // namespace sw
