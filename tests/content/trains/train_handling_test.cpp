// The ten trains' handling, each driven alone on level track as the HUD drives it: full
// throttle from standing to the top speed, then from a steady 40 the brake held to rest. A
// dearer train must be worth its price: faster, as quick or quicker to 40, and stopping in as
// short a distance or shorter. The figures go to the test's XML output and to stdout for the
// table in docs/trains.md.

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "game/core/global_variables.h"
#include "platform/core/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/rail_consist.h"
#include "tests/content/trains/train_fixture.h"

namespace sw::test {
namespace {

constexpr float kRunUp_s = 45.0f;
constexpr float kBrakeFrom = 40.0f;
constexpr float kHold_s = 2.0f;
constexpr float kBrakeWithin_s = 20.0f;

struct Handling {
  float top_speed = 0.0f;
  float seconds_to_40 = -1.0f;
  float braked_from = 0.0f;
  float braking_m = -1.0f;
};

// Runs frames while `keep_on` holds, for at most `limit_s`.
template <typename Condition>
void RunWhile(TrainFixture& f, float limit_s, Condition keep_on) {
  for (float t = 0.0f; t < limit_s && keep_on(); t += f.backend.FrameLength())
    f.backend.RunFrames(1);
}

float EngineAt_m(TrainFixture& f) {
  return f.train->GetComponent<RailConsist>()->Car(0)->Object().Position().z;
}

Handling Measure(const TrainModel& model) {
  TrainFixture f(model);
  Handling h;
  f.manager->f_DiffInSpeed = 1.0f;
  for (float t = 0.0f; t < kRunUp_s; t += f.backend.FrameLength()) {
    f.backend.RunFrames(1);
    h.top_speed = std::max(h.top_speed, f.movement->m_fTrainSpeed);
    if (h.seconds_to_40 < 0.0f && f.movement->m_fTrainSpeed >= kBrakeFrom)
      h.seconds_to_40 = t + f.backend.FrameLength();
  }
  // Down to 40: coasting would take minutes, so brake to it, then let go and hold it a while
  // on the throttle, so that every train is braked from the same steady 40 with cold brakes.
  f.manager->f_DiffInSpeed = kBrakeFrom / model.max_speed;
  f.manager->mb_IsBreak = true;
  RunWhile(f, kRunUp_s, [&] { return f.movement->m_fTrainSpeed > kBrakeFrom; });
  f.manager->mb_IsBreak = false;
  float held_s = 0.0f;
  RunWhile(f, kRunUp_s, [&] {
    held_s = f.movement->m_fTrainSpeed == kBrakeFrom ? held_s + f.backend.FrameLength() : 0.0f;
    return held_s < kHold_s;
  });
  h.braked_from = f.movement->m_fTrainSpeed;
  const float from_m = EngineAt_m(f);
  f.manager->f_DiffInSpeed = -1.0f;
  f.manager->mb_IsBreak = true;
  RunWhile(f, kBrakeWithin_s, [] { return !game::TrainMovementScript::InfreezeState; });
  if (game::TrainMovementScript::InfreezeState) h.braking_m = EngineAt_m(f) - from_m;
  return h;
}

TEST(TrainHandling, DearerTrainsRunFasterPullHarderAndStopShorter) {
  ASSERT_EQ(ShippedTrains().size(), kTrainCount);
  std::vector<Handling> all;
  for (size_t i = 0; i < kTrainCount; ++i) {
    const TrainModel& model = ShippedTrains()[i];
    const Handling h = Measure(model);
    std::printf("| %zu | %s | %d | %.0f | %.1f | %.0f |\n", i + 1, model.name.c_str(),
                game::GlobalVariables::TrainCost(static_cast<int32_t>(i + 1)), h.top_speed,
                h.seconds_to_40, h.braking_m);
    const std::string n = std::to_string(i + 1);
    RecordProperty("train" + n + "_top_speed", std::to_string(h.top_speed));
    RecordProperty("train" + n + "_seconds_to_40", std::to_string(h.seconds_to_40));
    RecordProperty("train" + n + "_braking_m", std::to_string(h.braking_m));
    EXPECT_GT(h.seconds_to_40, 0.0f) << model.name << " never reaches 40";
    EXPECT_EQ(h.braked_from, kBrakeFrom) << model.name << " is not held at 40";
    EXPECT_GT(h.braking_m, 0.0f) << model.name << " does not come to rest";
    all.push_back(h);
  }
  for (size_t i = 1; i < all.size(); ++i) {
    SCOPED_TRACE(ShippedTrains()[i].name);
    EXPECT_GT(all[i].top_speed, all[i - 1].top_speed);
    EXPECT_LE(all[i].seconds_to_40, all[i - 1].seconds_to_40);
    EXPECT_LE(all[i].braking_m, all[i - 1].braking_m);
  }
}

// Each train on its own caps: at full throttle from standing it settles at its top speed,
// never more than one over; reversed from rest, as the reverse button leaves it, the hold at 5
// is never overrun.
class TrainCaps : public testing::TestWithParam<size_t> {};

TEST_P(TrainCaps, FullThrottleSettlesAtTheTopSpeedAndReverseFromRestIsHeldAt5) {
  const TrainModel& model = ShippedTrains()[GetParam()];
  float forward_top = 0.0f;
  float forward_last = 0.0f;
  {
    TrainFixture f(model);
    f.manager->f_DiffInSpeed = 1.0f;
    RunWhile(f, kRunUp_s, [&] {
      forward_top = std::max(forward_top, f.movement->m_fTrainSpeed);
      return true;
    });
    forward_last = f.movement->m_fTrainSpeed;
  }
  EXPECT_LE(forward_top, model.max_speed + 1.0f);
  EXPECT_GE(forward_last, model.max_speed - 1.0f);
  EXPECT_LE(forward_last, model.max_speed + 1.0f);

  float reverse_top = 0.0f;
  float reverse_last = 0.0f;
  {
    TrainFixture f(model, {0.0f, 0.0f, 0.5f * TrainFixture::kTrackLength_m});  // room behind
    game::LevelEnabler::TrainDirection = -1;
    game::LevelEnabler::ReverseDone = true;  // the read-out showed R0
    f.manager->f_DiffInSpeed = 1.0f;         // the reverse button opens the throttle fully
    RunWhile(f, kRunUp_s / 3.0f, [&] {
      reverse_top = std::max(reverse_top, f.movement->m_fTrainSpeed);
      return true;
    });
    reverse_last = f.movement->m_fTrainSpeed;
    EXPECT_LT(f.train->GetComponent<RailConsist>()->Speed(), 0.0f);
  }
  EXPECT_LE(reverse_top, 5.0f);
  EXPECT_GE(reverse_last, 4.0f);
  RecordProperty("forward_top", std::to_string(forward_top));
  RecordProperty("reverse_top", std::to_string(reverse_top));
}

INSTANTIATE_TEST_SUITE_P(EveryModel, TrainCaps, testing::Range<size_t>(0, kTrainCount),
                         [](const testing::TestParamInfo<size_t>& info) {
                           return "Train" + std::to_string(info.param + 1);
                         });

}  // namespace
}  // namespace sw::test
