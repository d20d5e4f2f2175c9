/*
 * Tests the long-view camera: numbered presets that set height and far distance at once and let
 * distance and angle glide, a late search for the train car to follow, and the hand-over to and
 * from the gameplay camera. A helper registers a small level whose builder makes the train,
 * cameras and trigger zones, and loads it; tests then write a preset directly, call the gameplay
 * controller or move the train into a zone. The angle is static and survives a reload, so the
 * helper resets it only when it is constructed.
 */
#include "game/camera/smooth_follow_cs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/camera/camera_smooth_follow_with_rotation.h"
#include "game/camera/train_static_camera.h"
#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/level_enabler.h"
#include "game/train/train_collision_handler.h"
#include "game/train/trigger_properties_for_train.h"
#include "platform/core/log.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "tests/platform/core/fixture.h"

namespace game {
namespace {

using sw::Vec2;
using sw::Vec3;

constexpr char kLevel[] = "Level";
constexpr float kFrame_s = 1.0f / 60.0f;  // the headless backend's frame
constexpr float kSceneDistance = 8.0f;
constexpr Vec3 kTrainStart{0.0f, 1.0f, 0.0f};
constexpr float kTrainYaw_deg = 30.0f;
constexpr Vec3 kZoneEntry{0.0f, 1.0f, 100.0f};
constexpr Vec3 kZoneExit{0.0f, 1.0f, 300.0f};

// What a glide from `from` towards `to` at `rate` per second reaches after `frames` frames.
float Glided(float from, float to, float rate, int frames) {
  // Each frame covers rate / 60 of the distance left, so (1 - rate / 60) to the power of the frame
  // count remains. From 30 towards 10 at rate 1, 30 frames leave a factor of about 0.604, which
  // gives 22.1.
  return to + (from - to) * std::pow(1.0f - rate * kFrame_s, static_cast<float>(frames));
}

float HorizontalDistance(Vec3 a, Vec3 b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// A gameplay scene cut down to the camera hand-over: the main camera with the gameplay camera
// and the long-view camera, a train (root, engine car with its trigger handler, driver anchor
// on the car), the level enabler naming the camera manager, the gameplay controller (created,
// never started) and a long-view camera zone with its exit further down the line.
struct LongViewScene {
  explicit LongViewScene(bool driver_anchor_on_car = true)
      : driver_anchor_on_car_(driver_anchor_on_car) {
    // An earlier test may have left another angle behind. Load does not reset it, because one test
    // checks that it carries over into the next level.
    SmoothFollowCs::angle = 20.0f;
    // The builder captures this object and runs again on each load, so the helper must stay at one
    // address.
    fx.engine.RegisterScene(kLevel, [this](sw::Scene& scene) { Build(scene); });
    Load();
  }

  // (Re)loads the level and runs its first frame; the opening tour is skipped.
  void Load() {
    // Build assigns all the object pointers anew, so a pointer that a test copied before a reload
    // must not be used after it.
    fx.engine.LoadSceneNow(kLevel);
    fx.backend.RunFrames(1);
    // Must come after the first frame, in which the gameplay camera's start puts the game into its
    // initial delay.
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  }

  void Frames(int count) { fx.backend.RunFrames(count); }
  void RunFor(double seconds) { fx.backend.RunFor(seconds); }
  // Puts the train's engine into a volume (or away from it) and lets physics see it.
  void MoveTrainTo(Vec3 position) {
    // Moves the train root; the engine car with its collider is a child and goes along.
    train->SetPosition(position);
    Frames(2);
  }
  GamePlayManager& gm() { return *GamePlayManager::Instance; }

  sw::test::EngineFixture fx;
  sw::SceneObject* camera_object = nullptr;
  CameraSmoothFollowWithRotation* gameplay_camera = nullptr;
  SmoothFollowCs* follow = nullptr;
  sw::SceneObject* train = nullptr;
  sw::SceneObject* engine_car = nullptr;
  sw::SceneObject* driver_view = nullptr;

 private:
  void Build(sw::Scene& scene) {
    camera_object = &scene.CreateObject("Main Camera");
    camera_object->SetPosition({0.0f, 20.0f, -50.0f});
    gameplay_camera = &camera_object->AddComponent<CameraSmoothFollowWithRotation>();
    follow = &camera_object->AddComponent<SmoothFollowCs>();
    follow->distance = kSceneDistance;

    train = &scene.CreateObject("Train");
    train->SetPositionAndRotation(kTrainStart, sw::EulerDegrees(Vec3(0.0f, kTrainYaw_deg, 0.0f)));
    sw::SceneObject& car = scene.CreateObject("Engine", train);
    engine_car = &car;
    car.AddComponent<sw::Body>().SetKinematic(true);
    car.AddComponent<sw::Collider>(Vec3(3.0f, 3.0f, 10.0f));
    car.AddComponent<TrainCollisionHandler>().IsEngine = true;
    driver_view = &scene.CreateObject("DriverView", driver_anchor_on_car_ ? &car : nullptr);
    // The position is the same with or without a parent, so the two variants differ only in
    // whether a train car is found above the anchor.
    driver_view->SetPosition(train->TransformPoint({0.0f, 2.5f, 3.0f}));

    auto& enabler = scene.CreateObject("LevelManager").AddComponent<LevelEnabler>();
    enabler.Camera_manager = camera_object;
    enabler.SetEnabled(false);
    scene.CreateObject("GamePlayManager").AddComponent<GamePlayManager>().SetEnabled(false);

    AddVolume(scene, "LongViewZone", kZoneEntry, eTRIGGER_STATE::StaticCameraEntry)
        .AddComponent<TrainStaticCamera>();
    AddVolume(scene, "LongViewZoneEnd", kZoneExit, eTRIGGER_STATE::StaticCameraExit);
  }

  static sw::SceneObject& AddVolume(sw::Scene& scene, const char* name, Vec3 position,
                                    eTRIGGER_STATE kind) {
    sw::SceneObject& volume = scene.CreateObject(name);
    volume.SetPosition(position);
    auto& trigger = volume.AddComponent<TriggerPropertiesForTrain>();
    trigger.mTriggerState = kind;
    trigger.cammode = e_CAMERA_MODE::smoothfollow3;
    volume.AddComponent<sw::Collider>(Vec3(10.0f, 10.0f, 2.0f), Vec3(0.0f), true);
    return volume;
  }

  bool driver_anchor_on_car_;
};

TEST(SmoothFollowCs, EachPresetSetsItsValuesAtOnceAndGlidesDistanceAndAngle) {
  // The expected end values. Presets 2, 3, 5 and 6 aim at one and a half times the far distance,
  // for example 1.5 * 25 = 37.5. Preset 4 returns to the distance the scene started with. Preset 6
  // keeps the far distance and height it finds, and 7 changes nothing, so its rate is 0.
  struct Case {
    int32_t preset;
    float far_distance, height, distance, angle, rate;
  };
  // Every case starts at distance 30, angle 0, far distance 60, height 2.
  const Case cases[] = {{1, 10, 100, 10, 10, 1},      {2, 50, 10, 75, 10, 1},
                        {3, 100, 150, 150, 40, 0.5f}, {4, 80, 5, kSceneDistance, 20, 1},
                        {5, 25, 30, 37.5f, 10, 1},    {6, 60, 2, 90, 10, 1},
                        {7, 60, 2, 30, 0, 0}};
  constexpr int kFrames = 30;
  LongViewScene s;
  for (const Case& c : cases) {
    SCOPED_TRACE("preset " + std::to_string(c.preset));
    s.follow->distance = 30.0f;
    s.follow->Fardistance = 60.0f;
    s.follow->height = 2.0f;
    SmoothFollowCs::angle = 0.0f;
    s.follow->Islongview = c.preset;
    s.Frames(1);
    EXPECT_FLOAT_EQ(s.follow->height, c.height);
    EXPECT_FLOAT_EQ(s.follow->Fardistance, c.far_distance);
    // The frame above already glided once, so 29 more make the 30 that Glided is asked for.
    s.Frames(kFrames - 1);
    EXPECT_NEAR(s.follow->distance, Glided(30.0f, c.distance, c.rate, kFrames), 1e-3f);
    EXPECT_NEAR(SmoothFollowCs::angle, Glided(0.0f, c.angle, c.rate, kFrames), 1e-3f);
  }
}

TEST(SmoothFollowCs, PresetSixAfterPresetTwoGlidesToOneAndAHalfTimesItsFarDistance) {
  LongViewScene s;
  s.follow->Islongview = 2;
  // One frame is enough for preset 2 to store its far distance of 50 and height of 10. Preset 6
  // then builds on them and aims at 1.5 * 50 = 75.
  s.Frames(1);
  s.follow->Islongview = 6;
  s.RunFor(15.0);
  EXPECT_NEAR(s.follow->distance, 75.0f, 1e-2f);
  EXPECT_FLOAT_EQ(s.follow->Fardistance, 50.0f);
  EXPECT_FLOAT_EQ(s.follow->height, 10.0f);
  EXPECT_NEAR(SmoothFollowCs::angle, 10.0f, 1e-3f);
}

TEST(SmoothFollowCs, TakesTheEngineCarAfterTwoSecondsThenSwingsBehindItTurnedByTheAngle) {
  LongViewScene s;
  EXPECT_EQ(SmoothFollowCs::mee.Get(), s.follow);
  EXPECT_FLOAT_EQ(s.follow->Normaldistance, kSceneDistance);
  s.follow->Islongview = 2;
  const Vec3 camera_start = s.camera_object->Position();
  // Just short of the 2 s after which the car is looked up. The camera must not move yet, although
  // the distance is already gliding.
  s.RunFor(1.9);
  EXPECT_FALSE(s.follow->player);
  EXPECT_EQ(s.camera_object->Position(), camera_start);
  EXPECT_GT(s.follow->distance, kSceneDistance);  // the presets run without a player
  s.RunFor(0.2);
  ASSERT_EQ(s.follow->player.Get(), s.engine_car);
  EXPECT_NE(s.camera_object->Position(), camera_start);

  // The camera is placed with the distance of the frame before.
  const float distance_before = s.follow->distance;
  // The camera is placed first and the distance glides afterwards, so the new position matches the
  // value read before this frame.
  s.Frames(1);
  EXPECT_NEAR(HorizontalDistance(s.camera_object->Position(), kTrainStart), distance_before, 1e-3f);
  EXPECT_GT(s.follow->distance, distance_before);

  s.RunFor(15.0);
  // The train's yaw of 30 plus the preset's angle of 10 gives 40 degrees. At 75 behind the train,
  // that puts the camera near x -48.2, z -57.5.
  const float yaw = glm::radians(kTrainYaw_deg + 10.0f);
  const Vec3 behind = kTrainStart - 75.0f * Vec3(std::sin(yaw), 0.0f, std::cos(yaw));
  const Vec3 camera = s.camera_object->Position();
  EXPECT_NEAR(camera.x, behind.x, 0.05f);
  EXPECT_NEAR(camera.z, behind.z, 0.05f);
  EXPECT_NEAR(camera.y, kTrainStart.y + 10.0f, 0.05f);
  EXPECT_GT(glm::dot(s.camera_object->Forward(), glm::normalize(kTrainStart - camera)), 0.9999f);
}

TEST(SmoothFollowCs, WithoutATrainAboveTheDriverAnchorTheCameraStaysPut) {
  sw::LogSink log;
  LongViewScene s(/*driver_anchor_on_car=*/false);
  s.follow->Islongview = 3;
  const Vec3 camera_start = s.camera_object->Position();
  // Runs past the lookup at 2 s. The height still reaches the preset's 150, because presets do not
  // need a car.
  s.RunFor(3.0);
  EXPECT_FALSE(s.follow->player);
  EXPECT_TRUE(log.Contains("SmoothFollowCs: no train car under the driver anchor"));
  EXPECT_EQ(s.camera_object->Position(), camera_start);
  EXPECT_FLOAT_EQ(s.follow->height, 150.0f);
}

TEST(SmoothFollowCs, TheAngleReachedInOneLevelIsWhereTheNextLevelsLongViewsStart) {
  LongViewScene s;
  s.follow->Islongview = 3;
  s.RunFor(3.0);
  const float reached = SmoothFollowCs::angle;
  // Preset 3 glides from 20 towards 40 at half rate, so 3 s bring the angle to about 35.6.
  EXPECT_GT(reached, 30.0f);

  s.Load();
  ASSERT_EQ(SmoothFollowCs::mee.Get(), s.follow);
  EXPECT_EQ(s.follow->Islongview, 0);
  EXPECT_FLOAT_EQ(s.follow->Normaldistance, kSceneDistance);
  // With no preset chosen the angle must stay as it was. The next preset then glides from there
  // and not from 20.
  s.Frames(10);
  EXPECT_FLOAT_EQ(SmoothFollowCs::angle, reached);
  s.follow->Islongview = 1;
  s.Frames(1);
  EXPECT_NEAR(SmoothFollowCs::angle, Glided(reached, 10.0f, 1.0f, 1), 1e-4f);
}

TEST(SmoothFollowCs, EndingALongViewGlidesBackForOneSecondThenHolds) {
  LongViewScene s;
  s.RunFor(2.1);
  s.gm().OnStaticCameraEntry(nullptr, e_CAMERA_MODE::smoothfollow3);
  s.RunFor(3.0);
  const float distance_at_exit = s.follow->distance;
  const float angle_at_exit = SmoothFollowCs::angle;
  ASSERT_GT(distance_at_exit, 50.0f);

  s.gm().OnStaticCameraExit();
  // The exit selects preset 4, which sets its height and far distance within this frame.
  s.Frames(1);
  EXPECT_EQ(s.follow->Islongview, 4);
  EXPECT_FLOAT_EQ(s.follow->height, 5.0f);
  EXPECT_FLOAT_EQ(s.follow->Fardistance, 80.0f);
  s.RunFor(1.1);
  EXPECT_EQ(s.follow->Islongview, 0);
  // About a second of frames at rate 1, whichever frame the second exit step lands in.
  auto expect_about_a_second_of_glide = [](float value, float from, float to) {
    // The exact frame count depends on where the one-second step falls, so the value must lie
    // between the results for 58 and 62 frames. Taking min and max makes the check work for glides
    // in either direction.
    const float fewer = Glided(from, to, 1.0f, 58);
    const float more = Glided(from, to, 1.0f, 62);
    EXPECT_GE(value, std::min(fewer, more));
    EXPECT_LE(value, std::max(fewer, more));
  };
  expect_about_a_second_of_glide(s.follow->distance, distance_at_exit, kSceneDistance);
  expect_about_a_second_of_glide(SmoothFollowCs::angle, angle_at_exit, 20.0f);

  // One second covers only about 63% of the way back, so both values stop short of the preset's
  // goals and must stay there.
  const float distance_held = s.follow->distance;
  const float angle_held = SmoothFollowCs::angle;
  s.RunFor(1.0);
  EXPECT_FLOAT_EQ(s.follow->distance, distance_held);
  EXPECT_FLOAT_EQ(SmoothFollowCs::angle, angle_held);
}

TEST(SmoothFollowCs, ALongViewZoneTakesTheCameraOverAndHandsItBackToTheChosenView) {
  LongViewScene s;
  s.RunFor(2.1);
  s.gm().OnButtonClick("CameraButton");
  ASSERT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::DriverView);

  s.MoveTrainTo(kZoneEntry);
  EXPECT_FALSE(s.gameplay_camera->Enabled());
  EXPECT_EQ(s.follow->Islongview, 3);
  // A press inside the zone must not change the chosen view: after the exit the mode is still the
  // driver view.
  s.gm().OnButtonClick("CameraButton");
  EXPECT_EQ(s.gm().iCameraCurrentView, 1);
  s.RunFor(5.0);
  EXPECT_GT(s.camera_object->Position().y, kZoneEntry.y + 100.0f);

  s.MoveTrainTo(kZoneExit);
  EXPECT_TRUE(s.gameplay_camera->Enabled());
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::DriverView);
  EXPECT_EQ(s.follow->Islongview, 4);
  // The way-back preset runs on for a second after the gameplay camera is enabled again, so the
  // pose is checked only once it has ended.
  s.RunFor(1.1);
  EXPECT_EQ(s.follow->Islongview, 0);
  // Back in the cab: the gameplay camera alone places the camera again.
  s.Frames(1);
  EXPECT_LT(glm::distance(s.camera_object->Position(), s.driver_view->Position()), 1.5f);
}

}  // namespace
}  // namespace game
