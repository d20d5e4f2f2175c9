// Moving colliders are swept along one axis and those that stand still sleep: what they touch
// must stay reported exactly as if every pair were tested every step.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/physics/physics_fixture.h"

namespace sw::test {
namespace {

// Events come in the order of collider ids, which depend on what the process made before.
Journal Sorted(Journal journal) {
  std::sort(journal.begin(), journal.end());
  return journal;
}

int Count(const Journal& journal, const std::string& line) {
  return static_cast<int>(std::count(journal.begin(), journal.end(), line));
}

// A resting kinematic box with a recorder, at `position`.
SceneObject& Rester(PhysicsFixture& f, const std::string& name, Vec3 position) {
  SceneObject& object = f.Make(name);
  object.AddComponent<Body>().SetKinematic(true);
  object.AddComponent<Collider>(Vec3(1.0f));
  object.AddComponent<PhysicsRecorder>(&f.journal, name + ".");
  object.SetPosition(position);
  return object;
}

TEST(Sleeping, ARestingBodyKeepsItsPairsUntilEitherSideChanges) {
  PhysicsFixture f;
  SceneObject& zone = f.Make("Zone");
  Collider& zone_collider = zone.AddComponent<Collider>(Vec3(4.0f), Vec3(0.0f), true);
  SceneObject& a = Rester(f, "A", {0, 0, 0});
  Rester(f, "B", {1.0f, 0, 0});  // touching A, both resting
  f.Steps(50);
  EXPECT_EQ(Sorted(f.journal),
            (Journal{"A.contact:B", "A.enter:Zone", "B.contact:A", "B.enter:Zone"}));

  // A static zone switched on over the sleepers, one resized under them, one moved away.
  f.journal.clear();
  SceneObject& late = f.Make("Late");
  late.AddComponent<Collider>(Vec3(4.0f), Vec3(0.0f), true);
  f.Steps(5);
  EXPECT_EQ(Sorted(f.journal), (Journal{"A.enter:Late", "B.enter:Late"}));
  f.journal.clear();
  zone_collider.SetSize(Vec3(0.5f));  // now holds only A
  f.Steps(5);
  EXPECT_EQ(f.journal, (Journal{"B.exit:Zone"}));

  // A resting body set to where it already is stays asleep; moved, it leaves.
  f.journal.clear();
  a.SetPosition({0, 0, 0});
  f.Steps(5);
  EXPECT_TRUE(f.journal.empty());
  a.SetPosition({20, 0, 0});
  f.Steps(5);
  EXPECT_EQ(Count(f.journal, "A.exit:Zone"), 1);
  EXPECT_EQ(Count(f.journal, "A.exit:Late"), 1);
  EXPECT_EQ(Count(f.journal, "B.exit:Late"), 0);
}

TEST(Sleeping, ASleeperSwitchedOffOrDestroyedStillEndsItsPairs) {
  PhysicsFixture f;
  f.Make("Zone").AddComponent<Collider>(Vec3(4.0f), Vec3(0.0f), true);
  SceneObject& a = Rester(f, "A", {0, 0, 0});
  SceneObject& b = Rester(f, "B", {1, 0, 0});
  f.Steps(20);
  f.journal.clear();
  a.SetActive(false);
  b.Destroy();
  f.Steps(5);
  EXPECT_EQ(f.journal, (Journal{}));  // the sides switched off and destroyed are not told
  a.SetActive(true);
  f.Steps(5);
  EXPECT_EQ(f.journal, (Journal{"A.enter:Zone"}));
}

// Boxes in a row along either axis, far apart but for one touching pair at the far end: the
// sweep must find it whichever axis the boxes spread along.
TEST(Broadphase, FindsPairsAlongEitherAxisOfSpread) {
  for (const Vec3 axis : {Vec3(1, 0, 0), Vec3(0, 0, 1)}) {
    PhysicsFixture f;
    for (int i = 0; i < 20; ++i)
      Rester(f, "R" + std::to_string(i), axis * (10.0f * static_cast<float>(i)));
    SceneObject& mover = Rester(f, "M", axis * -50.0f);
    f.Steps(2);
    EXPECT_TRUE(f.journal.empty());
    mover.SetPosition(axis * 190.5f);
    f.Steps(2);
    EXPECT_EQ(Sorted(f.journal), (Journal{"M.contact:R19", "R19.contact:M"}));
  }
}

TEST(Sleeping, AParkedTrainStillStopsOneDrivenIntoIt) {
  PhysicsFixture f;
  TrackSegment& track = f.Track("Line", StraightTrack({}, 1000.0f));
  Train parked = f.MakeTrain();
  parked.consist->PlaceOnTrack(track, 500.0f);
  Train driven = f.MakeTrain();
  driven.consist->PlaceOnTrack(track, 300.0f);
  f.Steps(100);  // the parked train falls asleep
  const float parked_z = parked.cars[0]->Object().Position().z;
  driven.consist->SetSpeed(20.0f);
  f.Steps(500);
  EXPECT_EQ(driven.consist->Speed(), 0.0f);
  // Stopped with its front box touching the parked train's last one, which did not move.
  const float gap = parked.cars[2]->Object().Position().z - PhysicsFixture::kBoxHalfLength_m -
                    (driven.cars[0]->Object().Position().z + PhysicsFixture::kBoxHalfLength_m);
  EXPECT_NEAR(gap, 0.0f, 0.02f);
  EXPECT_EQ(parked.cars[0]->Object().Position().z, parked_z);
}

// A collider on a child sleeps with its parent's pose: moving the parent must wake it.
TEST(Sleeping, AMovedParentWakesTheCollidersBelowIt) {
  PhysicsFixture f;
  f.Make("Zone").AddComponent<Collider>(Vec3(4.0f), Vec3(0.0f), true);
  SceneObject& holder = f.Make("Holder");
  holder.SetPosition({30, 0, 0});
  SceneObject& a = Rester(f, "A", {30, 0, 0});
  a.SetParent(&holder);
  f.Steps(20);
  EXPECT_TRUE(f.journal.empty());
  holder.SetPosition({0, 0, 0});
  f.Steps(2);
  EXPECT_EQ(f.journal, (Journal{"A.enter:Zone"}));
  f.journal.clear();
  f.Steps(20);  // asleep again inside
  holder.SetPosition({-30, 0, 0});
  f.Steps(2);
  EXPECT_EQ(f.journal, (Journal{"A.exit:Zone"}));
}

// A train that slept on its siding drives off when told to and meets what lies ahead: a
// kinematic box put in its way while both slept, and a trigger zone beyond it.
TEST(Sleeping, AParkedTrainThatIsStartedWakesAndMeetsWhatLiesAhead) {
  PhysicsFixture f;
  TrackSegment& track = f.Track("Line", StraightTrack({}, 1000.0f));
  Train parked = f.MakeTrain();
  parked.consist->PlaceOnTrack(track, 300.0f);
  f.Steps(100);
  SceneObject& zone = f.Make("Zone");
  zone.SetPosition({0, 2, 330});
  zone.AddComponent<Collider>(Vec3(6, 4, 2), Vec3(0.0f), true);
  zone.AddComponent<PhysicsRecorder>(&f.journal, "Zone.");
  SceneObject& block = Rester(f, "Block", {0, 2, 380});
  f.Steps(100);
  const float start_z = parked.cars[0]->Object().Position().z;

  parked.consist->SetSpeed(10.0f);
  f.Steps(60);
  EXPECT_GT(parked.cars[0]->Object().Position().z, start_z + 5.0f);
  f.Steps(600);
  EXPECT_EQ(Count(f.journal, "Zone.enter:Car0"), 1);
  EXPECT_EQ(parked.consist->Speed(), 0.0f);
  // Stopped with its front box on the block, which did not move.
  const float gap = block.Position().z - 0.5f -
                    (parked.cars[0]->Object().Position().z + PhysicsFixture::kBoxHalfLength_m);
  EXPECT_NEAR(gap, 0.0f, 0.02f);
  EXPECT_EQ(block.Position().z, 380.0f);
}

}  // namespace
}  // namespace sw::test
