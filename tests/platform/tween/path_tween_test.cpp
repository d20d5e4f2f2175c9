/*
 * Checks path geometry by itself first, then the tweens that carry scene objects along such paths
 * in an engine stepped 64 frames to the second. The geometry tests ask a path for the distance of
 * a point and the point at a distance, and compare these with known shapes. Several motion tests
 * record a trail of positions from on_update and hold its steps against distances taken from an
 * equal path. Expected step sizes come from kFramesPerSecond, so they rest on the fixture's frame
 * length.
 */
#include "platform/tween/tween_path.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/core/log.h"
#include "platform/tween/tween_system.h"
#include "tests/platform/tween/tween_fixture.h"

namespace sw::test {
namespace {

// Neighbours lie from 3 to about 5.4 apart, so motion paced by point and not by length would be
// caught. The speed test relies on the first point being the origin, and the expected log text on
// there being five.
const std::vector<Vec3> kWiggle = {{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 2, 6}, {-3, 1, 2}};

struct Shape {
  const char* name;
  PathCurve curve;
  bool closed;
};
constexpr Shape kShapes[] = {{"curve", PathCurve::kCatmullRom, false},
                             {"closed curve", PathCurve::kCatmullRom, true},
                             {"lines", PathCurve::kStraight, false},
                             {"closed lines", PathCurve::kStraight, true}};

TEST(TweenPathShape, PassesExactlyThroughItsPoints) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    const TweenPath path(kWiggle, shape.curve, shape.closed);
    for (size_t i = 0; i < kWiggle.size(); ++i) {
      // Compared without a tolerance: the distance given for a point has to lead back to that very
      // point, not close to it.
      EXPECT_EQ(path.PointAt(path.DistanceAtPoint(i)), kWiggle[i]) << i;
    }
    const float length = path.Length();
    EXPECT_EQ(path.DistanceAtPoint(0), 0.0f);
    if (shape.closed) {
      // A closed path has one index more than it has points: index 5 is the first point again,
      // reached after the closing stretch.
      EXPECT_EQ(path.DistanceAtPoint(kWiggle.size()), length);
      EXPECT_EQ(path.PointAt(length), kWiggle.front());
      EXPECT_TRUE(Near(path.PointAt(length + 1.5f), path.PointAt(1.5f)));
      EXPECT_TRUE(Near(path.PointAt(-1.5f), path.PointAt(length - 1.5f)));
    } else {
      EXPECT_EQ(path.PointAt(length), kWiggle.back());
      EXPECT_EQ(path.PointAt(length + 5), kWiggle.back());
      EXPECT_EQ(path.PointAt(-5), kWiggle.front());
    }
  }
}

TEST(TweenPathShape, ArcLengthOfKnownShapesAndEvenSpacingAlongIt) {
  const TweenPath corner({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, PathCurve::kStraight);
  EXPECT_FLOAT_EQ(corner.Length(), 7.0f);
  EXPECT_FLOAT_EQ(corner.DistanceAtPoint(1), 3.0f);
  EXPECT_TRUE(Near(corner.PointAt(5), {3, 2, 0}));
  // The closing side counts towards the length: four sides of 2 make 8, where an open path would
  // give 6.
  const TweenPath square({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, PathCurve::kStraight, true);
  EXPECT_FLOAT_EQ(square.Length(), 8.0f);

  // A curve through points on a quarter circle is about as long as the arc, and longer than the
  // chords between its points.
  constexpr float kRadius = 10.0f;
  std::vector<Vec3> arc;
  for (int i = 0; i <= 6; ++i) {
    const float angle = glm::radians(15.0f * static_cast<float>(i));
    arc.push_back({kRadius * std::cos(angle), 0, kRadius * std::sin(angle)});
  }
  const TweenPath curve(arc);
  // The quarter arc is 15.708 long and the six chords add up to about 15.663. The tolerance is
  // smaller than that gap, so straight pieces would not pass for the curve.
  EXPECT_NEAR(curve.Length(), std::numbers::pi_v<float> / 2 * kRadius, 0.01f);
  EXPECT_GT(curve.Length(), TweenPath(arc, PathCurve::kStraight).Length());

  // Equal steps of distance are equal steps along the curve, however its points are spaced.
  const TweenPath uneven({{0, 0, 0}, {1, 0, 0}, {8, 0, 3}, {9, 0, 9}, {0, 0, 12}});
  const float step = uneven.Length() / 400.0f;
  for (int i = 0; i < 400; ++i) {
    const float s = step * static_cast<float>(i);
    EXPECT_NEAR(glm::length(uneven.PointAt(s + step) - uneven.PointAt(s)), step, step * 0.01f) << s;
  }
}

TEST(PathTweens, PassEachPointInOrderAndEndOnTheLast) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    TweenFixture f;
    SceneObject& mover = f.Make("Mover");
    const TweenPath path(kWiggle, shape.curve, shape.closed);
    std::vector<Vec3> trail;
    int done = 0;
    f.Tweens().MoveAlongPath(mover, path, {},
                             {.duration_s = 2,
                              .ease = EaseType::kLinear,
                              .on_update = [&] { trail.push_back(mover.Position()); },
                              .on_complete = [&] { ++done; }});
    f.RunSeconds(2.5f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(mover.Position(), shape.closed ? kWiggle.front() : kWiggle.back());
    const float step = path.Length() / (2.0f * kFramesPerSecond);
    size_t previous = 0;
    // Point 0 is left out because the trail begins one frame after the start.
    for (size_t i = 1; i < kWiggle.size(); ++i) {
      const auto nearest = std::min_element(trail.begin(), trail.end(), [&](Vec3 a, Vec3 b) {
        return glm::length(a - kWiggle[i]) < glm::length(b - kWiggle[i]);
      });
      // Samples lie one step apart along the path, so a point on it is at most half a step from
      // the nearest one; the extra 1e-4 takes up rounding.
      EXPECT_LE(glm::length(*nearest - kWiggle[i]), step / 2 + 1e-4f) << i;
      const auto index = static_cast<size_t>(nearest - trail.begin());
      EXPECT_GT(index, previous) << i;
      previous = index;
    }
  }
}

TEST(PathTweens, AClosedPathLoopsWithoutAJump) {
  TweenFixture f;
  SceneObject& mover = f.Make("Mover");
  std::vector<Vec3> trail;
  f.Tweens().MoveAlongPath(
      mover, TweenPath(kWiggle, PathCurve::kCatmullRom, true), {},
      {.duration_s = 1, .ease = EaseType::kLinear, .loop = LoopType::kRestart, .on_update = [&] {
         trail.push_back(mover.Position());
       }});
  f.RunSeconds(2.5f);
  const float step = TweenPath(kWiggle, PathCurve::kCatmullRom, true).Length() / kFramesPerSecond;
  // The 160 frames wrap round at frames 64 and 128. Those steps are held to the same length as the
  // others, so a repeated or skipped position at the seam fails here.
  for (size_t i = 1; i < trail.size(); ++i) {
    EXPECT_NEAR(glm::length(trail[i] - trail[i - 1]), step, step * 0.01f) << i;
  }
}

TEST(PathTweens, PlayJustThePartBetweenTwoPointsAndSignalWhenDone) {
  struct Case {
    const char* name;
    bool closed;
    int from;
    int to;
    Vec3 start;
    Vec3 end;
  };
  // Going from a higher point to a lower one runs the path in reverse. A to_point of -1 means the
  // end of the path, which on a closed one is the first point again, not the last in the list.
  const Case cases[] = {
      {"forwards", false, 1, 3, kWiggle[1], kWiggle[3]},
      {"backwards", false, 3, 0, kWiggle[3], kWiggle[0]},
      {"to the end of a loop", true, 3, -1, kWiggle[3], kWiggle[0]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenFixture f;
    SceneObject& mover = f.Make("Mover");
    const TweenPath path(kWiggle, PathCurve::kCatmullRom, c.closed);
    std::vector<Vec3> trail;
    int done = 0;
    const TweenHandle part =
        f.Tweens().MoveAlongPath(mover, path, {.from_point = c.from, .to_point = c.to},
                                 {.duration_s = 1,
                                  .ease = EaseType::kLinear,
                                  .on_update = [&] { trail.push_back(mover.Position()); },
                                  .on_complete = [&] { ++done; }});
    f.RunSeconds(0.5f);
    EXPECT_EQ(done, 0);
    f.RunSeconds(0.5f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(part.IsActive());
    EXPECT_EQ(mover.Position(), c.end);
    const float to_m = path.DistanceAtPoint(c.to < 0 ? kWiggle.size() : c.to);
    const float step = std::abs(to_m - path.DistanceAtPoint(c.from)) / kFramesPerSecond;
    // The first recorded position is already one frame along, so it lies a step away from the
    // start, not on it.
    EXPECT_NEAR(glm::length(trail.front() - c.start), step, step * 0.05f);
  }

  TweenFixture f;
  SceneObject& mover = f.Make("Mover");
  LogSink log;
  // An open path of five points ends at index 4, so 5 is refused: the handle comes back inactive
  // and the log says why.
  EXPECT_FALSE(f.Tweens().MoveAlongPath(mover, TweenPath(kWiggle), {.to_point = 5}).IsActive());
  EXPECT_FALSE(f.Tweens().MoveAlongPath(mover, TweenPath({{1, 1, 1}})).IsActive());
  EXPECT_TRUE(log.Contains("outside the path of 5 points"));
  EXPECT_TRUE(log.Contains("a path needs two points or more"));
}

TEST(PathTweens, AtASpeedTheyMoveEvenlyByArcLength) {
  TweenFixture f;
  SceneObject& mover = f.Make("Mover");
  const TweenPath path(kWiggle);
  constexpr float kSpeed_mps = 3.0f;
  std::vector<Vec3> trail;
  // The ease is unused at a speed: the pace stays even.
  const TweenHandle run =
      f.Tweens().MoveAlongPath(mover, path, {.speed_mps = kSpeed_mps},
                               {.duration_s = 99, .ease = EaseType::kInOutBack, .on_update = [&] {
                                  trail.push_back(mover.Position());
                                }});
  const float duration_s = path.Length() / kSpeed_mps;
  // The cast drops the part frame, so a last bit of the path is still to go after these whole
  // frames, and one more finishes it. The duration of 99 s plays no part.
  f.backend.RunFrames(static_cast<int>(duration_s * kFramesPerSecond));
  EXPECT_TRUE(run.IsActive());
  f.backend.RunFrames(1);
  EXPECT_FALSE(run.IsActive());
  const float step = kSpeed_mps / kFramesPerSecond;
  Vec3 previous(0.0f);
  for (size_t i = 0; i + 1 < trail.size(); ++i) {  // the last frame is a part step
    EXPECT_NEAR(glm::length(trail[i] - previous), step, step * 0.01f) << i;
    previous = trail[i];
  }
}

TEST(PathTweens, FaceAlongThePathWithLockedAxesAndALookAhead) {
  TweenFixture f;
  const TweenPath ramp({{0, 0, 0}, {0, 5, 10}, {10, 5, 10}}, PathCurve::kStraight);
  SceneObject& free = f.Make("Free");
  SceneObject& yaw = f.Make("Yaw");
  SceneObject& flat = f.Make("Flat");
  SceneObject& early = f.Make("Early");
  const AxisLock only_yaw{.x = true, .z = true};
  TweenSystem& tweens = f.Tweens();
  const TweenOptions options = {.ease = EaseType::kLinear};
  tweens.MoveAlongPath(free, ramp, {.orient_to_path = true, .speed_mps = 1}, options);
  tweens.MoveAlongPath(
      yaw, ramp, {.orient_to_path = true, .lock_rotation = only_yaw, .speed_mps = 1}, options);
  // Holding y still also levels the facing: it follows the motion that remains after the lock, not
  // the slope of the ramp.
  tweens.MoveAlongPath(
      flat, ramp, {.orient_to_path = true, .lock_position = {.y = true}, .speed_mps = 1}, options);
  tweens.MoveAlongPath(
      early, ramp,
      {.orient_to_path = true, .look_ahead = 0.25f, .lock_rotation = only_yaw, .speed_mps = 1},
      options);

  f.RunSeconds(4);  // 4 m up the ramp
  EXPECT_TRUE(Near(free.Forward(), glm::normalize(Vec3(0, 5, 10)), 1e-3f));
  EXPECT_TRUE(Near(yaw.Forward(), kForward, 1e-3f));
  EXPECT_NEAR(ToEulerDegrees(yaw.Rotation()).x, 0.0f, 1e-3f);
  EXPECT_TRUE(Near(flat.Forward(), kForward, 1e-3f));
  EXPECT_EQ(flat.Position().y, 0.0f);
  EXPECT_TRUE(Near(early.Forward(), kForward, 1e-3f));

  f.RunSeconds(4);  // 3 m before the corner: only the one looking further ahead turns
  EXPECT_TRUE(Near(yaw.Forward(), kForward, 1e-3f));
  // At 8 m on a path of 21.18 m, looking a quarter of the length ahead reaches 13.3 m, past the
  // corner at 11.18 m. At 4 m it reached only 9.3 m, hence no turn then.
  EXPECT_GT(early.Forward().x, 0.5f);
  EXPECT_NEAR(early.Forward().y, 0.0f, 1e-3f);

  f.RunSeconds(7);  // on the level part
  EXPECT_TRUE(Near(yaw.Forward(), kRight, 1e-3f));
  EXPECT_TRUE(Near(free.Forward(), kRight, 1e-3f));
  EXPECT_EQ(flat.Position().y, 0.0f);

  // On the way back of a ping-pong it faces the way it goes.
  SceneObject& shuttle = f.Make("Shuttle");
  tweens.MoveAlongPath(shuttle, TweenPath({{0, 0, 0}, {0, 0, 10}}), {.orient_to_path = true},
                       {.ease = EaseType::kLinear, .loop = LoopType::kPingPong, .loop_count = 2});
  f.RunSeconds(0.5f);
  EXPECT_TRUE(Near(shuttle.Forward(), kForward, 1e-3f));
  f.RunSeconds(1);
  EXPECT_TRUE(Near(shuttle.Forward(), -kForward, 1e-3f));
}

TEST(PathTweens, ALocalPathMovesWithItsParent) {
  TweenFixture f;
  SceneObject& carriage = f.Make("Carriage");
  carriage.SetLocalPosition({100, 0, 0});
  // This turn maps the parent's local +z onto world +x, so the end at local (0, 0, 10) lands at
  // world x 200 + 10 = 210.
  carriage.SetLocalRotation(EulerDegrees({0, 90, 0}));
  SceneObject& seat = f.Make("Seat", &carriage);
  f.Tweens().MoveAlongPath(seat, TweenPath({{0, 0, 0}, {0, 0, 10}}),
                           {.local = true, .orient_to_path = true}, Linear());
  f.RunSeconds(0.5f);
  carriage.SetLocalPosition({200, 0, 0});  // the parent moves on; the path goes with it
  f.RunSeconds(0.5f);
  EXPECT_EQ(seat.LocalPosition(), Vec3(0, 0, 10));
  EXPECT_TRUE(Near(seat.Position(), {210, 0, 0}));
  // The facing is relative to the parent: a path along local +z needs no local turn, and the
  // parent's own turn makes the seat face right in the world.
  EXPECT_TRUE(Near(seat.LocalRotation(), Quat(1, 0, 0, 0)));
  EXPECT_TRUE(Near(seat.Forward(), kRight, 1e-4f));
}

TEST(PathTweens, PauseResumeTimeScaleAndKillLikeAnyTween) {
  TweenFixture f;
  SceneObject& mover = f.Make("Mover");
  int done = 0;
  const TweenHandle run = f.Tweens().MoveAlongPath(
      mover, TweenPath({{0, 0, 0}, {10, 0, 0}}), {},
      {.duration_s = 1, .ease = EaseType::kLinear, .on_complete = [&] { ++done; }});
  f.RunSeconds(0.25f);
  run.Pause();
  f.RunSeconds(0.25f);
  EXPECT_TRUE(Near(mover.Position(), {2.5f, 0, 0}));
  run.Play();
  run.SetTimeScale(2);
  // Twice the rate for an eighth of a second covers a quarter of the way, from 2.5 to 5.
  f.RunSeconds(0.125f);
  EXPECT_TRUE(Near(mover.Position(), {5, 0, 0}));
  run.Kill();
  f.RunSeconds(1);
  EXPECT_TRUE(Near(mover.Position(), {5, 0, 0}));
  EXPECT_EQ(done, 0);
}

}  // namespace
}  // namespace sw::test
