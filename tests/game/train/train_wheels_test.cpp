#include <gtest/gtest.h>

#include "game/train/train_wheels.h"
#include "game/train/train_wheels_script.h"
#include "platform/physics/body.h"
#include "tests/game/train/train_fixture.h"

namespace game::test {
namespace {

using sw::Body;
using sw::EulerDegrees;
using sw::SceneObject;

struct DragCase {
  const char* name;
  bool in_level;
  eGAME_STATE state;
  bool brake;
  float drag;  // after one frame, starting from 50
};

constexpr float kFrame_s = 1.0f / 60.0f;

class WheelDragTest : public testing::TestWithParam<DragCase> {};

TEST_P(WheelDragTest, DragFollowsTheStateAndTheBrake) {
  const DragCase& c = GetParam();
  ResetRunStatics();
  sw::test::EngineFixture f;
  if (c.in_level) TrainScene::MakeManager(f.engine).mb_IsBreak = c.brake;
  GlobalVariables::mGameState = c.state;
  SceneObject& wheel = f.Make("Wheel");
  Body& body = wheel.AddComponent<Body>();
  body.SetDrag(50.0f);
  wheel.AddComponent<TrainWheelsScript>();
  f.backend.RunFrames(1);
  EXPECT_FLOAT_EQ(body.Drag(), c.drag);
  EXPECT_EQ(body.MaxAngularVelocity(), 50.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Wheels, WheelDragTest,
    testing::Values(DragCase{"OutsideALevel", false, eGAME_STATE::GamePlay, true, 0.1f},
                    DragCase{"InitialDelayHolds", true, eGAME_STATE::InitialDelay, false, 50.0f},
                    DragCase{"StationHolds", true, eGAME_STATE::Station, false, 50.0f},
                    DragCase{"LevelCompleteHolds", true, eGAME_STATE::LevelComplete, false, 50.0f},
                    DragCase{"LevelFailedHolds", true, eGAME_STATE::LevelFailed, true, 50.0f},
                    DragCase{"BrakingEasesTowardsThree", true, eGAME_STATE::GamePlay, true,
                             50.0f + (3.0f - 50.0f) * kFrame_s * 0.5f},
                    DragCase{"BrakingInATutorialPauseToo", true, eGAME_STATE::Instruction, true,
                             50.0f + (3.0f - 50.0f) * kFrame_s * 0.5f},
                    DragCase{"RollingFree", true, eGAME_STATE::GamePlay, false, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

float Angle(sw::Quat a, sw::Quat b) {
  return glm::degrees(glm::angle(glm::inverse(a) * b));
}

TEST(Wheels, VisibleWheelsTakeOnlyTheSpinOfThePhysicsWheels) {
  sw::test::EngineFixture f;
  f.backend.SetFrameLength(sw::Clock::kPhysicsStep_s);
  SceneObject& car = f.Make("Car");
  SceneObject& physics = f.Make("WheelCollider", &car);
  SceneObject& visible = f.Make("WheelMesh", &car);
  TrainWheels& wheels = car.AddComponent<TrainWheels>();
  wheels._WheelColliders.emplace_back(&physics);
  wheels._Wheels.emplace_back(&visible);
  wheels._WheelColliders.emplace_back(&f.Make("UnpairedCollider", &car));
  visible.SetLocalRotation(EulerDegrees({15.0f, 90.0f, 0.0f}));

  // Past 90 degrees too, where an Euler reading of the spin would flip.
  for (float spin : {30.0f, 120.0f, 250.0f, 359.0f}) {
    physics.SetLocalRotation(EulerDegrees({spin, 10.0f, 0.0f}));  // steered 10 degrees
    f.backend.RunFrames(1);
    EXPECT_LT(Angle(visible.LocalRotation(), EulerDegrees({spin, 90.0f, 0.0f})), 0.01f) << spin;
  }
  // A standing physics wheel leaves the visible one alone until something else turns it.
  visible.SetLocalRotation(EulerDegrees({0.0f, 90.0f, 0.0f}));
  f.backend.RunFrames(1);
  EXPECT_LT(Angle(visible.LocalRotation(), EulerDegrees({359.0f, 90.0f, 0.0f})), 0.01f);
}

}  // namespace
}  // namespace game::test
