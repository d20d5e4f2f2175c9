/*
 * Feeds raw touch, key, back and wheel events and checks what the input state shows in each frame.
 * Fed events wait until BeginFrame turns them into the state of that frame, so the tests feed,
 * begin a frame and then query. Moves and wheel notches within a frame are merged, while presses
 * and releases that come too fast are spread over several frames so that none is lost. The last
 * test lets the engine's own frames do the turning and reads the result from a component.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/core/fixture.h"

namespace sw::test {
namespace {

constexpr auto kBegan = TouchPhase::kBegan;
constexpr auto kMoved = TouchPhase::kMoved;
constexpr auto kStationary = TouchPhase::kStationary;
constexpr auto kEnded = TouchPhase::kEnded;
constexpr auto kCancelled = TouchPhase::kCancelled;

// The phase of touch `id` this frame, or nullopt when it is absent.
std::optional<TouchPhase> PhaseOf(const Input& input, int id) {
  const Touch* t = input.FindTouch(id);
  return t ? std::optional(t->phase) : std::nullopt;
}

TEST(InputTouches, PhasesOverFrames) {
  Input input;
  input.FeedTouch(3, kBegan, {10, 20});
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 1u);
  EXPECT_EQ(input.Touches()[0].phase, kBegan);
  EXPECT_EQ(input.Touches()[0].position, Vec2(10, 20));

  input.BeginFrame();  // held, no event
  EXPECT_EQ(PhaseOf(input, 3), kStationary);

  input.FeedTouch(3, kMoved, {15, 20});
  input.FeedTouch(3, kMoved, {18, 24});  // several moves in one frame add up
  input.BeginFrame();
  EXPECT_EQ(PhaseOf(input, 3), kMoved);
  // Measured from the position of the last frame, not from the last event: 18 - 10 = 8 and 24 - 20
  // = 4.
  EXPECT_EQ(input.FindTouch(3)->delta, Vec2(8, 4));
  EXPECT_EQ(input.FindTouch(3)->start_position, Vec2(10, 20));

  input.FeedTouch(3, kMoved, {18, 24});  // a move to where it is stays stationary
  input.BeginFrame();
  EXPECT_EQ(PhaseOf(input, 3), kStationary);
  EXPECT_EQ(input.FindTouch(3)->delta, Vec2(0, 0));

  // The end brings its own position, which counts even though no move led there.
  input.FeedTouch(3, kEnded, {30, 40});
  input.BeginFrame();
  EXPECT_EQ(PhaseOf(input, 3), kEnded);
  EXPECT_EQ(input.FindTouch(3)->position, Vec2(30, 40));

  // An ended touch is shown for one frame and then dropped.
  input.BeginFrame();
  EXPECT_EQ(PhaseOf(input, 3), std::nullopt);
  EXPECT_EQ(input.Primary(), nullptr);
}

TEST(InputTouches, OnePhaseChangePerFrameSoShortTapsAreSeen) {
  Input input;
  // A tap shorter than a frame, then the same id pressing again at once.
  input.FeedTouch(0, kBegan, {1, 1});
  // Gets no frame of its own: the end behind it is taken in the same frame, so the second frame
  // shows the touch ended at (3, 3).
  input.FeedTouch(0, kMoved, {2, 2});
  input.FeedTouch(0, kEnded, {3, 3});
  // Has to wait for the third frame, since the second already carries the end of the earlier tap.
  input.FeedTouch(0, kBegan, {9, 9});
  struct Frame {
    std::optional<TouchPhase> phase;
    Vec2 position;
  };
  const std::vector<Frame> expected = {
      {kBegan, {1, 1}}, {kEnded, {3, 3}}, {kBegan, {9, 9}}, {kStationary, {9, 9}}};
  for (size_t frame = 0; frame < expected.size(); ++frame) {
    input.BeginFrame();
    SCOPED_TRACE(frame);
    // Must stop the test on a mismatch, because the next line dereferences the touch.
    ASSERT_EQ(PhaseOf(input, 0), expected[frame].phase);
    EXPECT_EQ(input.FindTouch(0)->position, expected[frame].position);
  }
}

TEST(InputTouches, UnknownIdsAndRepeatedBegins) {
  Input input;
  input.FeedTouch(7, kMoved, {5, 5});  // a move with no touch (a hovering mouse) is dropped
  input.FeedTouch(8, kEnded, {5, 5});
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0u);

  input.FeedTouch(1, kBegan, {0, 0});
  input.FeedTouch(2, kBegan, {50, 0});
  input.BeginFrame();
  input.FeedTouch(1, kBegan, {4, 0});  // a begin for a held touch: its end was missed; a move
  input.FeedTouch(2, kCancelled, {50, 0});
  input.BeginFrame();
  EXPECT_EQ(PhaseOf(input, 1), kMoved);
  EXPECT_EQ(PhaseOf(input, 2), kCancelled);
  EXPECT_EQ(input.Primary()->id, 1);  // the first touch stays first
  // A cancelled touch lasts one frame, just like an ended one, which leaves touch 1.
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 1u);
}

TEST(InputTouches, PrimaryIsTheEarliestTouchStillDown) {
  Input input;
  // The later touch gets the lower id, which shows that age decides and not the id.
  input.FeedTouch(5, kBegan, {0, 0});
  input.BeginFrame();
  input.FeedTouch(2, kBegan, {1, 1});
  input.BeginFrame();
  EXPECT_EQ(input.Primary()->id, 5);
  input.FeedTouch(5, kEnded, {0, 0});
  input.BeginFrame();
  EXPECT_EQ(input.Primary()->id, 5);  // still there for its end frame
  input.BeginFrame();
  EXPECT_EQ(input.Primary()->id, 2);
}

TEST(InputKeys, PressedHeldReleased) {
  Input input;
  input.FeedKey(Key::kSpace, true);
  input.BeginFrame();
  EXPECT_TRUE(input.KeyPressed(Key::kSpace));
  EXPECT_TRUE(input.KeyHeld(Key::kSpace));

  input.FeedKey(Key::kSpace, true);  // key repeat
  input.BeginFrame();
  EXPECT_FALSE(input.KeyPressed(Key::kSpace));
  EXPECT_TRUE(input.KeyHeld(Key::kSpace));

  input.FeedKey(Key::kSpace, false);
  input.BeginFrame();
  EXPECT_TRUE(input.KeyReleased(Key::kSpace));
  EXPECT_FALSE(input.KeyHeld(Key::kSpace));
  input.BeginFrame();
  EXPECT_FALSE(input.KeyReleased(Key::kSpace));
  EXPECT_FALSE(input.KeyHeld(Key::kUp));
}

TEST(InputKeys, PressAndReleaseWithinAFrameSpanTwoFrames) {
  Input input;
  input.FeedKey(Key::kF11, true);
  // The release is held back to the second frame; otherwise code that polls once a frame would
  // miss the press.
  input.FeedKey(Key::kF11, false);
  input.FeedKey(Key::kA, false);  // a release of a key not held is dropped
  input.BeginFrame();
  EXPECT_TRUE(input.KeyPressed(Key::kF11));
  EXPECT_TRUE(input.KeyHeld(Key::kF11));
  EXPECT_FALSE(input.KeyReleased(Key::kA));
  input.BeginFrame();
  EXPECT_TRUE(input.KeyReleased(Key::kF11));
  EXPECT_FALSE(input.KeyHeld(Key::kF11));
}

TEST(InputBack, OnePressPerFrame) {
  Input input;
  input.FeedBack();
  // Back presses are queued and not merged, so two of them fill two frames and the third shows
  // none.
  input.FeedBack();
  std::vector<bool> seen;
  for (int i = 0; i < 3; ++i) {
    input.BeginFrame();
    seen.push_back(input.BackPressed());
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
}

// What a component sees in its update hook, frame by frame.
class TouchWatcher : public Behaviour<TouchWatcher> {
 public:
  explicit TouchWatcher(std::vector<std::optional<TouchPhase>>* seen) : seen_(seen) {}
  void OnUpdate() override { seen_->push_back(PhaseOf(GetEngine().GetInput(), 0)); }

 private:
  // Borrowed from the test, which declares it ahead of the component and reads it after the
  // frames.
  std::vector<std::optional<TouchPhase>>* seen_;
};

TEST(InputWheel, NotchesOfAFrameAddUpAndLastOneFrame) {
  Input input;
  input.FeedWheel(1.0f);
  input.FeedWheel(-3.0f);
  input.BeginFrame();
  EXPECT_FLOAT_EQ(input.WheelDelta(), -2.0f);
  // With no new notches the delta falls back to zero instead of keeping the last sum.
  input.BeginFrame();
  EXPECT_FLOAT_EQ(input.WheelDelta(), 0.0f);
}

TEST(InputEngine, FramesTurnFedEventsIntoState) {
  EngineFixture f;
  std::vector<std::optional<TouchPhase>> seen;
  f.Make("Watcher").AddComponent<TouchWatcher>(&seen);
  Input& input = f.engine.GetInput();
  EXPECT_EQ(input.ScreenSize(), Vec2(1280, 720));
  f.backend.RunFrames(1);
  // Fed between frames and seen by the very next update, so the engine turns events into state
  // before the update hooks run. The five updates see none, began, stationary, ended, none.
  input.FeedTouch(0, kBegan, {100, 100});
  f.backend.RunFrames(2);
  input.FeedTouch(0, kEnded, {100, 100});
  f.backend.RunFrames(2);
  EXPECT_EQ(seen, (std::vector<std::optional<TouchPhase>>{std::nullopt, kBegan, kStationary, kEnded,
                                                          std::nullopt}));
}

}  // namespace
}  // namespace sw::test
