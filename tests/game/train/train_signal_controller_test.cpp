#include "game/train/train_signal_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/train/train_fixture.h"

namespace game::test {
namespace {

using sw::SceneObject;
using sw::Vec3;

constexpr float kCruise_mps = 10.0f;
constexpr float kPlacedTilt_deg = 10.0f;

// The train with a signal ahead: its alert volume at z 320, its exit volume at z 340, an arm
// tilted as placed in the scene and both light effects showing until the signal hides them.
struct SignalScene : TrainScene {
  Volume alert;
  Volume exit;
  TrainSignalController* signal = nullptr;
  SceneObject* arm = nullptr;
  SceneObject* red_light = nullptr;
  SceneObject* green_light = nullptr;
  sw::Text* warning = nullptr;

  explicit SignalScene(e_TRAIN_SIGNAL aspect = e_TRAIN_SIGNAL::Red, float wait_s = 3.0f) {
    manager->mi_XPPoint = 500;
    warning = &Make("WarningText").AddComponent<sw::Text>();
    manager->_WarningText = warning;
    scene().BeginBatch();  // the signal reads its scene values when created
    alert = AddVolume("SignalAlert", 320.0f, eTRIGGER_STATE::TrainSignalAlert);
    exit = AddVolume("SignalExit", 340.0f, eTRIGGER_STATE::TrainSignalAlertExit);
    arm = &Make("SignalArm");
    arm->SetLocalRotation(sw::EulerDegrees({kPlacedTilt_deg, 0.0f, 0.0f}));
    red_light = &Make("RedLight");
    green_light = &Make("GreenLight");
    signal = &alert.object->AddComponent<TrainSignalController>();
    signal->mg_signalIndicator = arm;
    signal->SignalEffect = {red_light, green_light};
    signal->_trainAlertExitCollider = exit.collider;
    signal->mCurrentSignal = aspect;
    signal->mf_TargetTime = wait_s;
    signal->f_AngelRed = 5.0f;
    signal->f_AngleGreen = 80.0f;
    signal->f_AngleYellow = 40.0f;
    scene().EndBatch();
  }

  float ArmAngle() const { return sw::ToEulerDegrees(arm->LocalRotation()).x; }
  // Drives on until the alert has fired; the frame that fired it has run.
  void DriveToAlert() {
    train.consist->SetSpeed(kCruise_mps);
    ASSERT_TRUE(StepUntil([&] { return !alert.collider->Enabled(); }));
  }
  void DriveOnThroughExit() {
    train.consist->SetSpeed(kCruise_mps);
    ASSERT_TRUE(StepUntil([&] { return RearZ() > 345.0f; }));
  }
  void Seconds(float seconds) {
    Steps(static_cast<int>(std::lround(seconds / sw::Clock::kPhysicsStep_s)));
  }
};

struct AspectCase {
  const char* name;
  e_TRAIN_SIGNAL aspect;
  float angle_deg;
};

class SignalAspectTest : public testing::TestWithParam<AspectCase> {};

TEST_P(SignalAspectTest, ANeverAlertedSignalKeepsItsStartingAspectWithNoEffect) {
  SignalScene s(GetParam().aspect);
  s.Seconds(10.0f);  // the train stands; the alert is never reached
  EXPECT_NEAR(s.ArmAngle(), GetParam().angle_deg, 0.01f);
  EXPECT_FALSE(s.red_light->IsActiveSelf());
  EXPECT_FALSE(s.green_light->IsActiveSelf());
  EXPECT_EQ(s.signal->mCurrentSignal, GetParam().aspect);
  EXPECT_FALSE(s.signal->mb_IsEnableUpdate);
  EXPECT_TRUE(s.exit.collider->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Signal, SignalAspectTest,
                         testing::Values(AspectCase{"Red", e_TRAIN_SIGNAL::Red, 5.0f},
                                         AspectCase{"Green", e_TRAIN_SIGNAL::Green, 80.0f},
                                         AspectCase{"Yellow", e_TRAIN_SIGNAL::Yellow, 40.0f},
                                         AspectCase{"NoAspectLeavesTheArmAsPlaced",
                                                    static_cast<e_TRAIN_SIGNAL>(7),
                                                    kPlacedTilt_deg}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Signal, WithNoWaitItTurnsGreenInTheFrameOfTheAlertAndShowsGreenForFiveSeconds) {
  SignalScene s(e_TRAIN_SIGNAL::Red, 0.0f);
  s.DriveToAlert();
  EXPECT_EQ(s.signal->mCurrentSignal, e_TRAIN_SIGNAL::Green);
  EXPECT_FALSE(s.signal->mb_IsEnableUpdate);
  EXPECT_EQ(s.signal->mf_Timer, 0.0f);
  EXPECT_FALSE(s.exit.collider->Enabled());
  EXPECT_FALSE(s.red_light->IsActiveSelf());
  EXPECT_TRUE(s.green_light->IsActiveSelf());

  s.train.consist->SetSpeed(0.0f);
  s.Seconds(0.6f);
  EXPECT_NEAR(s.ArmAngle(), 90.0f, 0.01f);
  s.Seconds(4.2f);
  EXPECT_TRUE(s.green_light->IsActiveSelf());
  s.Seconds(0.4f);
  EXPECT_FALSE(s.green_light->IsActiveSelf());

  s.DriveOnThroughExit();
  EXPECT_EQ(s.manager->mi_XPPoint, 500);
  EXPECT_NE(s.engine.Find("SignalExit"), nullptr);
}

TEST(Signal, StoppingAtRedAndWaitingForGreenCostsNothing) {
  SignalScene s(e_TRAIN_SIGNAL::Yellow, 3.0f);
  s.DriveToAlert();
  s.train.consist->SetSpeed(0.0f);
  EXPECT_TRUE(s.signal->mb_IsEnableUpdate);
  EXPECT_EQ(s.signal->mCurrentSignal, e_TRAIN_SIGNAL::Yellow);  // the alert keeps the aspect
  EXPECT_TRUE(s.red_light->IsActiveSelf());
  EXPECT_FALSE(s.green_light->IsActiveSelf());
  s.Seconds(0.24f);
  EXPECT_NEAR(s.ArmAngle(), 20.0f, 2.5f);  // halfway from 40 down to 0: linear over 0.5 s
  s.Seconds(0.3f);
  EXPECT_NEAR(s.ArmAngle(), 0.0f, 0.01f);

  // The countdown runs on game time: a pause holds it.
  const float counted_s = s.signal->mf_Timer;
  s.engine.Time().SetTimeScale(0.0f);
  s.Seconds(10.0f);
  EXPECT_EQ(s.signal->mf_Timer, counted_s);
  s.engine.Time().SetTimeScale(1.0f);

  s.Seconds(2.3f);  // 2.86 s counted
  EXPECT_EQ(s.signal->mCurrentSignal, e_TRAIN_SIGNAL::Yellow);
  EXPECT_TRUE(s.exit.collider->Enabled());
  s.Seconds(0.2f);
  EXPECT_EQ(s.signal->mCurrentSignal, e_TRAIN_SIGNAL::Green);
  EXPECT_FALSE(s.exit.collider->Enabled());
  EXPECT_FALSE(s.red_light->IsActiveSelf());
  EXPECT_TRUE(s.green_light->IsActiveSelf());

  s.DriveOnThroughExit();
  EXPECT_EQ(s.manager->mi_XPPoint, 500);
  EXPECT_EQ(s.warning->String(), "");
  EXPECT_NE(s.engine.Find("SignalExit"), nullptr);
}

struct PenaltyCase {
  int32_t xp_before;
  int32_t xp_after;
};

class RedRunTest : public testing::TestWithParam<PenaltyCase> {};

TEST_P(RedRunTest, RunningTheRedCostsOneHundredXpOnceAndTheSignalStillTurnsGreen) {
  SignalScene s(e_TRAIN_SIGNAL::Red, 6.0f);
  s.manager->mi_XPPoint = GetParam().xp_before;
  s.DriveToAlert();
  ASSERT_TRUE(s.StepUntil([&] { return s.engine.Find("SignalExit") == nullptr; }));
  EXPECT_EQ(s.warning->String(), "Signal broke -100xp");
  EXPECT_EQ(s.warning->Color(), sw::Vec4(1.0f, 0.0f, 0.0f, 1.0f));
  s.DriveOnThroughExit();  // the wagon passes too
  EXPECT_EQ(s.manager->mi_XPPoint, GetParam().xp_after);

  // The exit volume is gone: the green aspect has no collider left to switch off.
  s.train.consist->SetSpeed(0.0f);
  s.Seconds(4.0f);
  EXPECT_EQ(s.signal->mCurrentSignal, e_TRAIN_SIGNAL::Green);
  EXPECT_TRUE(s.green_light->IsActiveSelf());
  EXPECT_EQ(s.manager->mi_XPPoint, GetParam().xp_after);
}

INSTANTIATE_TEST_SUITE_P(Signal, RedRunTest,
                         testing::Values(PenaltyCase{500, 400}, PenaltyCase{40, 0}));

}  // namespace
}  // namespace game::test
