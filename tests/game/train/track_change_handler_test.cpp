#include "game/train/track_change_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/slider.h"
#include "tests/game/train/train_fixture.h"

namespace game::test {
namespace {

using sw::Collider;
using sw::SceneObject;
using sw::TrackSegment;
using sw::Vec3;

constexpr float kCruise_mps = 10.0f;

// A line up to z 200 where a junction splits it: straight on, the current track (three short
// segments, then a long one); to the right, the new branch (a curve, then a straight). The scene
// leaves the first three current segments off and the branch on, for the junction to set. The
// junction object holds its arrow (first child) and its enable volume at z 165; the disable
// volume lies at z 190, still before the split. A two-car train with its trigger handler on the
// engine stands with its front at z 150; the junction slider is the gameplay controller's.
struct JunctionScene : sw::test::PhysicsFixture {
  GamePlayManager* manager = nullptr;
  sw::Slider* slider = nullptr;
  TrackSegment* line = nullptr;
  std::vector<TrackSegment*> current;  // straight on
  std::vector<TrackSegment*> branch;   // to the right
  SceneObject* junction = nullptr;
  SceneObject* arrow = nullptr;
  TriggerPropertiesForTrain* enable = nullptr;
  TrackChangeHandler* handler = nullptr;
  sw::test::Train train;

  explicit JunctionScene(eDIRECTION_TO_CHANGE direction = eDIRECTION_TO_CHANGE::Right,
                         bool with_new_track = true) {
    ResetRunStatics();
    manager = &TrainScene::MakeManager(engine);
    slider = &Make("DirectionChangeSlider").AddComponent<sw::Slider>();
    slider->SetRange(-1.0f, 1.0f);
    manager->_gDirectionChangeSlider = slider;

    scene().BeginBatch();  // the junction reads its scene values when created
    const sw::TrackPiece approach = sw::StraightTrack({}, 200.0f);
    line = &Track("Line", approach);
    SceneObject& current_track = Make("CurrentTrack");
    sw::TrackPose pose = approach.end;
    for (float length_m : {20.0f, 20.0f, 20.0f, 200.0f}) {
      const sw::TrackPiece piece = sw::StraightTrack(pose, length_m);
      SceneObject& segment = Make("Current" + std::to_string(current.size()), &current_track);
      current.push_back(&TrackSegment::Build(segment, piece.points));
      if (current.size() <= 3) segment.GetComponent<Collider>()->SetEnabled(false);
      pose = piece.end;
    }
    SceneObject& new_track = Make("NewTrack");
    const sw::TrackPiece curve = sw::ArcTrack(approach.end, 150.0f, 30.0f, sw::TurnSide::kRight);
    branch.push_back(&TrackSegment::Build(Make("Branch0", &new_track), curve.points));
    branch.push_back(&TrackSegment::Build(Make("Branch1", &new_track),
                                          sw::StraightTrack(curve.end, 200.0f).points));
    TrackSegment::Connect(*line, *current[0]);
    TrackSegment::Connect(*line, *branch[0]);
    for (size_t i = 0; i + 1 < current.size(); ++i)
      TrackSegment::Connect(*current[i], *current[i + 1]);
    TrackSegment::Connect(*branch[0], *branch[1]);

    junction = &Make("Junction");
    arrow = &Make("Arrow", junction);
    handler = &junction->AddComponent<TrackChangeHandler>();
    handler->_CurrentTrack = &current_track;
    if (with_new_track) handler->_NewTrack = &new_track;
    SceneObject& volume = AddVolume("Enable", 165.0f, junction);
    enable = &volume.AddComponent<TriggerPropertiesForTrain>();
    enable->mTriggerState = eTRIGGER_STATE::DirectionChangeEnable;
    enable->mDirection = direction;
    AddVolume("Disable", 190.0f).AddComponent<TriggerPropertiesForTrain>().mTriggerState =
        eTRIGGER_STATE::DirectionChangeDisable;
    scene().EndBatch();

    train = MakeTrain({.cars = 2});
    train.consist->PlaceOnTrack(*line, 150.0f);
    train.cars[0]->Object().AddComponent<TrainCollisionHandler>().IsEngine = true;
  }

  SceneObject& AddVolume(const std::string& name, float z_m, SceneObject* parent = nullptr) {
    SceneObject& volume = Make(name, parent);
    volume.SetPosition({0.0f, 1.5f, z_m});
    volume.AddComponent<Collider>(Vec3(6.0f, 4.0f, 2.0f), Vec3(0.0f), true);
    return volume;
  }

  // Drives on until `done` holds, at most `max_steps`; false when it never held.
  template <class Done>
  bool DriveUntil(Done done, int max_steps = 3000) {
    train.consist->SetSpeed(kCruise_mps);
    for (int i = 0; i < max_steps && !done(); ++i)
      Steps(1);
    return done();
  }
  void DriveIntoJunctionZone() {
    ASSERT_TRUE(DriveUntil([&] { return manager->PathChanger_obj == junction; }));
  }
  // The slider at `value`, read as the controller reads it each frame.
  void Swipe(float value) {
    slider->SetValue(value);
    manager->OnDirectionChangeSlider();
  }
  bool Solid(const std::vector<TrackSegment*>& segments, size_t count) const {
    for (size_t i = 0; i < count; ++i) {
      if (!segments[i]->IsSolid()) return false;
    }
    return true;
  }
  bool NoneSolid(const std::vector<TrackSegment*>& segments, size_t count) const {
    for (size_t i = 0; i < count; ++i) {
      if (segments[i]->IsSolid()) return false;
    }
    return true;
  }
  // The last current segment is never the junction's to switch.
  bool Unswitched() const {
    return arrow->IsActiveSelf() && Solid(current, 4) && NoneSolid(branch, 2);
  }
  bool Switched() const {
    return !arrow->IsActiveSelf() && NoneSolid(current, 3) && current[3]->IsSolid() &&
           Solid(branch, 2);
  }
};

TEST(Junction, StartsStraightOnAndItsTrackSwitchTurnsTheBranchOn) {
  JunctionScene s;
  EXPECT_TRUE(s.Unswitched());
  s.handler->OnChangeTrackClick();
  EXPECT_TRUE(s.NoneSolid(s.current, 3));
  EXPECT_TRUE(s.current[3]->IsSolid());
  EXPECT_TRUE(s.Solid(s.branch, 2));
}

TEST(Junction, WithoutItsNewBranchItTouchesNoSegment) {
  JunctionScene s(eDIRECTION_TO_CHANGE::Right, false);
  EXPECT_TRUE(s.NoneSolid(s.current, 3));
  EXPECT_TRUE(s.Solid(s.branch, 2));
  s.handler->OnChangeTrackClick();
  EXPECT_TRUE(s.NoneSolid(s.current, 3));
  EXPECT_TRUE(s.Solid(s.branch, 2));
}

struct SwipeCase {
  const char* name;
  eDIRECTION_TO_CHANGE direction;
  bool fake;
  eDIRECTION_TO_CHANGE fake_direction;
  float swipe;
  bool switches;
};

class SwipeTest : public testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeTest, OnlyASwipePastTheThresholdTowardsTheExpectedBranchSwitches) {
  const SwipeCase& c = GetParam();
  JunctionScene s(c.direction);
  s.enable->mb_IsFakeDirectionAvalaiable = c.fake;
  s.enable->mFakeDirection = c.fake_direction;
  s.DriveIntoJunctionZone();
  s.Swipe(c.swipe);
  EXPECT_EQ(s.Switched(), c.switches);
  EXPECT_EQ(s.Unswitched(), !c.switches);
}

constexpr auto kNone = eDIRECTION_TO_CHANGE::None;
constexpr auto kLeft = eDIRECTION_TO_CHANGE::Left;
constexpr auto kRight = eDIRECTION_TO_CHANGE::Right;

INSTANTIATE_TEST_SUITE_P(
    Junction, SwipeTest,
    testing::Values(SwipeCase{"RightAtExactlyTheThreshold", kRight, false, kNone, 0.1f, false},
                    SwipeCase{"LeftAtExactlyTheThreshold", kLeft, false, kNone, -0.1f, false},
                    SwipeCase{"RightJustPastIt", kRight, false, kNone, 0.11f, true},
                    SwipeCase{"LeftAllTheWay", kLeft, false, kNone, -1.0f, true},
                    SwipeCase{"TheOtherWay", kRight, false, kNone, -0.5f, false},
                    SwipeCase{"FakeJunctionSwipedTheWayItsLampShows", kLeft, true, kRight, -0.5f,
                              false},
                    SwipeCase{"FakeJunctionSwipedTheWayItExpects", kLeft, true, kRight, 0.5f, true},
                    SwipeCase{"NothingExpected", kNone, false, kNone, 0.5f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Junction, TheWrongWayFirstThenTheRightWayWhileArmedSwitches) {
  JunctionScene s(kLeft);
  s.DriveIntoJunctionZone();
  s.Swipe(0.6f);
  EXPECT_TRUE(s.Unswitched());
  s.Swipe(-0.6f);
  EXPECT_TRUE(s.Switched());
  s.Swipe(-0.6f);  // held on: the switch repeats harmlessly
  EXPECT_TRUE(s.Switched());
}

class BranchTest : public testing::TestWithParam<bool> {};

TEST_P(BranchTest, EveryCarOfTheTrainFollowsTheBranchTheJunctionIsSetTo) {
  const bool switched = GetParam();
  JunctionScene s;
  s.DriveIntoJunctionZone();
  if (switched) s.Swipe(0.5f);
  const TrackSegment* last = switched ? s.branch[1] : s.current[3];
  ASSERT_TRUE(s.DriveUntil([&] {
    return s.train.consist->FrontSegment() == last &&
           s.train.cars[1]->Object().Position().z > 300.0f;
  }));
  const TrackSegment& taken = switched ? *s.branch[1] : *s.current[3];
  const TrackSegment& other = switched ? *s.current[3] : *s.branch[1];
  for (sw::Body* car : s.train.cars) {
    const Vec3 at = car->Object().Position();
    EXPECT_LT(sw::test::PhysicsFixture::OffTrack(taken, at), 0.05f) << car->Object().Name();
    EXPECT_GT(sw::test::PhysicsFixture::OffTrack(other, at), 1.0f) << car->Object().Name();
  }
  EXPECT_GT(s.train.consist->Speed(), 0.0f);  // it never met a dead end
}

INSTANTIATE_TEST_SUITE_P(Junction, BranchTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Switched" : "StraightOn"; });

}  // namespace
}  // namespace game::test
