/*
 * Drives the gameplay camera through its opening tour, free-hand drags, the driver glance, the
 * crash orbit and the fixed views, and compares its pose with named anchor objects. A scene helper
 * builds the anchors, then tests advance whole frames, feed touches or switch modes and read the
 * result from the camera object and component. The mode and game state are globals that the
 * camera's start overwrites, so a test that wants driving must first get past the start, then set
 * both, then ask the camera to choose its target again.
 */
#include "game/camera/camera_smooth_follow_with_rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "tests/platform/core/fixture.h"

namespace game {
namespace {

using sw::TouchPhase;
using sw::Vec2;
using sw::Vec3;

constexpr Vec2 kScreen{1000.0f, 800.0f};  // touch area x (100, 888.9), y (100, 720)
constexpr Vec2 kMiddle{500.0f, 400.0f};

// Euler yaw wraps around, so two yaws are compared through AngleDelta and not by plain
// subtraction.
float Yaw(const sw::SceneObject& object) {
  return sw::ToEulerDegrees(object.Rotation()).y;
}

// Signed difference a − b in (−180, 180].
float AngleDelta(float a, float b) {
  // fmod keeps the sign of its first argument and stays inside (-360, 360), so one correction is
  // enough: 350 - 10 gives 340, which becomes -20. Exactly -180 becomes 180.
  float d = std::fmod(a - b, 360.0f);
  if (d <= -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float HorizontalDistance(Vec3 a, Vec3 b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// A gameplay scene with the camera and every anchor it looks up, minus the names in `missing`.
// Frames are one physics step long so each fed touch phase is seen by exactly one step.
struct CameraScene {
  // Objects named in `missing` are not created. "Train" must not be among them, because two anchor
  // positions below are computed from it.
  explicit CameraScene(const std::set<std::string>& missing = {}) {
    fx.backend.SetFrameLength(sw::Clock::kPhysicsStep_s);
    fx.engine.GetInput().SetScreenSize(kScreen);
    // Deliberately not the values the start sets, so the start test can see both being
    // overwritten.
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    GlobalVariables::mCameraMode = e_CAMERA_MODE::DriverView;

    // Positions and yaws are given in world space even for objects with a parent; the parent
    // matters once the train moves and carries its anchors along.
    auto make = [&](const std::string& name, Vec3 position, float yaw_deg,
                    sw::SceneObject* parent = nullptr) -> sw::SceneObject* {
      if (missing.contains(name)) return nullptr;
      sw::SceneObject& object = fx.Make(name, parent);
      object.SetPositionAndRotation(position, sw::EulerDegrees(Vec3(0.0f, yaw_deg, 0.0f)));
      return &object;
    };
    camera_object = &fx.Make("Main Camera");
    render_camera = &camera_object->AddComponent<sw::Camera>();
    camera = &camera_object->AddComponent<CameraSmoothFollowWithRotation>();

    make("Pos1", {10, 20, 30}, 0);
    make("Pos2", {-40, 15, 5}, 90);
    make("Pos3", {0, 8, -60}, 200);
    train = make("Train", {0, 0, 50}, 30);
    sw::SceneObject* engine_car = make("Engine", {0, 0, 50}, 30, train);
    make("DriverView", train->TransformPoint({0, 3, 2}), 30, engine_car);
    make("FreeHandDriverView", train->TransformPoint({0, 1, 0}), 30, train);
    make("TrainFullView", {20, 6, 50}, 270, train);
    make("BridgeView_1", {100, 30, 0}, 45);
    make("BridgeView_2", {-100, 30, 0}, 135);
    make("BridgeView_3", {0, 30, 200}, 180);
    make("StationViewLeft", {-15, 4, 50}, 90);
    make("StationViewRight", {15, 4, 50}, 270);
    make("LevelFailedCameraView", {0, 1, 80}, 0);
  }

  // Past the start and the anchor lookup 0.1 s later, then driving in `mode`.
  void StartDriving(e_CAMERA_MODE mode) {
    // Eight steps of 0.02 s make 0.16 s, enough for the lookup at 0.1 s. The start has put the
    // game into its initial delay by then, so the state is set back to gameplay here. The mode
    // must be stored before the last call, which picks the target from it.
    Frames(8);
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    GlobalVariables::mCameraMode = mode;
    camera->SetTargetForCameraToFollow();
  }

  void Frames(int count) { fx.backend.RunFrames(count); }
  // Each call also advances the scene by one step, so a drag of ten moves takes ten steps of
  // camera motion as well.
  void Touch(TouchPhase phase, Vec2 position, int id = 0) {
    fx.engine.GetInput().FeedTouch(id, phase, position);
    Frames(1);
  }
  // The object must exist: a name listed in `missing` would give a null dereference here.
  sw::SceneObject& Anchor(const char* name) { return *fx.engine.Find(name); }
  void ExpectAtPoseOf(const sw::SceneObject& anchor, const std::string& where) {
    SCOPED_TRACE(where + " at " + anchor.Name());
    EXPECT_LT(glm::distance(camera_object->Position(), anchor.Position()), 1e-4f);
    // A quaternion and its negative are the same rotation, hence the absolute value. The bound
    // allows a difference of about half a degree.
    EXPECT_GT(std::abs(glm::dot(camera_object->Rotation(), anchor.Rotation())), 0.99999f);
  }

  sw::test::EngineFixture fx;
  sw::SceneObject* camera_object = nullptr;
  sw::Camera* render_camera = nullptr;
  CameraSmoothFollowWithRotation* camera = nullptr;
  sw::SceneObject* train = nullptr;
};

TEST(CameraSmoothFollowWithRotation, StartEntersTheInitialDelayAndSetsLayersAndTouchArea) {
  CameraScene scene;
  scene.Frames(1);
  EXPECT_EQ(CameraSmoothFollowWithRotation::Instance.Get(), scene.camera);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::InitialView);
  ASSERT_EQ(scene.camera->_arrInitialViewList.size(), 3u);
  EXPECT_EQ(scene.camera->_arrInitialViewList[2].Get(), &scene.Anchor("Pos3"));
  // Only layers 8 to 11 get a cull distance of their own; 0 leaves a layer at the camera's far
  // plane.
  for (int layer = 0; layer < sw::Camera::kLayerCount; ++layer) {
    const float expected = layer >= 8 && layer <= 11 ? 200.0f : 0.0f;
    EXPECT_EQ(scene.render_camera->LayerCullDistances()[layer], expected) << "layer " << layer;
  }
  EXPECT_FLOAT_EQ(scene.camera->XTouchSwipeLowerLimit, 100.0f);
  EXPECT_FLOAT_EQ(scene.camera->XTouchSwipeHighrLimit, 1000.0f - 1000.0f / 9.0f);
  EXPECT_FLOAT_EQ(scene.camera->YTouchSwipeLowerLimit, 100.0f);
  EXPECT_FLOAT_EQ(scene.camera->YTouchSwipeHigherLimit, 720.0f);

  EXPECT_FALSE(scene.camera->_tDriverView);  // looked up only after 0.1 s
  scene.Frames(6);
  EXPECT_EQ(scene.camera->_tDriverView.Get(), &scene.Anchor("DriverView"));
  // The driver anchor hangs on the engine car, which hangs on the train, so two parents up is the
  // train root.
  EXPECT_EQ(scene.camera->_tDriverView->Parent()->Parent(), scene.train);
}

TEST(CameraSmoothFollowWithRotation, TourShowsEachViewpointThenHandsOverInFreeHandView) {
  CameraScene scene;
  sw::LogSink log;
  // The scene has neither a train controller nor a gameplay controller, so the tour's calls to
  // them end in log messages. These messages mark the step in which the tour reached each call.
  const auto doors_closed = [&] { return log.Contains("no train to close the doors of"); };
  const auto play_started = [&] {
    return log.Contains("no gameplay controller to start the play");
  };

  scene.Frames(1);
  scene.ExpectAtPoseOf(scene.Anchor("Pos1"), "step 1");
  // At 0.02 s a step, the 1.0 s of Pos1 fills steps 1 to 50. The pose follows one step after its
  // viewpoint begins: Pos2 shows in step 51, and Pos3, which begins in step 100, shows in step
  // 101.
  scene.Frames(49);
  scene.ExpectAtPoseOf(scene.Anchor("Pos1"), "step 50");
  scene.Frames(1);
  scene.ExpectAtPoseOf(scene.Anchor("Pos2"), "step 51");
  scene.Frames(48);
  EXPECT_FALSE(doors_closed());
  scene.Frames(1);  // 2.0 s: Pos3 begins
  EXPECT_TRUE(doors_closed());
  EXPECT_FLOAT_EQ(scene.camera->mf_TargetTimerForCameraChange, 1.5f);
  scene.Frames(1);
  scene.ExpectAtPoseOf(scene.Anchor("Pos3"), "step 101");
  // Brings the count to 174 steps. Pos3 began at 2.0 s and lasts 1.5 s, so the tour must still be
  // running here and end in step 175.
  scene.Frames(73);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::InitialView);
  EXPECT_FALSE(play_started());
  scene.Frames(1);  // 3.5 s
  EXPECT_TRUE(play_started());
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::FreeHandView);
  EXPECT_EQ(scene.camera->rotationOffSet, Vec3(0.0f, 10.0f, 0.0f));
  EXPECT_EQ(scene.camera->target.Get(), &scene.Anchor("FreeHandDriverView"));
  EXPECT_FLOAT_EQ(scene.camera->distance, 10.0f);
  EXPECT_FLOAT_EQ(scene.camera->height, 3.5f);

  // With no controller to leave the initial delay, the finished tour neither repeats its end
  // nor moves the camera.
  log.Clear();
  const Vec3 resting = scene.camera_object->Position();
  // 200 steps are 4 s, longer than the whole tour, so a restarted tour would move the camera
  // within this time.
  scene.Frames(200);
  EXPECT_FALSE(play_started());
  EXPECT_EQ(scene.camera_object->Position(), resting);
}

TEST(CameraSmoothFollowWithRotation, MissingAnchorsAreSkippedAndLeaveTheirModesWithoutTarget) {
  CameraScene scene(
      {"Pos2", "DriverView", "BridgeView_1", "FreeHandDriverView", "LevelFailedCameraView"});
  sw::LogSink log;
  // 51 steps also cover the anchor lookup at 0.1 s, so its messages about missing names are in the
  // log by now.
  scene.Frames(51);  // Pos2 is missing: the camera stays on Pos1
  scene.ExpectAtPoseOf(scene.Anchor("Pos1"), "during the missing Pos2");
  for (const char* name : {"DriverView", "FreeHandDriverView"})
    EXPECT_TRUE(log.Contains(std::string("\"") + name + "\"")) << name;
  // A level places bridge anchors only for the views its zones use.
  EXPECT_FALSE(log.Contains("\"BridgeView_1\""));
  EXPECT_EQ(scene.camera->_tBridgeView2.Get(), &scene.Anchor("BridgeView_2"));
  EXPECT_EQ(scene.camera->_tBridgeView3.Get(), &scene.Anchor("BridgeView_3"));
  EXPECT_EQ(scene.camera->_tTrainFullView.Get(), &scene.Anchor("TrainFullView"));

  // Leaves the tour early; otherwise it would go on to Pos3 and move the camera during the checks
  // below.
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  const Vec3 resting = scene.camera_object->Position();
  // Expects the mode just chosen to have no target and the camera to hold its place for ten steps.
  // Every check compares with the same resting position, so a small drift in an earlier mode would
  // show as well.
  const auto stays = [&](const std::string& what) {
    EXPECT_FALSE(scene.camera->target) << what;
    scene.Frames(10);
    EXPECT_EQ(scene.camera_object->Position(), resting) << what;
  };
  GlobalVariables::mCameraMode = e_CAMERA_MODE::DriverView;
  scene.camera->SetTargetForCameraToFollow();
  stays("driver view");
  GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
  scene.camera->SetTargetForCameraToFollow();
  stays("free-hand view");
  GlobalVariables::mCameraMode = e_CAMERA_MODE::CrashView;
  scene.camera->SetTargetForCameraToFollow();  // falls back to the missing free-hand anchor
  stays("crash view");
  // Unlike the calls above, this one stores the mode itself. A missing bridge anchor is reported
  // only now, when a view needs it, and not during the lookup.
  scene.camera->SetCameraToStatic(nullptr, e_CAMERA_MODE::BridgeView_1);
  EXPECT_TRUE(log.Contains("\"BridgeView_1\" for its bridge view"));
  stays("bridge view 1");
}

TEST(CameraSmoothFollowWithRotation, FreeHandDragTurnsOnlyWhenStartedInsideTheArea) {
  struct Case {
    const char* what;
    Vec2 start;
    float end_x;  // the finger moves right in 20 px steps up to here
    bool turns;
  };
  // The touch area is tested where the finger goes down, not where it moves. The second drag runs
  // from x 60 to 260, well into the area, and still turns nothing. The third passes the limit of
  // 888.9 on its way to 980 and keeps turning.
  const Case cases[] = {
      {"started in the bottom eighth", {500.0f, 90.0f}, 700.0f, false},
      {"started in the left margin", {60.0f, 400.0f}, 260.0f, false},
      {"started inside, moving into the right margin", {800.0f, 400.0f}, 990.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CameraScene scene;
    scene.StartDriving(e_CAMERA_MODE::FreeHandView);
    scene.Touch(TouchPhase::kBegan, c.start);
    float previous = scene.camera->rotationOffSet.y;
    for (float x = c.start.x + 20.0f; x <= c.end_x; x += 20.0f) {
      scene.Touch(TouchPhase::kMoved, {x, c.start.y});
      const float now = scene.camera->rotationOffSet.y;
      if (c.turns) {
        EXPECT_LT(now, previous) << "at x " << x;  // dragging right lowers the yaw offset
      } else {
        // 10 is the yaw offset that the free-hand view starts with.
        EXPECT_EQ(now, 10.0f) << "at x " << x;
      }
      previous = now;
    }
    scene.Touch(TouchPhase::kEnded, {c.end_x, c.start.y});
  }
}

TEST(CameraSmoothFollowWithRotation, FreeHandDragGlidesToAStopAndSwingsTheCamera) {
  CameraScene scene;
  scene.StartDriving(e_CAMERA_MODE::FreeHandView);
  scene.Touch(TouchPhase::kBegan, kMiddle);
  scene.Touch(TouchPhase::kMoved, kMiddle + Vec2(10.0f, 0.0f));
  scene.Touch(TouchPhase::kEnded, kMiddle + Vec2(10.0f, 0.0f));
  // Long enough for the glide to die out. The steps add 0.9 + 0.81 + ..., which sums to 0.9 / (1 -
  // 0.9) = 9, and the starting offset of 10 falls to 1.
  scene.Frames(300);
  // 10 px × 0.1 per px, kept at 0.9 per step: 9 degrees in all.
  EXPECT_NEAR(scene.camera->rotationOffSet.y, 1.0f, 1e-3f);

  const sw::SceneObject& centre = scene.Anchor("FreeHandDriverView");
  // The camera's yaw is the anchor's yaw minus the offset, so a falling offset turns the view to
  // the right.
  EXPECT_NEAR(AngleDelta(Yaw(*scene.camera_object), Yaw(centre) - 1.0f), 0.0f, 0.05f);
  EXPECT_NEAR(scene.camera_object->Position().y, centre.Position().y + 3.5f, 1e-3f);
  // The distance setting is 10, but the camera rests at 0.99 of it. The same factor gives 4.95 for
  // the crash circle's radius of 5.
  EXPECT_NEAR(HorizontalDistance(scene.camera_object->Position(), centre.Position()), 9.9f, 1e-3f);
  EXPECT_GT(glm::dot(scene.camera_object->Forward(),
                     glm::normalize(centre.Position() - scene.camera_object->Position())),
            0.9999f);
}

TEST(CameraSmoothFollowWithRotation, FreeHandHeightStaysWithinItsRange) {
  for (float dy : {12.0f, -12.0f}) {
    SCOPED_TRACE(dy > 0 ? "dragging up" : "dragging down");
    CameraScene scene;
    scene.StartDriving(e_CAMERA_MODE::FreeHandView);
    // Centres the path on the middle of the screen: 30 moves of 12 px run between y 220 and 580,
    // so the finger never leaves the touch area.
    Vec2 p = kMiddle - Vec2(0.0f, dy * 15.0f);
    scene.Touch(TouchPhase::kBegan, p);
    float extreme = scene.camera->height;
    for (int i = 0; i < 30; ++i) {
      p.y += dy;
      scene.Touch(TouchPhase::kMoved, p);
      const float h = scene.camera->height;
      ASSERT_GE(h, 3.5f);
      ASSERT_LE(h, 10.0f);
      // The view starts at the lower limit of 3.5. Dragging down must climb until it reaches 10,
      // while dragging up must not sink below the start.
      extreme = dy > 0 ? std::min(extreme, h) : std::max(extreme, h);
    }
    EXPECT_FLOAT_EQ(extreme, dy > 0 ? 3.5f : 10.0f);
  }
}

TEST(CameraSmoothFollowWithRotation, DriverGlanceFollowsTheDragUpToTheLimitAndSpringsBack) {
  CameraScene scene;
  scene.StartDriving(e_CAMERA_MODE::DriverView);
  const sw::SceneObject& cab = scene.Anchor("DriverView");
  scene.Touch(TouchPhase::kBegan, kMiddle);
  EXPECT_EQ(scene.camera->rotationOffSet.y, 0.0f);

  struct Case {
    float dx;
    float offset;
  };
  // The offset is 0.1 degrees per pixel from the point where the finger went down, limited to 20
  // either way: 380 px would give 38 and is cut to 20. It is not summed over moves, so the cases
  // can jump from side to side. Each of these points lies inside the touch area.
  for (Case c : {Case{50, 5}, Case{-120, -12}, Case{200, 20}, Case{380, 20}, Case{-250, -20}}) {
    scene.Touch(TouchPhase::kMoved, kMiddle + Vec2(c.dx, 0.0f));
    EXPECT_FLOAT_EQ(scene.camera->rotationOffSet.y, c.offset) << "dx " << c.dx;
    // Damping 100: the view turns with the finger in the same step.
    EXPECT_NEAR(AngleDelta(Yaw(*scene.camera_object), Yaw(cab) - c.offset), 0.0f, 0.01f)
        << "dx " << c.dx;
  }
  // The offset is at -20 beforehand, so a move wrongly taken here would show: 450 px to the right
  // would turn it to +20.
  scene.Touch(TouchPhase::kMoved, {950.0f, 400.0f});  // beyond the right edge of the area: ignored
  EXPECT_FLOAT_EQ(scene.camera->rotationOffSet.y, -20.0f);

  // The release counts even outside the area. It clears the offset and the stored start point, and
  // the view is straight again within the same step.
  scene.Touch(TouchPhase::kEnded, {950.0f, 400.0f});
  EXPECT_EQ(scene.camera->rotationOffSet.y, 0.0f);
  EXPECT_FALSE(scene.camera->_bIsTouch);
  EXPECT_EQ(scene.camera->_startTouchPoint, Vec2(0.0f));
  EXPECT_NEAR(AngleDelta(Yaw(*scene.camera_object), Yaw(cab)), 0.0f, 0.01f);
}

TEST(CameraSmoothFollowWithRotation, DriverViewSitsOnTheCabWithoutGlide) {
  for (bool from_zone : {false, true}) {
    SCOPED_TRACE(from_zone ? "from a static zone" : "from the camera button");
    CameraScene scene;
    scene.StartDriving(e_CAMERA_MODE::FreeHandView);
    scene.Frames(20);
    if (from_zone) {
      scene.camera->SetCameraToStatic(nullptr, e_CAMERA_MODE::DriverView);
      EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::DriverView);
    } else {
      GlobalVariables::mCameraMode = e_CAMERA_MODE::DriverView;
      scene.camera->SetTargetForCameraToFollow();
    }
    const sw::SceneObject& cab = scene.Anchor("DriverView");
    // No frame has run since the switch, so the call itself must place the camera on the cab.
    scene.ExpectAtPoseOf(cab, "on the switch");

    // The train drives and turns; every step the camera is 0.99 m behind the cab, level with it.
    for (int i = 0; i < 5; ++i) {
      scene.train->SetPositionAndRotation(
          scene.train->Position() + Vec3(0.5f, 0.0f, 2.0f),
          sw::EulerDegrees(Vec3(0.0f, Yaw(*scene.train) + 7.0f, 0.0f)));
      scene.Frames(1);
      const Vec3 behind = cab.Position() - cab.Forward() * 0.99f;
      EXPECT_LT(glm::distance(scene.camera_object->Position(), behind), 1e-3f) << "step " << i;
      // The free-hand view began with an offset of 10 degrees. A yaw equal to the cab's shows that
      // the switch cleared it.
      EXPECT_NEAR(AngleDelta(Yaw(*scene.camera_object), Yaw(cab)), 0.0f, 0.01f) << "step " << i;
    }
  }
}

TEST(CameraSmoothFollowWithRotation, CrashViewCirclesItsAnchor) {
  for (bool has_crash_anchor : {true, false}) {
    SCOPED_TRACE(has_crash_anchor ? "crash anchor" : "free-hand fallback");
    CameraScene scene(has_crash_anchor ? std::set<std::string>{}
                                       : std::set<std::string>{"LevelFailedCameraView"});
    scene.StartDriving(e_CAMERA_MODE::CrashView);
    // Without its own anchor the crash view circles the free-hand one, with the same radius,
    // height and speed.
    const sw::SceneObject& centre =
        scene.Anchor(has_crash_anchor ? "LevelFailedCameraView" : "FreeHandDriverView");
    ASSERT_EQ(scene.camera->target.Get(), &centre);
    scene.Frames(600);  // settles into the circle

    for (int i = 0; i < 3; ++i) {
      const float offset_before = scene.camera->rotationOffSet.y;
      const float yaw_before = Yaw(*scene.camera_object);
      scene.Frames(1);
      EXPECT_FLOAT_EQ(scene.camera->rotationOffSet.y - offset_before, 0.25f);
      // The offset grows by 0.25 a step, and the yaw falls by as much because the offset is
      // subtracted.
      EXPECT_NEAR(AngleDelta(Yaw(*scene.camera_object), yaw_before), -0.25f, 1e-3f);
      const Vec3 c = scene.camera_object->Position();
      EXPECT_NEAR(HorizontalDistance(c, centre.Position()), 5.0f * 0.99f, 1e-3f);
      EXPECT_NEAR(c.y, centre.Position().y + 5.0f, 1e-3f);
    }
  }
}

TEST(CameraSmoothFollowWithRotation, CrashViewJoltsUntilTheFailurePopUpThenGlidesSteadily) {
  CameraScene scene;
  scene.StartDriving(e_CAMERA_MODE::FreeHandView);
  scene.Frames(600);  // settled behind the train
  GlobalVariables::mCameraMode = e_CAMERA_MODE::CrashView;
  scene.camera->SetTargetForCameraToFollow();
  // The glide to the crash anchor only rises or sinks; a jolt goes up and down.
  auto height_turns = [&](double seconds) {
    // Counts changes of direction in the camera's height: moves of +0.2, -0.1 and +0.3 make two
    // turns. The first move cannot count, because last_move starts at 0.
    int turns = 0;
    float last_y = scene.camera_object->Position().y, last_move = 0.0f;
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
      scene.Frames(1);
      const float move = scene.camera_object->Position().y - last_y;
      last_y = scene.camera_object->Position().y;
      // Rounding noise must not look like a turn. last_move is kept, so a pause between a rise and
      // a fall still counts as one turn.
      if (std::abs(move) < 1e-5f) continue;
      if (move * last_move < 0.0f) ++turns;
      last_move = move;
    }
    return turns;
  };
  EXPECT_GE(height_turns(0.5), 5) << "the crash jolts the view";
  // Keeps the last steps of the jolt out of the steady stretch that follows.
  scene.Frames(3);
  EXPECT_EQ(height_turns(1.0), 0) << "steady once the pop-up is up";
  EXPECT_EQ(scene.camera->target.Get(), &scene.Anchor("LevelFailedCameraView"));
}

TEST(CameraSmoothFollowWithRotation, FixedViewsCopyOrTurnTowardsTheirAnchor) {
  CameraScene scene;
  scene.StartDriving(e_CAMERA_MODE::TrainFullView);
  scene.Frames(1);
  scene.ExpectAtPoseOf(scene.Anchor("TrainFullView"), "full-train view");

  // Bridge: placed on the anchor, turning towards its rotation by 2% a step.
  scene.camera->SetCameraToStatic(nullptr, e_CAMERA_MODE::BridgeView_3);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::BridgeView_3);
  EXPECT_EQ(scene.camera->target.Get(), &scene.Anchor("BridgeView_3"));
  EXPECT_FLOAT_EQ(scene.camera->rotationDamping, 1.0f);
  EXPECT_FLOAT_EQ(scene.camera->heightDamping, 3.0f);
  const sw::Quat bridge = scene.Anchor("BridgeView_3").Rotation();
  // The angle of the rotation still missing between the camera and the anchor. One step must leave
  // 98% of it, while the position is taken over at once.
  const float angle_before = glm::angle(glm::inverse(scene.camera_object->Rotation()) * bridge);
  scene.Frames(1);
  EXPECT_LT(glm::distance(scene.camera_object->Position(), scene.Anchor("BridgeView_3").Position()),
            1e-4f);
  EXPECT_NEAR(glm::angle(glm::inverse(scene.camera_object->Rotation()) * bridge),
              angle_before * 0.98f, 1e-3f);

  // Modes without a step store the mode and leave the camera where it is.
  for (e_CAMERA_MODE mode : {e_CAMERA_MODE::smoothfollow3, e_CAMERA_MODE::FrontView}) {
    scene.camera->SetCameraToStatic(nullptr, mode);
    EXPECT_EQ(GlobalVariables::mCameraMode, mode);
    // The old bridge target stays in place, and the turn towards it was unfinished. A step that
    // still ran would therefore change the rotation, so exact equality is a strict check.
    EXPECT_EQ(scene.camera->target.Get(), &scene.Anchor("BridgeView_3"));
    const Vec3 resting = scene.camera_object->Position();
    const sw::Quat facing = scene.camera_object->Rotation();
    scene.Frames(5);
    EXPECT_EQ(scene.camera_object->Position(), resting);
    EXPECT_EQ(scene.camera_object->Rotation(), facing);
  }
}

TEST(CameraSmoothFollowWithRotation, StationViewUsesThePlatformSide) {
  CameraScene scene;
  // A controller that takes no part in the run: only its platform side is read.
  sw::SceneObject& controller_object = scene.fx.Make("Controller");
  // Made inactive before the component is added, so the controller does not start. Instance is
  // therefore set by hand, and it is cleared at the end because it is static and would outlive
  // this scene.
  controller_object.SetActive(false);
  auto& controller = controller_object.AddComponent<GamePlayManager>();
  GamePlayManager::Instance = &controller;
  scene.StartDriving(e_CAMERA_MODE::FreeHandView);

  for (bool left : {true, false}) {
    // The side is read when the target is chosen, so it must be set before the call below.
    controller.mb_IsStationLeftSide = left;
    GlobalVariables::mCameraMode = e_CAMERA_MODE::StationView;
    scene.camera->SetTargetForCameraToFollow();
    scene.Frames(1);
    scene.ExpectAtPoseOf(scene.Anchor(left ? "StationViewLeft" : "StationViewRight"),
                         "station view");
    EXPECT_FLOAT_EQ(scene.camera->distance, 10.0f);
    EXPECT_FLOAT_EQ(scene.camera->height, 5.0f);
  }
  GamePlayManager::Instance.Reset();
}

}  // namespace
}  // namespace game
