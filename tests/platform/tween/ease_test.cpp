/*
 * Checks the easing curves against a table of expected values, at and beyond both ends of the time
 * range, and by the overall shape of the spring and punch curves. A last test covers the lookup
 * between curves and their names. The loops over all types cast 0 to kEaseTypeCount - 1, so they
 * rely on the enumerators being numbered without gaps from zero.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace sw::test {
namespace {

struct Sample {
  EaseType type;
  float at_0_2;
  float at_0_65;
};

// Worked out from the published formulas (period 0.3 and 0.45 for elastic, overshoot 1.70158 for
// back), at one point in each half of the in-out curves.
constexpr Sample kSamples[] = {
    {EaseType::kLinear, 0.200000f, 0.650000f},
    {EaseType::kInQuad, 0.040000f, 0.422500f},
    {EaseType::kOutQuad, 0.360000f, 0.877500f},
    {EaseType::kInOutQuad, 0.080000f, 0.755000f},
    {EaseType::kInCubic, 0.008000f, 0.274625f},
    {EaseType::kOutCubic, 0.488000f, 0.957125f},
    {EaseType::kInOutCubic, 0.032000f, 0.828500f},
    {EaseType::kInQuart, 0.001600f, 0.178506f},
    {EaseType::kOutQuart, 0.590400f, 0.984994f},
    {EaseType::kInOutQuart, 0.012800f, 0.879950f},
    {EaseType::kInQuint, 0.000320f, 0.116029f},
    {EaseType::kOutQuint, 0.672320f, 0.994748f},
    {EaseType::kInOutQuint, 0.005120f, 0.915965f},
    {EaseType::kInSine, 0.048943f, 0.477501f},
    {EaseType::kOutSine, 0.309017f, 0.852640f},
    {EaseType::kInOutSine, 0.095492f, 0.726995f},
    {EaseType::kInExpo, 0.003906f, 0.088388f},
    {EaseType::kOutExpo, 0.750000f, 0.988951f},
    {EaseType::kInOutExpo, 0.007812f, 0.937500f},
    {EaseType::kInCirc, 0.020204f, 0.240066f},
    {EaseType::kOutCirc, 0.600000f, 0.936750f},
    {EaseType::kInOutCirc, 0.041742f, 0.857071f},
    {EaseType::kInBack, -0.046451f, 0.023004f},
    {EaseType::kOutBack, 0.705802f, 1.092613f},
    {EaseType::kInOutBack, -0.092556f, 1.019226f},
    {EaseType::kInElastic, -0.001953f, 0.044194f},
    {EaseType::kOutElastic, 1.125000f, 0.994476f},
    {EaseType::kInOutElastic, -0.003906f, 1.031250f},
    {EaseType::kInBounce, 0.060000f, 0.073594f},
    {EaseType::kOutBounce, 0.302500f, 0.832656f},
    {EaseType::kInOutBounce, 0.113750f, 0.840313f},
    {EaseType::kSpring, 0.557300f, 1.059978f},
    {EaseType::kPunch, -0.216506f, 0.009568f},
};
// A curve added to the enum and its count stops the build until it has a row here.
static_assert(std::size(kSamples) == kEaseTypeCount);

TEST(Ease, CurvesMatchTheirFormulas) {
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(EaseName(s.type));
    // For kInOutQuad, 2 * 0.2 * 0.2 gives 0.08, and in the second half 1 - 2 * 0.35 * 0.35 gives
    // 0.755. The tolerance covers the table's six decimals plus float rounding.
    EXPECT_NEAR(Ease(s.type, 0.2f), s.at_0_2, 2e-6f);
    EXPECT_NEAR(Ease(s.type, 0.65f), s.at_0_65, 2e-6f);
  }
}

TEST(Ease, EndsAreExactAndTimeIsClamped) {
  for (int i = 0; i < kEaseTypeCount; ++i) {
    const auto type = static_cast<EaseType>(i);
    SCOPED_TRACE(EaseName(type));
    // Punch swings around zero and returns there, while the other curves finish at one.
    const float end = type == EaseType::kPunch ? 0.0f : 1.0f;
    EXPECT_EQ(Ease(type, 0.0f), 0.0f);
    EXPECT_EQ(Ease(type, 1.0f), end);
    EXPECT_EQ(Ease(type, -0.5f), 0.0f);
    EXPECT_EQ(Ease(type, 1.5f), end);
    // NaN fails every ordered comparison, so a clamp made of plain comparisons can let it through.
    EXPECT_EQ(Ease(type, std::nanf("")), 0.0f);
    // Continuous into the ends: no curve jumps onto its end value.
    EXPECT_NEAR(Ease(type, 1e-6f), 0.0f, 0.01f);
    // The tolerance is far wider than the time step because some curves are very steep at an end:
    // kInCirc is still about sqrt(2e-6) = 0.0014 short of one here.
    EXPECT_NEAR(Ease(type, 1.0f - 1e-6f), end, 0.01f);
  }
}

TEST(Ease, SpringOvershootsAndSettlesWhilePunchDiesAway) {
  float spring_peak = 0.0f;
  float punch_early = 0.0f;
  float punch_late = 0.0f;
  // Counting in whole steps makes the last sample exactly 1, which adding up 0.001 would not
  // ensure.
  for (int i = 0; i <= 1000; ++i) {
    const float t = static_cast<float>(i) / 1000.0f;
    spring_peak = std::max(spring_peak, Ease(EaseType::kSpring, t));
    if (t >= 0.9f) {
      EXPECT_NEAR(Ease(EaseType::kSpring, t), 1.0f, 0.01f) << t;
    }
    // Punch goes below zero too, about -0.217 at 0.2, so its size is compared. Peaks over a
    // stretch are used because a single sample could fall on a zero crossing.
    const float punch = std::abs(Ease(EaseType::kPunch, t));
    if (t <= 0.3f) punch_early = std::max(punch_early, punch);
    if (t >= 0.7f) punch_late = std::max(punch_late, punch);
  }
  EXPECT_GT(spring_peak, 1.05f);
  EXPECT_GT(punch_early, 0.5f);
  EXPECT_LT(punch_late, 0.05f);
}

TEST(Ease, NamesAsDataFilesWriteThem) {
  for (int i = 0; i < kEaseTypeCount; ++i) {
    const auto type = static_cast<EaseType>(i);
    // This also shows that names are unique: if two types shared one, the lookup could return only
    // one of them and the other would fail.
    EXPECT_EQ(EaseFromName(EaseName(type)), type) << EaseName(type);
  }
  EXPECT_EQ(EaseFromName("linear"), EaseType::kLinear);
  EXPECT_EQ(EaseFromName("easeInOutSine"), EaseType::kInOutSine);
  EXPECT_EQ(EaseFromName("easeOutBounce"), EaseType::kOutBounce);
  EXPECT_EQ(EaseFromName("easeInElastic"), EaseType::kInElastic);
  EXPECT_EQ(EaseFromName("spring"), EaseType::kSpring);
  // This name and the next differ from the usual spelling only in case, which the lookup must
  // ignore.
  EXPECT_EQ(EaseFromName("Punch"), EaseType::kPunch);
  EXPECT_EQ(EaseFromName("EASEINQUAD"), EaseType::kInQuad);
  EXPECT_EQ(EaseFromName("easeSideways"), std::nullopt);
  // One letter short of a real name, so matching by prefix would wrongly accept it.
  EXPECT_EQ(EaseFromName("easeInOutSin"), std::nullopt);
  EXPECT_EQ(EaseFromName(""), std::nullopt);
}

}  // namespace
}  // namespace sw::test
