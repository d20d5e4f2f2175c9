/*
 * Drives hoMove along small paths in simulated time and checks where the object is, what it
 * announces and when it stops. Each test builds its own TrafficScene, sets the mover's fields,
 * calls StartMove and then advances the backend by frames, by seconds or until a condition holds.
 * The settings come before StartMove because that call reads the path, fits the per-waypoint lists
 * to it and announces the first waypoint. Results are read from the object's position, the
 * Listener's record of messages with time and place, the log and the count of live tweens.
 */
#include "game/traffic/ho_move.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_system.h"
#include "tests/game/traffic/traffic_fixture.h"

namespace game::test {
namespace {

using sw::Vec3;
using ValueType = MessageOptions::ValueType;

// The length of one frame, used as slack in a time comparison and to turn a speed into the
// distance covered per frame.
constexpr float kFrame_s = 1.0f / 60.0f;
// A mover loses about a frame at each waypoint, where one segment's tween ends and the next
// begins.
constexpr double kPerWaypoint_s = 0.06;

// Compares each axis separately, to within a millimetre unless the caller allows more, so a
// failure names the axis that is off.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One message per waypoint: "Text" with the given word.
void SayAtEachWaypoint(hoMove& mover, const std::vector<std::string>& words) {
  // The mover must already have its path, since GetMessageOption sizes the list by it and throws
  // for an index past its end. There must be no more words than waypoints.
  for (size_t i = 0; i < words.size(); ++i) {
    MessageOptions* record = mover.GetMessageOption(static_cast<int32_t>(i), 0);
    ASSERT_NE(record, nullptr);
    // A record holds parallel lists: the same index gives the method name, the kind of argument
    // and the value, so the three are set together at index 0.
    record->message[0] = "Text";
    record->type[0] = ValueType::Text;
    record->text[0] = words[i];
  }
}

TEST(HoMovePingPong, GoesBackAndForthWithMessagesAndDelaysAtEveryWaypoint) {
  TrafficScene s;
  PathManager& road = s.MakePath("Road", {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
  hoMove& mover = s.MakeMover("Car", road);
  Listener& ear = mover.Object().AddComponent<Listener>();
  mover.looptype = hoMove::LoopType::pingPong;
  mover.sizeToAdd = 1.0f;
  mover.StopAtPoint = {0.5f, 0.25f, 1.0f};
  SayAtEachWaypoint(mover, {"A", "B", "C"});

  mover.StartMove();
  // Six messages cover a full trip there and back plus the first step of the next one, so both
  // turns are seen.
  ASSERT_TRUE(s.RunUntil([&] { return ear.heard.size() >= 6; }));

  // The waypoint where the mover turns is announced once per turn: C and the second A are not
  // repeated.
  EXPECT_EQ(ear.Words(), (std::vector<std::string>{"A", "B", "C", "B", "A", "B"}));
  const std::vector<float> z_at = {0, 5, 10, 5, 0, 5};
  // Each gap is the delay at the waypoint left plus one second of travel.
  const std::vector<double> gap_s = {1.5, 1.25, 2.0, 1.25, 1.5};
  for (size_t i = 0; i < ear.heard.size(); ++i) {
    SCOPED_TRACE(i);
    // The height of 1 comes from sizeToAdd, which lifts the object above waypoints lying at height
    // 0.
    ExpectNear(ear.heard[i].where, {0, 1, z_at[i]});
    if (i > 0) {
      // The gap before message i belongs to the waypoint left, hence the index i - 1. From C to
      // the following B it is the 1.0 s delay at C plus 1 s for the 5 m, which gives 2.0 s.
      EXPECT_NEAR(ear.heard[i].at_s - ear.heard[i - 1].at_s, gap_s[i - 1], kPerWaypoint_s);
    }
  }
}

TEST(HoMoveEngine, AnEngineAtItsPathsEndStopsEveryCarOfItsTrainMidSegment) {
  TrafficScene s;
  // The engine's path is 5 m long and the cars' first segment is 50 m, so the engine arrives while
  // the cars are still far from any waypoint. A car that stopped only at waypoints would fail this
  // test.
  PathManager& short_track = s.MakePath("Short", {{0, 0, 0}, {0, 0, 5}});
  PathManager& long_track = s.MakePath("Long", {{10, 0, 0}, {10, 0, 50}, {10, 0, 100}});
  sw::SceneObject& train = s.Make("AITrain");
  hoMove& engine = s.MakeMover("Engine", short_track, &train);
  engine.looptype = hoMove::LoopType::none;
  engine.Isengine = true;
  std::vector<hoMove*> cars = {&s.MakeMover("Car1", long_track, &train),
                               &s.MakeMover("Car2", long_track, &train)};
  // The bus drives the same track as the cars but has no parent train, which shows that the stop
  // follows the object tree and not the shared path.
  hoMove& bus = s.MakeMover("Bus", long_track);  // not of the train
  for (hoMove* mover : {&engine, cars[0], cars[1], &bus})
    mover->StartMove();

  ASSERT_TRUE(s.RunUntil([&] { return !engine.IsMoving(); }));
  ExpectNear(engine.Object().Position(), {0, 0, 5});
  std::vector<Vec3> held;
  for (hoMove* car : cars) {
    EXPECT_FALSE(car->IsMoving());
    const float z = car->Object().Position().z;
    // The bounds prove that the cars had set off and were stopped within their first segment.
    EXPECT_GT(z, 1.0f);
    EXPECT_LT(z, 50.0f);
    held.push_back(car->Object().Position());
  }
  // Half a second more is run: the cars must keep the exact place they were stopped at, while the
  // bus covers about 2.5 m in the same time.
  const Vec3 bus_before = bus.Object().Position();
  s.backend.RunFrames(30);
  for (size_t i = 0; i < cars.size(); ++i)
    ExpectNear(cars[i]->Object().Position(), held[i]);
  EXPECT_TRUE(bus.IsMoving());
  EXPECT_GT(bus.Object().Position().z, bus_before.z + 2.0f);
}

TEST(HoMoveToPath, TwoWaypointsMakeAnApproachOfTheCurrentPositionAndTheFirstWaypoint) {
  TrafficScene s;
  PathManager& road = s.MakePath("Road", {{0, 0, 0}, {0, 0, 10}});
  hoMove& mover = s.MakeMover("Car", road);
  mover.pathtype = sw::PathCurve::kCatmullRom;
  mover.moveToPath = true;
  mover.orientToPath = true;
  // The object starts off the path and at a right angle to its direction, so the approach along x
  // and the later drive along z cannot be confused.
  mover.Object().SetPosition({-5, 0, 0});

  mover.StartMove();
  // During the approach wpPos holds a temporary path, from where the object stands to the first
  // waypoint, in place of the road's own points.
  ASSERT_EQ(mover.wpPos.size(), 2u);
  ExpectNear(mover.wpPos[0], {-5, 0, 0});
  ExpectNear(mover.wpPos[1], {0, 0, 0});
  // Twenty frames at about 5 m/s cover some 1.7 m of the 5 m approach, which puts x well between
  // the two bounds.
  s.backend.RunFrames(20);
  const Vec3 on_the_way = mover.Object().Position();
  EXPECT_GT(on_the_way.x, -4.5f);
  EXPECT_LT(on_the_way.x, -0.5f);
  EXPECT_NEAR(on_the_way.z, 0.0f, 1e-3f);
  ExpectNear(mover.Object().Forward(), {1, 0, 0});

  // The mover clears moveToPath itself on reaching the first waypoint and then rebuilds wpPos from
  // the road, so the second entry is now the road's end.
  ASSERT_TRUE(s.RunUntil([&] { return !mover.moveToPath; }));
  ASSERT_EQ(mover.wpPos.size(), 2u);
  ExpectNear(mover.wpPos[1], {0, 0, 10});
  ExpectNear(mover.Object().Position(), {0, 0, 0}, 0.01f);
  ASSERT_TRUE(s.RunUntil([&] { return mover.Object().Position().z > 5.0f; }, 120));
  EXPECT_NEAR(mover.Object().Position().x, 0.0f, 1e-3f);
  // With orientToPath set, the heading has turned from +x on the approach to +z on the road.
  ExpectNear(mover.Object().Forward(), {0, 0, 1});
}

struct PaceCase {
  const char* name;
  hoMove::TimeValue mode;
  float change_to;  // 0: no change
  double path_s;    // time the 10 m path takes
};

class HoMovePace : public testing::TestWithParam<PaceCase> {};

TEST_P(HoMovePace, ChangeSpeedScalesThePaceOfEverySegment) {
  const PaceCase& c = GetParam();
  TrafficScene s;
  PathManager& road = s.MakePath("Road", {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
  hoMove& mover = s.MakeMover("Car", road);
  mover.timeValue = c.mode;
  mover.speed = 5.0f;
  mover.looptype = hoMove::LoopType::none;
  mover.StartMove();
  // The change comes after StartMove, so it must act on a segment that is already under way as
  // well as on the next one.
  if (c.change_to > 0.0f) mover.ChangeSpeed(c.change_to);
  // No frame has run since StartMove, so the whole journey is timed at the changed pace.
  const double start_s = s.Now();
  ASSERT_TRUE(s.RunUntil([&] { return !mover.IsMoving(); }, 1000));
  // The path has two segments, so the time lost at waypoints is allowed for twice, 0.12 s in all.
  EXPECT_NEAR(s.Now() - start_s, c.path_s, 2 * kPerWaypoint_s);
  ExpectNear(mover.Object().Position(), {0, 0, 10});
}

// In speed mode the value is metres per second: 10 m take 2 s at 5 and 1 s at 10. In time mode a
// larger value means slower: 5 gives 5 s for the path, and changing it to 10 halves the pace, so
// it takes 10 s.
INSTANTIATE_TEST_SUITE_P(
    Modes, HoMovePace,
    testing::Values(PaceCase{"Speed", hoMove::TimeValue::speed, 0.0f, 2.0},
                    PaceCase{"SpeedDoubled", hoMove::TimeValue::speed, 10.0f, 1.0},
                    PaceCase{"Time", hoMove::TimeValue::time, 0.0f, 5.0},
                    PaceCase{"TimeScaleHalved", hoMove::TimeValue::time, 10.0f, 10.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Each row is a setup in which StartMove cannot begin a journey: no path, too few waypoints to
// form a segment, or a speed of zero.
struct FailureCase {
  const char* name;
  int waypoints;  // -1: no path at all
  float speed;
};

class HoMoveFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(HoMoveFailure, LogsAndStaysWhereItIs) {
  const FailureCase& c = GetParam();
  TrafficScene s;
  std::vector<Vec3> points;
  // A count of -1 runs no pass and leaves the list empty; 3 gives points at z = 5, 10 and 15.
  for (int i = 0; i < c.waypoints; ++i)
    points.push_back({0, 0, 5.0f * static_cast<float>(i + 1)});
  PathManager& road = s.MakePath("Road", points);
  hoMove& mover = s.MakeMover("Lorry", road);
  // The path object still exists in the scene, but the mover no longer refers to it.
  if (c.waypoints < 0) mover.pathContainer.Reset();
  mover.speed = c.speed;
  // This place lies off the path, so even a single jump to the first waypoint would be noticed.
  mover.Object().SetPosition({3, 0, 0});

  sw::LogSink log;
  mover.StartMove();
  s.backend.RunFrames(60);
  // The message has to name the object, so that a badly set up mover can be found in a scene with
  // many.
  EXPECT_TRUE(log.Contains("\"Lorry\""));
  EXPECT_FALSE(mover.IsMoving());
  ExpectNear(mover.Object().Position(), {3, 0, 0});
  // A refused start must leave no tween behind that could move the object later.
  EXPECT_EQ(s.engine.Tweens().Count(mover.Object()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Paths, HoMoveFailure,
                         testing::Values(FailureCase{"NoPath", -1, 5.0f},
                                         FailureCase{"OneWaypoint", 1, 5.0f},
                                         FailureCase{"NoSpeed", 3, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HoMovePath, AWaypointDestroyedOnTheWayStopsTheMoverWhenItRereadsThePath) {
  TrafficScene s;
  PathManager& road = s.MakePath("Road", {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
  hoMove& mover = s.MakeMover("Lorry", road);
  mover.looptype = hoMove::LoopType::pingPong;
  mover.StartMove();
  s.backend.RunFrames(10);
  // Ten frames in, the mover is on its first segment and has already read the positions it needs
  // for the way out.
  road.waypoints[1]->Destroy();
  sw::LogSink log;
  ASSERT_TRUE(s.RunUntil([&] { return !mover.IsMoving(); }, 300));
  EXPECT_TRUE(log.Contains("\"Lorry\" is gone"));
  // It finishes the outward trip on those stored positions and stops at the far end, where turning
  // back makes it read the path again and find the waypoint gone.
  ExpectNear(mover.Object().Position(), {0, 0, 10});
}

TEST(HoMoveRandom, EachTourIsAShuffleThatStartsWhereTheObjectStands) {
  TrafficScene s;
  std::vector<Vec3> points;
  // The points lie 5 m apart in x and alternate between 0 and 1 in z, so no two coincide and a
  // position identifies its waypoint.
  for (int i = 0; i < 5; ++i)
    points.push_back({5.0f * static_cast<float>(i), 0, static_cast<float>(i % 2)});
  PathManager& yard = s.MakePath("Yard", points);
  hoMove& mover = s.MakeMover("Cart", yard);
  Listener& ear = mover.Object().AddComponent<Listener>();
  mover.looptype = hoMove::LoopType::random;
  mover.speed = 20.0f;
  mover.currentPoint = 3;
  SayAtEachWaypoint(mover, {"0", "1", "2", "3", "4"});

  mover.StartMove();
  // StartMove puts the object on waypoint 3 at once, before a frame has run.
  ExpectNear(mover.Object().Position(), points[3]);
  // A copy is needed because the mover overwrites rndArray when it begins its next tour.
  const std::vector<int32_t> tour = mover.rndArray;
  ASSERT_EQ(tour.size(), 5u);
  EXPECT_EQ(tour[0], 3);
  // Sorting shows that the tour is a permutation: each waypoint is visited once and none is left
  // out.
  std::vector<int32_t> sorted = tour;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  for (size_t k = 0; k < tour.size(); ++k)
    ExpectNear(mover.wpPos[k], points[tour[k]]);

  // The last waypoint of a tour is announced as the first of the next, a new shuffle.
  ASSERT_TRUE(s.RunUntil([&] { return ear.heard.size() >= 5; }));
  for (size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(ear.heard[k].what, std::to_string(tour[k]));
    ExpectNear(ear.heard[k].where, points[tour[k]]);
  }
  // The next tour has been drawn by now, and it begins at the waypoint where the last one ended,
  // so the object does not jump between tours.
  EXPECT_EQ(mover.rndArray[0], tour.back());

  // The same seed gives the same tour.
  hoMove& twin = s.MakeMover("Twin", yard);
  // The cart has already shuffled twice by now, so an equal tour also shows that one mover's draws
  // do not shift those of another.
  twin.looptype = hoMove::LoopType::random;
  twin.currentPoint = 3;
  twin.StartMove();
  EXPECT_EQ(twin.rndArray, tour);
}

struct LoopCase {
  const char* name;
  bool closed;
  float largest_frame_step_m;  // a jump back to the start, or none
};

class HoMoveLoop : public testing::TestWithParam<LoopCase> {};

TEST_P(HoMoveLoop, AnOpenLoopJumpsBackToTheStartAndAClosedOneDrivesThere) {
  const LoopCase& c = GetParam();
  TrafficScene s;
  // A square with 10 m sides: at 10 m/s each side takes a second, and a frame covers about 0.17 m.
  PathManager& block = s.MakePath("Block", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
  hoMove& mover = s.MakeMover("Taxi", block);
  Listener& ear = mover.Object().AddComponent<Listener>();
  mover.closePath = c.closed;
  mover.speed = 10.0f;
  mover.StopAtPoint = {0, 0, 0, 0.5f};
  SayAtEachWaypoint(mover, {"0", "1", "2", "3"});

  mover.StartMove();
  float largest_m = 0.0f;
  Vec3 last = mover.Object().Position();
  // Six seconds are enough for both kinds. The closed loop needs 3 s to the last corner, 0.5 s of
  // stop, 1 s back to the start and 1 s to the next corner, 5.5 s in all plus the small loss at
  // each waypoint. The open loop saves the second spent driving back.
  for (int frame = 0; frame < 6 * 60; ++frame) {
    s.backend.RunFrames(1);
    largest_m = std::max(largest_m, glm::distance(last, mover.Object().Position()));
    last = mover.Object().Position();
  }
  // The largest step tells the two apart: the open loop crosses the missing side of 10 m within
  // one frame, while the closed one never exceeds a normal frame's travel.
  EXPECT_NEAR(largest_m, c.largest_frame_step_m, 0.02f);
  std::vector<std::string> expected = {"0", "1", "2", "3", "0", "1"};
  std::vector<std::string> words = ear.Words();
  // The open loop gets further in the same time and may announce more than six words, so the list
  // is cut. Taking the smaller size keeps a short list from being padded with empty words.
  words.resize(std::min(words.size(), expected.size()));
  EXPECT_EQ(words, expected);
  ExpectNear(ear.heard.at(4).where, {0, 0, 0});
  // An open loop shows a gap of the 0.5 s stop alone and a closed one adds a second of driving, so
  // a lower bound fits both. One frame is taken off because times fall on whole frames.
  EXPECT_GT(ear.heard[4].at_s - ear.heard[3].at_s, 0.5 - kFrame_s);  // the last stop is kept
}

INSTANTIATE_TEST_SUITE_P(Paths, HoMoveLoop,
                         testing::Values(LoopCase{"Open", false, 10.0f},
                                         LoopCase{"Closed", true, 10.0f * kFrame_s}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HoMoveControl, PauseResumeStopAndResetDriveTheObjectAndItsClips) {
  TrafficScene s;
  PathManager& road = s.MakePath("Road", {{0, 0, 0}, {0, 0, 10}});
  sw::SceneObject& walker = s.Make("Walker");
  // The animator must exist before the mover is added, because the mover looks for it among its
  // children when it is created.
  sw::Animator& animator = s.Make("Figure", &walker).AddComponent<sw::Animator>();
  hoMove& mover = walker.AddComponent<hoMove>();
  ASSERT_EQ(mover.anim.Get(), &animator);  // found on a child at creation
  mover.pathContainer = &road;
  mover.pathtype = sw::PathCurve::kStraight;
  mover.walkAnim = "Walk";
  mover.idleAnim = "Idle";
  mover.sizeToAdd = 0.5f;
  auto z = [&] { return walker.Position().z; };

  mover.StartMove();
  s.backend.RunFrames(30);
  EXPECT_EQ(animator.CurrentClip(), "Walk");
  const float moved = z();
  EXPECT_NEAR(moved, 2.5f, 0.1f);
  mover.StartMove();  // already moving: no restart
  s.backend.RunFrames(1);
  // A restart would have put the object back at z = 0, so a position beyond the earlier one proves
  // that the second call was ignored.
  EXPECT_GT(z(), moved);

  mover.Pause();
  EXPECT_EQ(animator.CurrentClip(), "Idle");
  const float paused_at = z();
  s.backend.RunFrames(30);
  EXPECT_EQ(z(), paused_at);

  // Crossfade is turned on after the pause, so the fade seen below belongs to the clip change made
  // by Resume.
  mover.crossfade = true;
  mover.Resume();
  EXPECT_EQ(animator.CurrentClip(), "Walk");
  EXPECT_TRUE(animator.IsFading());
  s.backend.RunFrames(30);
  // The distance counts from the place of the pause: the half second spent paused is neither lost
  // nor made up.
  EXPECT_NEAR(z(), paused_at + 2.5f, 0.1f);

  mover.Stop();
  EXPECT_FALSE(mover.IsMoving());
  EXPECT_EQ(animator.CurrentClip(), "Idle");
  // Stop removes the object's tweens, so nothing is left to carry it on in the frames that follow.
  EXPECT_EQ(s.engine.Tweens().Count(walker), 0u);
  const float stopped_at = z();
  s.backend.RunFrames(30);
  EXPECT_EQ(z(), stopped_at);

  mover.Reset();
  // Reset returns the object to the first waypoint, still lifted by sizeToAdd, and sets the index
  // back so that the next StartMove runs the path from its beginning.
  ExpectNear(walker.Position(), {0, 0.5f, 0});
  EXPECT_EQ(mover.currentPoint, 0);
  mover.StartMove();
  s.backend.RunFrames(30);
  EXPECT_NEAR(z(), 2.5f, 0.1f);
}

TEST(HoMoveControl, PausingDuringAWaypointStopEndsTheStopAndHoldsUntilResumed) {
  TrafficScene s;
  PathManager& road = s.MakePath("Road", {{0, 0, 0}, {0, 0, 10}});
  hoMove& mover = s.MakeMover("Bus", road);
  mover.StopAtPoint = {3.0f};  // extended with zeros to the path's length
  mover.StartMove();
  EXPECT_EQ(mover.StopAtPoint, (std::vector<float>{3.0f, 0.0f}));
  s.backend.RunFor(0.5);
  // The pause falls half a second into the 3 s stop, with 2.5 s of it left.
  mover.Pause();
  s.backend.RunFor(0.5);
  EXPECT_EQ(mover.Object().Position().z, 0.0f);
  mover.Resume();
  s.backend.RunFor(0.5);  // well inside the 3 s the stop would have lasted
  // Half a second after Resume the bus has travelled about 2.5 m. Had the rest of the stop been
  // kept, it would still be at z = 0.
  EXPECT_GT(mover.Object().Position().z, 1.5f);
}

TEST(HoMoveControl, TheGamePauseHoldsSegmentsAndWaypointStops) {
  TrafficScene s;
  PathManager& road = s.MakePath("Road", {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
  hoMove& mover = s.MakeMover("Van", road);
  mover.StopAtPoint = {0, 1.0f, 0};
  mover.StartMove();
  auto z = [&] { return mover.Object().Position().z; };

  s.backend.RunFor(0.5);
  const float mid = z();
  // The game is paused through the time scale and not through the mover, so its segment tween has
  // to follow game time.
  s.engine.Time().SetTimeScale(0.0f);
  s.backend.RunFor(1.0);
  EXPECT_EQ(z(), mid);
  s.engine.Time().SetTimeScale(1.0f);
  ASSERT_TRUE(s.RunUntil([&] { return z() >= 5.0f - 1e-4f; }));
  s.backend.RunFor(0.5);
  s.engine.Time().SetTimeScale(0.0f);
  s.backend.RunFor(2.0);  // real time: the stop at the second waypoint does not run out
  s.engine.Time().SetTimeScale(1.0f);
  // The stop has now used 0.5 s before the pause and 0.3 s after it, 0.8 s of its 1 s, so the van
  // must still be standing at the second waypoint.
  s.backend.RunFor(0.3);
  EXPECT_NEAR(z(), 5.0f, 1e-4f);
  // This takes the total to 1.3 s: the stop ends and about 0.3 s of driving, some 1.5 m, carries
  // the van past 5.5.
  s.backend.RunFor(0.5);
  EXPECT_GT(z(), 5.5f);
}

TEST(HoMoveMessages, EachEntryCallsItsMethodWithItsKindOfArgument) {
  TrafficScene s;
  PathManager& road = s.MakePath("Road", {{0, 0, 0}, {0, 0, 10}});
  hoMove& mover = s.MakeMover("Truck", road);
  Listener& ear = mover.Object().AddComponent<Listener>();
  sw::SceneObject& barrier = s.Make("Barrier");
  mover._messages.resize(5);  // longer than the path: cut to one record per waypoint
  // The reference is taken after the resize and used before StartMove, which changes the size of
  // the list again.
  MessageOptions& first = mover._messages[0];
  // Adding an entry lengthens the record's parallel lists together, so back() in each of them
  // refers to the entry just added and its value can be set straight after.
  const auto add = [&](std::string name, ValueType type) {
    mover.AddMessageToOption(first);
    first.message.back() = std::move(name);
    first.type.back() = type;
  };
  // An entry with an empty name is skipped even though it carries a value, so "never" must not be
  // heard.
  add("", ValueType::Text);
  first.text.back() = "never";
  add("Arrive", ValueType::None);
  add("Nobody", ValueType::Numeric);  // no receiver: ignored
  add("Text", ValueType::Text);
  first.text.back() = "hi";
  add("Number", ValueType::Numeric);
  first.num.back() = 2.5f;
  add("Flat", ValueType::Vector2);
  first.vect2.back() = {1, 2};
  add("Point", ValueType::Vector3);
  first.vect3.back() = {0, 0, 7};
  add("Thing", ValueType::Object);
  first.obj.back() = &barrier;

  mover.StartMove();
  EXPECT_EQ(mover._messages.size(), 2u);
  // No frame has been run: the first waypoint's messages are sent within StartMove, in the order
  // of their entries. Eight were added and six are heard, as the empty name and the name without a
  // receiver are passed over.
  EXPECT_EQ(ear.Words(),
            (std::vector<std::string>{"arrive", "hi", "number 2.500000", "flat 1.000000,2.000000",
                                      "point 7.000000", "thing Barrier"}));
}

TEST(HoMoveMessages, AStopMessageAtAWaypointEndsTheMovementThere) {
  TrafficScene s;
  PathManager& road = s.MakePath("Road", {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
  hoMove& mover = s.MakeMover("Tram", road);
  // The message is received by the mover's own Stop, so it is halted while it is still dealing
  // with its arrival and must not begin the next segment afterwards.
  mover.GetMessageOption(1, 0)->message[0] = "Stop";
  mover.StartMove();
  ASSERT_TRUE(s.RunUntil([&] { return !mover.IsMoving(); }, 200));
  // A further second is run because a segment started by mistake would show only in later frames.
  s.backend.RunFrames(60);
  ExpectNear(mover.Object().Position(), {0, 0, 5});
  EXPECT_EQ(s.engine.Tweens().Count(mover.Object()), 0u);
}

TEST(HoMoveMessages, GetMessageOptionFitsTheListToThePathAndGrowsTheRecord) {
  TrafficScene s;
  PathManager& road = s.MakePath("Road", {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
  hoMove& mover = s.MakeMover("Car", road);
  // Asking for entry 1 at waypoint 2 makes two things grow: the list to one record per waypoint,
  // and that record to two blank entries. The other records keep a single entry.
  MessageOptions* record = mover.GetMessageOption(2, 1);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(mover._messages.size(), 3u);
  // The pointer leads into the mover's own list, so what a caller writes through it is what the
  // mover sends.
  EXPECT_EQ(record, &mover._messages[2]);
  EXPECT_EQ(record->message, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(record->type, (std::vector<ValueType>{ValueType::None, ValueType::None}));
  EXPECT_EQ(record->num, (std::vector<float>{0.0f, 0.0f}));
  EXPECT_EQ(record->vect3.size(), 2u);
  EXPECT_EQ(mover._messages[0].message.size(), 1u);
  // Index 3 equals the number of waypoints and is the first one out of range; it throws and does
  // not extend the list.
  EXPECT_THROW(mover.GetMessageOption(3, 0), sw::ProgrammingError);
}

}  // namespace
}  // namespace game::test
