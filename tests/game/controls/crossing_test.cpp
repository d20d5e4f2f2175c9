/*
 * Triggers a horn gate and measures how far its two barrier arms still are from level. A gate in
 * the HornGateClose state turns both arms over one second and goes to None at once, so the state
 * guards against a second closing. The gate takes its barriers from array slots 0 and 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/train/on_trigger_functionalities.h"
#include "platform/core/log.h"
#include "tests/platform/core/fixture.h"

namespace game {
namespace {

// Barrier arms raised 60 degrees, each facing its own way across the road.
constexpr float kRaised_deg = 60.0f;

struct CrossingTest : ::testing::Test, sw::test::EngineFixture {
  CrossingTest() {
    for (float yaw : {30.0f, 210.0f}) {
      sw::SceneObject& barrier = Make("Barrier" + std::to_string(barriers.size()));
      barrier.SetRotation(sw::EulerDegrees({kRaised_deg, yaw, 0.0f}));
      barriers.push_back(&barrier);
    }
    gate = &Make("HornGate").AddComponent<OnTriggerFunctionalities>();
    gate->_ArrayOfObjects = {barriers[0], barriers[1]};
  }

  // The angle between a barrier and the same barrier levelled at `yaw`.
  float DegreesFromLevel(size_t index, float yaw) {
    const float dot = glm::dot(sw::EulerDegrees({0.0f, yaw, 0.0f}), barriers[index]->Rotation());
    // The dot product of two unit quaternions is the cosine of half the angle: at 60 degrees it is
    // cos 30 = 0.866, and acos doubled gives 60 back. The absolute value is needed because q and
    // -q are the same rotation, and the cap because rounding above 1 would make acos return NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(dot))));
  }

  std::vector<sw::SceneObject*> barriers;
  OnTriggerFunctionalities* gate = nullptr;
};

TEST_F(CrossingTest, BarriersLevelOverASecondAndTheGateClosesOnce) {
  ASSERT_EQ(gate->mTriggerState, eTRIGGER_STATE::HornGateClose);
  gate->OnTriggered();
  EXPECT_EQ(gate->mTriggerState, eTRIGGER_STATE::None);
  backend.RunFor(0.5);
  EXPECT_NEAR(DegreesFromLevel(0, 30.0f), kRaised_deg / 2, 2.0f);  // linear
  // Makes 1.05 s in all, a few frames past the end of the turn.
  backend.RunFor(0.55);
  EXPECT_NEAR(DegreesFromLevel(0, 30.0f), 0.0f, 0.1f);
  EXPECT_NEAR(DegreesFromLevel(1, 210.0f), 0.0f, 0.1f);

  // Raised by hand: a second pass leaves them be.
  barriers[0]->SetRotation(sw::EulerDegrees({kRaised_deg, 30.0f, 0.0f}));
  // The state is None by now. If this call started another turn, the arm would be level again
  // after 1.1 s.
  gate->OnTriggered();
  backend.RunFor(1.1);
  EXPECT_NEAR(DegreesFromLevel(0, 30.0f), kRaised_deg, 0.1f);
}

TEST_F(CrossingTest, AMissingBarrierLeavesTheOtherToClose) {
  gate->_ArrayOfObjects = {barriers[0]};
  sw::LogSink log;
  gate->OnTriggered();
  EXPECT_TRUE(log.Contains("no barrier 1"));
  backend.RunFor(1.05);
  EXPECT_NEAR(DegreesFromLevel(0, 30.0f), 0.0f, 0.1f);
  EXPECT_EQ(gate->mTriggerState, eTRIGGER_STATE::None);
}

TEST_F(CrossingTest, OtherKindsOnlyReset) {
  gate->mTriggerState = eTRIGGER_STATE::Horn;
  gate->OnTriggered();
  backend.RunFor(1.1);
  EXPECT_EQ(gate->mTriggerState, eTRIGGER_STATE::None);
  EXPECT_NEAR(DegreesFromLevel(0, 30.0f), kRaised_deg, 0.1f);
}

}  // namespace
}  // namespace game
