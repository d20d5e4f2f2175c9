/*
 * Runs the showroom scene frame by frame and measures where its camera, viewpoints, turntable and
 * curtain end up. Each train has an anchor that the camera follows, and a drag moves that anchor
 * rather than the camera, so the drag tests read the anchor's local position. The scene has to be
 * loaded before the handler or camera is used, as both belong to it.
 */
#include <cmath>

#include "game/frontend/center_base_rotation.h"
#include "tests/game/frontend/showroom_fixture.h"

namespace game::test {
namespace {

using sw::Vec2;
using sw::Vec3;

SelectionTrainScript& TrainAnchors(TrainSelectionHandler& handler, int index) {
  return *handler._selectionTrainScrs[static_cast<size_t>(index)].Get();
}

// Returns a copy, so a start position kept by a test does not change when the anchor is dragged.
Vec3 AnchorAt(TrainSelectionHandler& handler, int index) {
  return TrainAnchors(handler, index).TrainFrontViewCameraPos->LocalPosition();
}

// The camera stands at the train's anchor and looks at its engine.
void ExpectViewing(sw::SceneObject& camera, SelectionTrainScript& train) {
  const Vec3 anchor = train.TrainFrontViewCameraPos->Position();
  EXPECT_LT(glm::distance(camera.Position(), anchor), 0.3f);
  const Vec3 to_engine = glm::normalize(train.TrainEngineTarget->Position() - camera.Position());
  // A dot product of 0.99 leaves about 8 degrees for a camera that is still easing in.
  EXPECT_GT(glm::dot(camera.Forward(), to_engine), 0.99f);
}

TEST_F(ShowroomTest, CameraFliesToTheTrainOnShowAndOnToTheNext) {
  Open(3);
  // Added to the wait in Open so that the eased flight has time to settle at the anchor.
  backend.RunFor(2.0);
  sw::SceneObject& camera = Camera().Object();
  ExpectViewing(camera, TrainAnchors(Handler(), 3));
  Tap("Next");
  backend.RunFor(3.0);
  ExpectViewing(camera, TrainAnchors(Handler(), 4));
}

TEST_F(ShowroomTest, DragMovesTheViewpointWithinItsBoxOnlyFromInsideTheScreen) {
  Open(2);
  const Vec3 start = AnchorAt(Handler(), 2);
  struct Case {
    const char* what;
    Vec2 from;
    Vec2 to;
    Vec2 moved;  // x and y of the anchor, from where it was
  };
  // The inner area is x 160..1120, y 72..648 on the 1280x720 screen.
  const Case cases[] = {
      {"small step", {640, 360}, {690, 335}, {1.0f, 0.5f}},
      {"far right stops at +2", {400, 360}, {1270, 360}, {2.0f, 0.0f}},
      {"far left stops at -2", {1000, 360}, {10, 360}, {-2.0f, 0.0f}},
      {"finger up stops at the floor", {640, 150}, {640, 710}, {0.0f, -start.y}},
      {"finger down stops 3 above", {640, 640}, {640, 5}, {0.0f, 3.0f}},
      {"from the left eighth", {159, 360}, {900, 300}, {0.0f, 0.0f}},
      {"from the right eighth", {1121, 360}, {700, 300}, {0.0f, 0.0f}},
      {"from the bottom tenth", {640, 71}, {700, 400}, {0.0f, 0.0f}},
      {"from the top tenth", {640, 649}, {700, 400}, {0.0f, 0.0f}},
      {"on the edge of the area", {160, 72}, {185, 72}, {0.5f, 0.0f}},
  };
  // A pixel is worth 0.02 units, with the vertical direction reversed: 50 px right and 25 px down
  // give +1.0 and +0.5. The far right drag of 870 px would give 17.4 and is held at 2. Only the
  // point where the finger comes down must lie in the inner area; the drag may end outside it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case measures from the same start, so the previous drag has to be undone first.
    TrainAnchors(Handler(), 2).ResetToOriginalPos();
    Drag(c.from, c.to);
    const Vec3 now = AnchorAt(Handler(), 2);
    EXPECT_NEAR(now.x - start.x, c.moved.x, 1e-3f);
    EXPECT_NEAR(now.y - start.y, c.moved.y, 1e-3f);
    EXPECT_FLOAT_EQ(now.z, start.z);
  }
}

TEST_F(ShowroomTest, DragWaitsWhileTheTrainChangesAndDraggedNeighboursAreReset) {
  Open(2);
  sw::Input& input = engine.GetInput();
  const Vec3 first_start = AnchorAt(Handler(), 2);
  input.FeedTouch(2, sw::TouchPhase::kBegan, {640, 360});
  backend.RunFrames(1);
  input.FeedTouch(2, sw::TouchPhase::kMoved, {690, 360});
  backend.RunFrames(1);
  EXPECT_NEAR(AnchorAt(Handler(), 2).x - first_start.x, 1.0f, 1e-3f);

  // The finger keeps going and lifts while the next train comes: nothing moves.
  Handler().OnButtonClick("Next");
  // Taken after the step but before the finger moves again, so any change seen below comes from
  // the old drag.
  const Vec3 second_start = AnchorAt(Handler(), 3);
  input.FeedTouch(2, sw::TouchPhase::kMoved, {900, 200});
  backend.RunFrames(1);
  input.FeedTouch(2, sw::TouchPhase::kEnded, {900, 200});
  backend.RunFrames(1);
  EXPECT_EQ(AnchorAt(Handler(), 3), second_start);
  // The train left behind has its viewpoint back.
  EXPECT_EQ(AnchorAt(Handler(), 2), first_start);

  // Once look-around is back, a new drag starts where its finger comes down.
  backend.RunFor(kStepBusy_s + 1.0);
  ASSERT_TRUE(Handler().mb_IsCameraRotationEnable);
  Drag({300, 500}, {325, 500}, 1);
  // The new drag covers 25 px, which is 0.5 units. Measured from the old finger position at x 900,
  // it would instead run far left and stop at -2.
  EXPECT_NEAR(AnchorAt(Handler(), 3).x - second_start.x, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(AnchorAt(Handler(), 3).y, second_start.y);
}

TEST_F(ShowroomTest, WithoutAnAnchorTheCameraGoesToTheOverviewMoreSlowly) {
  Open(0);
  TrainSelectionCamera& camera = Camera();
  sw::SceneObject* looked_at = camera.target.Get();
  camera.ChangeTrainCamera(nullptr, nullptr);
  EXPECT_FLOAT_EQ(camera.fHeightDamping, TrainSelectionCamera::kStaticFollowRate);
  // Passing no target keeps the old one, so the camera goes on looking at the same object while it
  // moves to the overview.
  EXPECT_EQ(camera.target.Get(), looked_at);
  // The overview is approached at the slower kStaticFollowRate, so this wait is longer than the
  // ones for a train.
  backend.RunFor(6.0);
  EXPECT_LT(glm::distance(camera.Object().Position(), camera._StaticPos->Position()), 0.5f);
}

TEST_F(ShowroomTest, TurntableTurnsSteadilyAboutItsUpright) {
  Open(0);
  sw::SceneObject* deck = engine.Find("TurntableDeck");
  ASSERT_NE(deck, nullptr);
  const float speed = deck->GetComponent<CenterBaseRotation>()->f_RotationSpeed;
  const float before = sw::ToEulerDegrees(deck->LocalRotation()).y;
  backend.RunFor(2.0);
  const Vec3 after = sw::ToEulerDegrees(deck->LocalRotation());
  // Adding 360 before the remainder handles a turn past zero: from 350 to 10 degrees gives 20, not
  // -340. The turn in 2 s must stay under a full circle.
  EXPECT_NEAR(std::fmod(after.y - before + 360.0f, 360.0f), 2.0f * speed, 0.5f);
  // Moves the angle into a range around zero, so 359.9995 reads as -0.0005 and not as a large
  // tilt.
  EXPECT_NEAR(std::fmod(after.x + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
  EXPECT_NEAR(std::fmod(after.z + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
}

TEST_F(ShowroomTest, CurtainRisesAtStartAndFallsBeforeTheShowroomLeaves) {
  // All but a sliver at the bottom of the 720-pixel screen.
  auto covered = [&] {
    // Screen y grows upward, so min.y is the curtain's lower edge. A curtain that is not found
    // counts as not covering.
    const auto curtain = engine.Ui().FindTopmost("FadePanel");
    return curtain && curtain->screen_rect.min.y <= 10.0f;
  };
  engine.LoadSceneNow(kTrainSelectionScene);
  backend.RunFrames(1);
  EXPECT_TRUE(covered());
  backend.RunFor(1.0);
  EXPECT_FALSE(covered());
  // Brings the total past 1.75 s, before which the Back click would be ignored.
  backend.RunFor(1.0);
  Handler().OnButtonClick("Back");
  // Just short of the half second after which the scene changes, so the curtain must already be
  // down while the showroom is still active.
  backend.RunFor(0.48);
  EXPECT_EQ(SceneName(), kTrainSelectionScene);
  EXPECT_TRUE(covered());
}

}  // namespace
}  // namespace game::test
