// A spinner's angle over real steps, near a camera and far from every one.

#include "game/effects/rotate_object.h"

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/render/camera.h"
#include "tests/platform/core/fixture.h"

namespace game {
namespace {

using sw::Vec3;

constexpr float kStep_s = sw::Clock::kPhysicsStep_s;

struct Spinner {
  sw::SceneObject* object;
  RotateObject* spin;
};

struct RotateObjectTest : ::testing::Test, sw::test::EngineFixture {
  RotateObjectTest() {
    backend.SetFrameLength(kStep_s);
    camera.AddComponent<sw::Camera>().SetFarClip(200.0f);
  }
  Spinner Make(const char* name, Vec3 at, float degrees_per_s) {
    sw::SceneObject& object = EngineFixture::Make(name);
    object.SetPosition(at);
    RotateObject& spin = object.AddComponent<RotateObject>();
    spin.rot_speed_y = degrees_per_s;
    return {&object, &spin};
  }
  // Degrees spun at `degrees_per_s` in every step so far.
  float Spun(float degrees_per_s) const {
    return degrees_per_s * kStep_s * static_cast<float>(engine.Time().PhysicsSteps());
  }
  // How far the object's yaw about world up is from `degrees`, -180..180.
  static float YawOff(const sw::SceneObject& object, float degrees) {
    const Vec3 ahead = object.LocalRotation() * sw::kForward;
    const float off = glm::degrees(std::atan2(ahead.x, ahead.z)) - degrees;
    return std::remainder(off, 360.0f);
  }

  sw::SceneObject& camera = EngineFixture::Make("Camera");
};

TEST_F(RotateObjectTest, ShowsTheAngleOfTheTimeSpunWhenACameraComesNear) {
  const Spinner near = Make("Near", {0, 0, 50}, 90.0f);
  const Spinner far = Make("Far", {0, 0, 5000}, 90.0f);
  const Spinner approached = Make("Approached", {0, 0, 600}, 90.0f);
  backend.RunFrames(50);  // one second
  EXPECT_NEAR(YawOff(*near.object, 90.0f), 0.0f, 0.01f);

  // The camera cuts beside the far one: it shows two seconds of spin a step later.
  camera.SetPosition({0, 0, 4990});
  backend.RunFrames(50);
  EXPECT_NEAR(YawOff(*far.object, 180.0f), 0.0f, 0.01f);

  // Flying at a camera's top speed, the camera never sees one standing: it wakes in time.
  camera.SetPosition({0, 0, 0});
  backend.RunFrames(1);
  const float per_step_m = 0.99f * RotateObject::kMaxCameraSpeed_mps * kStep_s;
  for (int step = 1; camera.Position().z + per_step_m < 600.0f; ++step) {
    camera.SetPosition({0, 0, camera.Position().z + per_step_m});
    backend.RunFrames(1);
    if (glm::distance(camera.Position(), approached.object->Position()) < 200.0f) {
      ASSERT_NEAR(YawOff(*approached.object, Spun(90.0f)), 0.0f, 0.01f) << step;
    }
  }

  // A new speed goes on from the angle it has reached.
  camera.SetPosition({0, 0, 50});
  backend.RunFrames(1);
  const float reached = Spun(90.0f);
  EXPECT_NEAR(YawOff(*near.object, reached), 0.0f, 0.01f);
  near.spin->rot_speed_y = -45.0f;
  backend.RunFrames(50);
  EXPECT_NEAR(YawOff(*near.object, reached - 45.0f), 0.0f, 0.01f);
}

}  // namespace
}  // namespace game
