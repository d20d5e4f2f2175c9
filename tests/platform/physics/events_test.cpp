/*
 * Checks which enter, exit and contact events colliders report, to which side and how often, and
 * that a solid obstacle stops a train. Tests place kinematic boxes or drive trains, run physics
 * steps and then compare the journal. Events come out of the steps, so a move, a switch or a
 * destruction shows up only after the next one. Recorders on different objects mostly write under
 * different prefixes, which lets one shared journal be split by receiver.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/physics/physics_fixture.h"

namespace sw::test {
namespace {

// The lines of one receiver, without its prefix; contacts left out unless asked for.
Journal Only(const Journal& journal, const std::string& prefix, bool contacts = false) {
  Journal out;
  for (const std::string& line : journal) {
    if (!line.starts_with(prefix)) continue;
    const std::string rest = line.substr(prefix.size());
    // With the prefix "m.", the line "m.enter:Zone" becomes "enter:Zone". Contact lines are left
    // out so that a zone turned solid around the box does not disturb a comparison of trigger
    // events.
    if (contacts || !rest.starts_with("contact:")) out.push_back(rest);
  }
  return out;
}

// A kinematic box moved by test code, and a static trigger zone of 4 m at the origin.
struct ZoneScene {
  // Has to stay the first member: members are initialized in order of declaration, and the two
  // objects below are made from it.
  PhysicsFixture f;
  SceneObject& zone = f.Make("Zone");
  SceneObject& mover = f.Make("Mover");
  Collider* zone_collider;
  Collider* mover_collider;
  Body* mover_body;

  ZoneScene() {
    zone_collider = &zone.AddComponent<Collider>(Vec3(4.0f), Vec3(0.0f), true);
    zone.AddComponent<PhysicsRecorder>(&f.journal, "z.");
    mover_body = &mover.AddComponent<Body>();
    mover_body->SetKinematic(true);
    mover_collider = &mover.AddComponent<Collider>(Vec3(1.0f));
    mover.AddComponent<PhysicsRecorder>(&f.journal, "m.");
    // Well outside the zone, so a test decides itself when the first enter happens. The zone
    // reaches 2 m from the origin and the box 0.5 m from its centre, so they overlap while x is
    // between -2.5 and 2.5.
    mover.SetPosition({-10.0f, 0.0f, 0.0f});
  }
  // Steps beyond the first find the box at rest, which shows that staying inside or outside
  // repeats no event.
  void At(float x, int steps = 1) {
    mover.SetPosition({x, 0.0f, 0.0f});
    f.Steps(steps);
  }
};

TEST(Triggers, EnterAndExitOncePerCrossingInBothDirectionsToBothSides) {
  ZoneScene s;
  // The box is inside at -2, 0, 1 and 2, outside at 10, inside again at 1 and -1, and outside at
  // -10. That makes two visits, with moves inside the zone that must stay silent.
  for (float x : {-10.0f, -2.0f, 0.0f, 1.0f, 2.0f, 10.0f, 1.0f, -1.0f, -10.0f})
    s.At(x, 3);
  EXPECT_EQ(Only(s.f.journal, "m."),
            (Journal{"enter:Zone", "exit:Zone", "enter:Zone", "exit:Zone"}));
  EXPECT_EQ(Only(s.f.journal, "z."),
            (Journal{"enter:Mover", "exit:Mover", "enter:Mover", "exit:Mover"}));
}

TEST(Triggers, ACollisionOnAChildTellsTheChildAndTheBodysObject) {
  PhysicsFixture f;
  f.Make("Zone").AddComponent<Collider>(Vec3(4.0f), Vec3(0.0f), true);
  SceneObject& mover = f.Make("Mover");
  mover.AddComponent<Body>().SetKinematic(true);
  mover.AddComponent<PhysicsRecorder>(&f.journal, "body.");
  // Has no body of its own, so its collider counts as part of the body on Mover. Both objects are
  // told about the zone, the child first.
  SceneObject& box = f.Make("Box", &mover);
  box.AddComponent<Collider>(Vec3(1.0f));
  box.AddComponent<PhysicsRecorder>(&f.journal, "box.");
  f.Steps(1);
  EXPECT_EQ(f.journal, (Journal{"box.enter:Zone", "body.enter:Zone"}));
}

struct SwitchOffCase {
  const char* name;
  // Plain function pointers, so the lambdas given for them cannot capture and get all they need
  // from the scene. The second undoes what the first did.
  void (*off)(ZoneScene&);
  void (*on)(ZoneScene&);
};

class SwitchOffTest : public testing::TestWithParam<SwitchOffCase> {};

TEST_P(SwitchOffTest, SwitchingOffWhileInsideGivesOneExitAndOnAgainANewEnter) {
  ZoneScene s;
  s.At(0.0f, 2);
  GetParam().off(s);
  // At 0.5 the box would still be inside, so the exit can only come from the switch and not from
  // the move.
  s.At(0.5f, 3);
  EXPECT_EQ(Only(s.f.journal, "m."), (Journal{"enter:Zone", "exit:Zone"}));
  GetParam().on(s);
  s.At(0.0f, 2);
  EXPECT_EQ(Only(s.f.journal, "m."), (Journal{"enter:Zone", "exit:Zone", "enter:Zone"}));
}

// The pair is broken from either side, by collider, object or body. In the last case the boxes
// still overlap and both stay enabled, yet the trigger pair has to end because the zone is no
// longer a trigger.
INSTANTIATE_TEST_SUITE_P(
    Triggers, SwitchOffTest,
    testing::Values(
        SwitchOffCase{"TriggerDisabled", [](ZoneScene& s) { s.zone_collider->SetEnabled(false); },
                      [](ZoneScene& s) { s.zone_collider->SetEnabled(true); }},
        SwitchOffCase{"TriggerObjectDeactivated", [](ZoneScene& s) { s.zone.SetActive(false); },
                      [](ZoneScene& s) { s.zone.SetActive(true); }},
        SwitchOffCase{"BodyColliderDisabled",
                      [](ZoneScene& s) { s.mover_collider->SetEnabled(false); },
                      [](ZoneScene& s) { s.mover_collider->SetEnabled(true); }},
        SwitchOffCase{"BodyDisabled", [](ZoneScene& s) { s.mover_body->SetEnabled(false); },
                      [](ZoneScene& s) { s.mover_body->SetEnabled(true); }},
        SwitchOffCase{"TurnedSolid", [](ZoneScene& s) { s.zone_collider->SetTrigger(false); },
                      [](ZoneScene& s) { s.zone_collider->SetTrigger(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Triggers, DestroyingEitherSideWhileInsideTellsTheOtherOnce) {
  {
    ZoneScene s;
    s.At(0.0f, 2);
    // Only the surviving side is checked; each block has its own engine and journal, so the halves
    // do not mix.
    s.zone.Destroy();
    s.f.Steps(3);
    EXPECT_EQ(Only(s.f.journal, "m."), (Journal{"enter:Zone", "exit:Zone"}));
  }
  {
    ZoneScene s;
    s.At(0.0f, 2);
    // Destroys the collider alone. The object lives on, and the zone must still get its exit.
    s.mover_collider->Destroy();
    s.f.Steps(3);
    EXPECT_EQ(Only(s.f.journal, "z."), (Journal{"enter:Mover", "exit:Mover"}));
  }
}

// Destroys whatever trigger it enters, and switches off a collider it was given.
class Vandal : public Behaviour<Vandal> {
 public:
  void OnTriggerEnter(Collider& other) override {
    other.Object().Destroy();
    // Asked for afresh at each event, because the collider may have died since it was assigned;
    // Get then gives null.
    if (Collider* c = also_disable.Get()) c->SetEnabled(false);
  }
  Ref<Collider> also_disable;
};

TEST(Triggers, AReceiverMayDestroyAndDisableDuringDelivery) {
  ZoneScene s;
  SceneObject& second = s.f.Make("Second");
  Collider& second_collider = second.AddComponent<Collider>(Vec3(4.0f), Vec3(0.0f), true);
  second.AddComponent<PhysicsRecorder>(&s.f.journal, "s.");
  s.mover.AddComponent<Vandal>().also_disable = &second_collider;
  // Both zones lie at the origin, so the first enter already destroys one of them and switches off
  // the second while the events of the same step are being delivered. Which zone comes first is
  // left open, and the checks below only count lines.
  s.At(0.0f, 1);  // enters both in one step
  s.f.Steps(2);
  const Journal mover = Only(s.f.journal, "m.");
  EXPECT_EQ(std::count(mover.begin(), mover.end(), "enter:Zone"), 1);
  EXPECT_EQ(std::count(mover.begin(), mover.end(), "exit:Zone"), 1);
  EXPECT_EQ(std::count(mover.begin(), mover.end(), "exit:Second"), 1);
  EXPECT_EQ(s.f.engine.Find("Zone"), nullptr);
}

TEST(Triggers, ASceneChangeTellsOnlyWhatOutlivesIt) {
  PhysicsFixture f;
  auto mover = [&](SceneObject& object, const char* label) {
    object.AddComponent<Body>().SetKinematic(true);
    object.AddComponent<Collider>(Vec3(1.0f));
    object.AddComponent<PhysicsRecorder>(&f.journal, label);
  };
  f.engine.RegisterScene("Level", [&](Scene& scene) {
    SceneObject& zone = scene.CreateObject("Zone");
    zone.AddComponent<Collider>(Vec3(4.0f), Vec3(0.0f), true);
    zone.AddComponent<PhysicsRecorder>(&f.journal, "z.");
    mover(scene.CreateObject("Local"), "l.");
  });
  f.engine.RegisterScene("Empty", [](Scene&) {});
  f.engine.LoadSceneNow("Level");
  SceneObject& keeper = f.Make("Keeper");
  mover(keeper, "k.");
  // Moves the keeper out of the level, so it stays when the level goes. The zone and the local box
  // die with their scene.
  keeper.MarkPersistent();
  f.Steps(2);
  EXPECT_EQ(Only(f.journal, "k."), (Journal{"enter:Zone"}));
  // One enter for the local box and one for the keeper.
  EXPECT_EQ(Only(f.journal, "z.").size(), 2u);
  f.journal.clear();
  f.engine.LoadSceneNow("Empty");
  f.Steps(2);
  // Only the keeper hears of the end. Neither the zone nor the local box gets an exit line,
  // although their pairs end as well.
  EXPECT_EQ(f.journal, (Journal{"k.exit:Zone"}));
}

TEST(Triggers, ATrainCrossingAZoneEntersItOncePerCarEachWay) {
  PhysicsFixture f;
  TrackSegment& track = f.Track("Line", StraightTrack({}, 1000.0f));
  SceneObject& zone = f.Make("Zone");
  // The centre is raised by 2 m, so the zone spans 0 to 4 m in height and 399 to 401 m along the
  // track once placed.
  zone.AddComponent<Collider>(Vec3(6, 4, 2), Vec3(0, 2, 0), true);
  zone.AddComponent<PhysicsRecorder>(&f.journal, "z.");
  zone.SetPosition({0, 0, 400});
  Train train = f.MakeTrain();
  train.cars[0]->Object().AddComponent<PhysicsRecorder>(&f.journal, "engine.");
  train.consist->PlaceOnTrack(track, 300.0f);
  train.consist->SetSpeed(10.0f);
  f.Steps(1000);  // 200 m: all past the zone
  train.consist->SetSpeed(-10.0f);
  f.Steps(1000);
  EXPECT_EQ(Only(f.journal, "engine."),
            (Journal{"enter:Zone", "exit:Zone", "enter:Zone", "exit:Zone"}));
  const Journal seen = Only(f.journal, "z.");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "enter:Car1"), 2);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "exit:Car2"), 2);
  // Three cars, an enter and an exit each, on two passes: 3 * 2 * 2 = 12.
  EXPECT_EQ(seen.size(), 12u);
}

TEST(Triggers, ZonesOfEverySizeAndOnesChangedAfterEnableAreFound) {
  PhysicsFixture f;
  SceneObject& mover = f.Make("Mover");
  mover.AddComponent<Body>().SetKinematic(true);
  mover.AddComponent<Collider>(Vec3(1.0f));
  mover.AddComponent<PhysicsRecorder>(&f.journal, "m.");
  f.Make("Huge").AddComponent<Collider>(Vec3(5000, 10, 5000), Vec3(0.0f), true);
  SceneObject& far = f.Make("Moved");
  far.SetPosition({-100.0f, 0.0f, 0.0f});
  Collider& moved = far.AddComponent<Collider>(Vec3(2.0f), Vec3(0.0f), true);
  // This step lets the world take in the zone at its old place, so the change below has to update
  // what is already known.
  f.Steps(1);
  // The centre is relative to the object at x = -100, hence -100 + 400 = 300.
  moved.SetCenter({400.0f, 0.0f, 0.0f});  // now around x = 300
  mover.SetPosition({300.0f, 0.0f, 0.0f});
  f.Steps(1);
  // Leaves the moved zone but not the huge one, which reaches 2500 m each way from the origin.
  // That is why no exit from Huge is expected.
  mover.SetPosition({-2000.0f, 0.0f, 1500.0f});
  f.Steps(1);
  EXPECT_EQ(Only(f.journal, "m."), (Journal{"enter:Huge", "enter:Moved", "exit:Moved"}));
}

TEST(Contacts, AKinematicBoxLandingOnAStaticOneReportsItsPointsToBothSides) {
  PhysicsFixture f;
  SceneObject& table = f.Make("Table");
  table.AddComponent<Collider>(Vec3(4, 1, 4));
  auto& table_log = table.AddComponent<PhysicsRecorder>(&f.journal, "t.");
  SceneObject& box = f.Make("Box");
  box.AddComponent<Body>().SetKinematic(true);
  box.AddComponent<Collider>(Vec3(1.0f));
  auto& box_log = box.AddComponent<PhysicsRecorder>(&f.journal, "b.");
  // The table's top is at 0.5 and the bottom of the box at 1.1 - 0.5 = 0.6, so this step starts
  // with a gap of 0.1 m.
  box.SetPosition({1.0f, 1.1f, 0.5f});
  f.Steps(1);
  box.SetPosition({1.0f, 1.0f, 0.5f});  // its bottom on the table's top, at y = 0.5
  f.Steps(1);
  box.SetPosition({1.0f, 0.99f, 0.5f});  // still touching: no new contact
  f.Steps(3);
  // Both sides, in the order of the colliders' ids (which slots the process reused decides).
  EXPECT_THAT(f.journal, testing::UnorderedElementsAre("t.contact:Box", "b.contact:Table"));
  ASSERT_EQ(box_log.contacts.size(), 1u);
  const Contact& c = box_log.contacts[0];
  // The box lies wholly over the table, so the points are its four bottom corners: x is 0.5 or 1.5
  // and z is 0 or 1.
  ASSERT_EQ(c.points.size(), 4u);
  for (const Vec3& p : c.points) {
    EXPECT_NEAR(p.y, 0.5f, 1e-4f);
    EXPECT_NEAR(std::abs(p.x - 1.0f), 0.5f, 1e-4f);
    EXPECT_NEAR(std::abs(p.z - 0.5f), 0.5f, 1e-4f);
  }
  EXPECT_NEAR(glm::distance(c.normal, kUp), 0.0f, 1e-5f);  // from the table towards the box
  // The box came down 0.1 m within one step, and the velocity is that distance over the length of
  // the step.
  EXPECT_NEAR(c.relative_velocity.y, -0.1f / Clock::kPhysicsStep_s, 1e-2f);
  EXPECT_NEAR(glm::distance(table_log.contacts[0].normal, -kUp), 0.0f, 1e-5f);

  // A contact is reported when touching begins, so the pair has to be seen apart for a step before
  // it can count again.
  box.SetPosition({1.0f, 2.0f, 0.5f});  // apart, then down again: a new contact
  f.Steps(1);
  box.SetPosition({1.0f, 1.0f, 0.5f});
  f.Steps(1);
  EXPECT_EQ(box_log.contacts.size(), 2u);
}

TEST(Contacts, PartsOfOneBodyOrOneConsistNeverMeet) {
  PhysicsFixture f;
  TrackSegment& track = f.Track("Line", StraightTrack({}, 1000.0f));
  Train train = f.MakeTrain();
  for (Body* car : train.cars) {
    car->Object().AddComponent<PhysicsRecorder>(&f.journal, "");
    // A second box on each car reaching into the next car's box.
    car->Object().AddComponent<Collider>(Vec3(1, 1, 16), Vec3(0, 1, 0));
  }
  train.consist->PlaceOnTrack(track, 300.0f);
  train.consist->SetSpeed(5.0f);
  f.Steps(100);
  EXPECT_TRUE(f.journal.empty());
  // A contact with its own parts would have stopped the train, so the speed is checked along with
  // the empty journal.
  EXPECT_GT(train.consist->Speed(), 4.0f);
}

// Moves its object along x each frame, as a tween would.
class Crosser : public Behaviour<Crosser> {
 public:
  void OnUpdate() override { Object().Translate({speed_mps * Time().DeltaTime(), 0, 0}); }
  float speed_mps = 0.0f;
};

TEST(Contacts, AKinematicBodyMovedEveryFrameReportsItsVelocity) {
  PhysicsFixture f;
  // A frame moves the car by 3 / 60 = 0.05 m. Dividing the moves that fall into a 0.02 s step by
  // its length would give 2.5 m/s after one frame and 5 m/s after two, so the expected 3 m/s needs
  // the motion to be evened out over time.
  f.backend.SetFrameLength(1.0f / 60.0f);  // frames and steps out of step
  SceneObject& car = f.Make("Car");
  Body& body = car.AddComponent<Body>();
  body.SetKinematic(true);
  car.AddComponent<Crosser>().speed_mps = 3.0f;
  f.Steps(30);
  EXPECT_NEAR(body.Velocity().x, 3.0f, 1e-3f);
  EXPECT_NEAR(glm::length(body.AngularVelocity()), 0.0f, 1e-4f);
}

struct BufferCase {
  const char* name;
  bool own;  // the box belongs to the train's own last car
};

class BufferTest : public testing::TestWithParam<BufferCase> {};

TEST_P(BufferTest, ASolidBoxAcrossTheTrackStopsTheTrainUnlessItIsTheTrainsOwn) {
  PhysicsFixture f;
  TrackSegment& track = f.Track("Line", StraightTrack({}, 1000.0f));
  Train train = f.MakeTrain();
  // The engine pulls for the whole run, so a train that stands at the end is held by the buffer
  // and has not merely rolled out.
  train.driver->torque_nm = 1000.0f;
  auto& engine_log = train.cars[0]->Object().AddComponent<PhysicsRecorder>(&f.journal, "engine.");
  // As a child of the last car the buffer counts as part of the consist, which makes it no
  // obstacle and keeps contacts silent.
  SceneObject& buffer =
      GetParam().own ? f.Make("Buffer", &train.cars.back()->Object()) : f.Make("Buffer");
  // Across the track 80 m ahead; the train's own one rides along with it.
  buffer.SetPosition({0, 0, 380});
  buffer.AddComponent<Collider>(Vec3(4, 2, 1), Vec3(0, 1, 0));
  buffer.AddComponent<PhysicsRecorder>(&f.journal, "buffer.");
  train.consist->PlaceOnTrack(track, 300.0f);
  f.Steps(1000);
  if (GetParam().own) {
    EXPECT_GT(train.consist->Speed(), 10.0f);
    EXPECT_TRUE(f.journal.empty());
    return;
  }
  // Exactly zero, for the wheels too, although the torque is still applied.
  EXPECT_EQ(train.consist->Speed(), 0.0f);
  EXPECT_EQ(train.wheels[0]->Velocity(), Vec3(0.0f));
  // The car's box front (origin + 5.9 m) rests on the buffer's face at z = 379.5.
  EXPECT_NEAR(train.cars[0]->Object().Position().z + PhysicsFixture::kBoxHalfLength_m, 379.5f,
              1e-3f);
  // One contact for each side, however long the train goes on pushing against the buffer.
  EXPECT_THAT(f.journal,
              testing::UnorderedElementsAre("engine.contact:Buffer", "buffer.contact:Car0"));
  ASSERT_EQ(engine_log.contacts.size(), 1u);
  EXPECT_FALSE(engine_log.contacts[0].points.empty());
  for (const Vec3& p : engine_log.contacts[0].points)
    EXPECT_NEAR(p.z, 379.5f, 1e-2f);
  // Taken from before the stop; after it the velocity would be zero.
  EXPECT_GT(engine_log.contacts[0].relative_velocity.z, 1.0f);  // as it struck
  // The normal points towards the receiver, here from the buffer back to the engine, against the
  // direction of travel.
  EXPECT_NEAR(engine_log.contacts[0].normal.z, -1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Contacts, BufferTest,
                         testing::Values(BufferCase{"Foreign", false}, BufferCase{"Own", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Contacts, AVehicleDrivenAcrossTheTrackStopsTheTrainWithAContact) {
  PhysicsFixture f;
  f.backend.SetFrameLength(1.0f / 60.0f);
  TrackSegment& track = f.Track("Line", StraightTrack({}, 1000.0f));
  Train train = f.MakeTrain();
  auto& engine_log = train.cars[0]->Object().AddComponent<PhysicsRecorder>(&f.journal, "");
  train.consist->PlaceOnTrack(track, 300.0f);
  train.consist->SetSpeed(10.0f);
  SceneObject& lorry = f.Make("Lorry");
  lorry.AddComponent<Body>().SetKinematic(true);
  lorry.AddComponent<Collider>(Vec3(4, 2, 2), Vec3(0, 1, 0));
  lorry.AddComponent<Crosser>().speed_mps = 4.0f;
  // At 4 m/s the lorry's centre crosses the track after 2.5 s. It is 4 m wide, so it covers the
  // middle of the track from 2 to 3 s, which is when the train arrives at 10 m/s.
  lorry.SetPosition({-10.0f, 0.0f, 330.0f});  // reaches the track as the train does
  // Runs whole frames, since the lorry moves in its update hook. It goes on moving after the hit,
  // and still only one contact is expected.
  f.backend.RunFor(6.0);
  EXPECT_EQ(train.consist->Speed(), 0.0f);
  ASSERT_EQ(engine_log.contacts.size(), 1u);
  EXPECT_EQ(f.journal, (Journal{"contact:Lorry"}));
  // Relative to the lorry, the car moves forward and against the lorry's travel.
  EXPECT_NEAR(engine_log.contacts[0].relative_velocity.x, -4.0f, 0.1f);
  EXPECT_GT(engine_log.contacts[0].relative_velocity.z, 5.0f);
}

}  // namespace
}  // namespace sw::test
