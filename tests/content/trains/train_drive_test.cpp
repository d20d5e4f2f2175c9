#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/rail_consist.h"
#include "tests/content/trains/train_fixture.h"

namespace sw::test {
namespace {

constexpr float kWithin_s = 7.0f;  // from standing to speed 25 at full throttle
constexpr float kFullThrottle_s = 30.0f;
constexpr float kBrakeWithin_s = 8.0f;  // from top speed to frozen at rest

class TrainDrive : public testing::TestWithParam<size_t> {};

// Full throttle on level track, then the brake held, as the HUD and the brake button set them.
TEST_P(TrainDrive, AcceleratesTopsOutAndBrakesToRest) {
  ASSERT_EQ(ShippedTrains().size(), kTrainCount);
  const TrainModel& model = ShippedTrains()[GetParam()];
  SCOPED_TRACE(model.name);
  TrainFixture f(model);
  f.manager->f_DiffInSpeed = 1.0f;

  float time_to_25_s = -1.0f;
  float top = 0.0f;
  float elapsed_s = 0.0f;
  while (elapsed_s < kFullThrottle_s) {
    f.backend.RunFrames(1);
    elapsed_s += f.backend.FrameLength();
    top = std::max(top, f.movement->m_fTrainSpeed);
    if (time_to_25_s < 0.0f && f.movement->m_fTrainSpeed >= 25.0f) time_to_25_s = elapsed_s;
  }
  EXPECT_GT(time_to_25_s, 0.0f);
  EXPECT_LE(time_to_25_s, kWithin_s);
  // The throttle withholds the drive at the top speed; the wheels' spin cap bounds the overshoot.
  EXPECT_GE(top, model.max_speed);
  EXPECT_LE(top, TopSpeedOfWheels(model.wheel_radius_m));
  EXPECT_GE(f.movement->m_fTrainSpeed, model.max_speed - 3.0f);

  f.manager->f_DiffInSpeed = -1.0f;
  f.manager->mb_IsBreak = true;
  elapsed_s = 0.0f;
  while (!game::TrainMovementScript::InfreezeState && elapsed_s < kBrakeWithin_s) {
    f.backend.RunFrames(1);
    elapsed_s += f.backend.FrameLength();
  }
  EXPECT_TRUE(game::TrainMovementScript::InfreezeState) << "still at " << f.movement->m_fTrainSpeed;
  // For the tuning table: --gtest_output=xml lists them per model.
  RecordProperty("seconds_to_25", std::to_string(time_to_25_s));
  RecordProperty("top_speed", std::to_string(top));
  RecordProperty("seconds_to_rest", std::to_string(elapsed_s));
  const Vec3 stopped_at = f.train->GetComponent<RailConsist>()->Car(0)->Object().Position();
  f.backend.RunFor(1.0);
  EXPECT_EQ(f.train->GetComponent<RailConsist>()->Speed(), 0.0f);
  EXPECT_EQ(f.movement->m_fTrainSpeed, 0.0f);
  EXPECT_EQ(f.train->GetComponent<RailConsist>()->Car(0)->Object().Position(), stopped_at);
}

INSTANTIATE_TEST_SUITE_P(EveryModel, TrainDrive, testing::Range<size_t>(0, kTrainCount),
                         [](const testing::TestParamInfo<size_t>& info) {
                           return "Train" + std::to_string(info.param + 1);
                         });

}  // namespace
}  // namespace sw::test
