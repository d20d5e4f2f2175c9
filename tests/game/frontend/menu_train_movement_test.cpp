// The diorama's drive: one easing step per wheel body each frame, each wheel turned with the
// value of its own step, and no torque at or above the cap. Each wheel drives a one-car train of
// its own, so the speed each train gains shows the torque its wheel got.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/frontend/menu_train_movement.h"
#include "platform/backend/headless.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/rail_consist.h"
#include "platform/physics/track_segment.h"

namespace game {
namespace {

constexpr float kFrame_s = 0.02f;  // one physics step a frame
constexpr int32_t kTarget_nm = 1000000;

class MenuTrainMovementTest : public ::testing::Test {
 protected:
  MenuTrainMovementTest() {
    engine.RegisterScene("Wheels", [this](sw::Scene& scene) {
      for (int i = 0; i < 3; ++i) {
        const float x = 10.0f * static_cast<float>(i);
        auto& track = sw::TrackSegment::Build(scene.CreateObject("Track"),
                                              {{x, 0.0f, 0.0f}, {x, 0.0f, 500.0f}});
        sw::SceneObject& car = scene.CreateObject("Car");
        auto& body = car.AddComponent<sw::Body>(1000.0f);
        sw::SceneObject& wheel = scene.CreateObject("Wheel", &car);
        wheel.SetLocalPosition({0.0f, 0.5f, 3.0f});
        auto& wheel_body = wheel.AddComponent<sw::Body>(10.0f);
        wheel_body.SetWheelRadius(0.5f);
        auto& consist = car.AddComponent<sw::RailConsist>();
        consist.AddCar(body, {});
        consist.PlaceOnTrack(track, 20.0f);
        consists.emplace_back(&consist);
        drive_wheels.emplace_back(&wheel_body);
      }
      drive = &scene.CreateObject("Drive").AddComponent<MenuTrainMovement>();
      drive->_WheelRigidBodys = drive_wheels;
      drive->_iConstantForMoveVelocity = kTarget_nm;
    });
  }

  sw::Engine engine;
  sw::HeadlessBackend backend{engine, kFrame_s};
  std::vector<sw::Ref<sw::RailConsist>> consists;
  std::vector<sw::Ref<sw::Body>> drive_wheels;
  sw::Ref<MenuTrainMovement> drive;
};

TEST_F(MenuTrainMovementTest, EachWheelGetsTheValueOfItsOwnEasingStep) {
  engine.LoadSceneNow("Wheels");
  drive->currentMaxSpeed = 1000.0f;
  backend.RunFrames(1);  // the drive eases and turns the wheels
  const float t = kFrame_s;
  std::vector<float> expected;
  float value = 0.0f;
  for (int i = 0; i < 3; ++i) {
    value += (static_cast<float>(kTarget_nm) - value) * t;
    expected.push_back(value);
  }
  EXPECT_NEAR(drive->_fTrainMoveVelocity, expected.back(), 1.0f);

  backend.RunFrames(1);  // the trains take the torques in their next step
  const float first = consists[0]->Speed();
  ASSERT_GT(first, 0.0f);
  for (int i = 1; i < 3; ++i) {
    EXPECT_NEAR(consists[i]->Speed() / first, expected[i] / expected[0], 0.01f) << i;
  }
}

TEST_F(MenuTrainMovementTest, NoTorqueAtTheCapThoughTheDriveStillEases) {
  engine.LoadSceneNow("Wheels");
  drive->currentMaxSpeed = 0.0f;
  backend.RunFrames(5);
  EXPECT_GT(drive->_fTrainMoveVelocity, 0.0f);
  for (const auto& consist : consists)
    EXPECT_EQ(consist->Speed(), 0.0f);
}

TEST_F(MenuTrainMovementTest, WithoutWheelsItDoesNothing) {
  engine.LoadSceneNow("Wheels");
  drive->_WheelRigidBodys.clear();
  drive->currentMaxSpeed = 1000.0f;
  backend.RunFrames(5);
  EXPECT_EQ(drive->_fTrainMoveVelocity, 0.0f);
}

}  // namespace
}  // namespace game
