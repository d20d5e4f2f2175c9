/*
 * Runs a camera with smoothfollowNew on headless frames and checks how it travels to a point given
 * by height and distance in the target's own axes, and how it turns there. FollowScene builds the
 * two objects; Wanted() gives the goal and LooksAtTargetWithItsUp() judges the pose, both from the
 * live transforms. Options are set before the first frame, which is checked by itself before five
 * more seconds let the motion settle.
 */
#include "game/camera/smooth_follow_new.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/platform/core/fixture.h"

namespace game {
namespace {

using sw::Vec3;

constexpr float kFrame_s = 1.0f / 60.0f;  // the headless backend's frame

// A banked target (yaw 90, roll 20) and a camera at the origin following it.
struct FollowScene {
  explicit FollowScene(bool with_target = true) {
    target = &fx.Make("Target");
    target->SetPositionAndRotation({10.0f, 2.0f, 5.0f}, sw::EulerDegrees(Vec3(0.0f, 90.0f, 20.0f)));
    camera = &fx.Make("Follower");
    follow = &camera->AddComponent<smoothfollowNew>();
    if (with_target) follow->target = target;
  }
  Vec3 Wanted() const {
    return target->TransformPoint(
        Vec3(0.0f, follow->height, follow->followBehind ? -follow->distance : follow->distance));
  }
  // 0.9999 is the cosine of about 0.8 degrees. The second condition relies on the target's roll: a
  // camera keeping the world's up could still face the target, but its right axis would not be
  // square to the tilted up.
  bool LooksAtTargetWithItsUp() const {
    const Vec3 to_target = glm::normalize(target->Position() - camera->Position());
    return glm::dot(camera->Forward(), to_target) > 0.9999f &&
           std::abs(glm::dot(camera->Right(), target->Up())) < 1e-4f;
  }

  sw::test::EngineFixture fx;
  sw::SceneObject* target = nullptr;
  sw::SceneObject* camera = nullptr;
  smoothfollowNew* follow = nullptr;
};

TEST(SmoothfollowNew, GlidesBehindOrInFrontAndLooksAtTheTarget) {
  struct Case {
    bool follow_behind, smooth_rotation;
    float side;  // where the camera ends along the target's forward axis
  };
  const Case cases[] = {
      {true, true, -3.0f}, {true, false, -3.0f}, {false, true, 3.0f}, {false, false, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.follow_behind ? "behind" : "in front") +
                 (c.smooth_rotation ? ", smooth" : ", at once"));
    FollowScene s;
    s.follow->followBehind = c.follow_behind;
    s.follow->smoothRotation = c.smooth_rotation;
    s.fx.backend.RunFrames(1);
    // One frame covers 5/60, a twelfth, of the way from the origin. Each later frame leaves 11/12
    // of the gap, so 300 of them leave next to nothing.
    const Vec3 first = glm::mix(Vec3(0.0f), s.Wanted(), 5.0f * kFrame_s);
    EXPECT_LT(glm::distance(s.camera->Position(), first), 1e-4f);
    EXPECT_EQ(s.LooksAtTargetWithItsUp(), !c.smooth_rotation);

    s.fx.backend.RunFor(5.0);
    EXPECT_LT(glm::distance(s.camera->Position(), s.Wanted()), 1e-3f);
    EXPECT_TRUE(s.LooksAtTargetWithItsUp());
    const Vec3 offset = s.camera->Position() - s.target->Position();
    // The height offset runs along the target's up, square to its forward, so this product shows
    // the distance alone.
    EXPECT_NEAR(glm::dot(offset, s.target->Forward()), c.side, 1e-3f);
    // Behind, it looks the way the target faces; in front, it looks back at it.
    EXPECT_EQ(glm::dot(s.camera->Forward(), s.target->Forward()) > 0.0f, c.follow_behind);
  }
}

TEST(SmoothfollowNew, WithoutATargetStaysWhereItIs) {
  sw::LogSink log;
  FollowScene s(/*with_target=*/false);
  s.fx.backend.RunFor(1.0);
  EXPECT_EQ(s.camera->Position(), Vec3(0.0f));
  EXPECT_TRUE(log.Contains("smoothfollowNew: no target"));
}

}  // namespace
}  // namespace game
