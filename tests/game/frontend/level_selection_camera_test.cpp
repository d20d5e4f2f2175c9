/*
 * Drags, flings, scrolls and pages the level map on a headless backend and checks where its
 * anchor, camera and board end up. The shared fixture opens the map; input moves the drag anchor,
 * and the main camera trails after it. Tests read the anchor before and after a gesture, and run
 * the backend until one glide has died down before they measure the next. The paging arrows are
 * called directly on a board object made for that test.
 */
#include <gtest/gtest.h>

#include "game/frontend/levelbtns.h"
#include "platform/tween/tween_system.h"
#include "tests/game/frontend/level_map_fixture.h"

namespace game::test {
namespace {

constexpr float kMiddleY = 360.0f;  // of the 720-pixel-high headless screen

// A tenth of 720 is 72, so presses at 72 and 648 still fall in the dead bands while 73 and 647
// scroll. The second of running after each lift ends the glide, so the next case starts from a
// resting anchor.
TEST_F(LevelMapTest, PressesInTheTopAndBottomTenthNeverScroll) {
  OpenInteractive();
  const std::vector<std::pair<float, bool>> cases{{71.0f, false}, {72.0f, false},  {73.0f, true},
                                                  {647.0f, true}, {648.0f, false}, {700.0f, false}};
  for (const auto& [y, scrolls] : cases) {
    const float before = AnchorX();
    Press({600.0f, y});
    MoveTo({500.0f, y});
    EXPECT_EQ(AnchorX() > before, scrolls) << "press at y " << y;
    Lift({500.0f, y});
    backend.RunFor(1.0);
  }
}

TEST_F(LevelMapTest, TheAnchorMovesWithTheFingerAndGlidesAfterRelease) {
  OpenInteractive();
  Named("DragAnchor").SetPosition({kLeftLimit + 1.0f, 1.0f, -10.0f});  // room for the glide
  const float start = AnchorX();
  Press({600.0f, kMiddleY});
  EXPECT_FLOAT_EQ(AnchorX(), start);
  MoveTo({500.0f, kMiddleY});
  // The anchor moves against the finger by 100 pixels * 2 * 0.0053 = 1.06.
  EXPECT_NEAR(AnchorX() - start, 1.06f, 1e-4f) << "finger left, map right";
  Lift({500.0f, kMiddleY});
  const float released = AnchorX();
  backend.RunFor(2.0);
  // The last step of 0.53 shrinks by 0.9 a frame: about nine more steps' worth in all.
  EXPECT_NEAR(AnchorX() - released, 2.0f * 0.53f * 0.9f * 0.9f / (1.0f - 0.9f), 0.05f);
  backend.RunFor(2.0);
  EXPECT_NEAR(Named("MainCamera").Position().x, AnchorX(), 0.05f) << "the camera follows";

  MoveTo({500.0f, kMiddleY});
  const float rest = AnchorX();
  Press({500.0f, kMiddleY});
  MoveTo({600.0f, kMiddleY});
  EXPECT_NEAR(AnchorX() - rest, -1.06f, 1e-4f) << "finger right, map left";
}

// Six moves of 200 pixels carry the anchor beyond the right limit, which the drag itself does not
// stop. The pull back to the limit has to finish within the four seconds after the release.
TEST_F(LevelMapTest, AFlingPastTheEndSettlesAtTheLimit) {
  OpenInteractive();
  Press({1200.0f, kMiddleY});
  for (float x = 1000.0f; x >= 0.0f; x -= 200.0f)
    MoveTo({x, kMiddleY});
  Lift({0.0f, kMiddleY});
  EXPECT_GT(AnchorX(), kRightLimit);
  backend.RunFor(4.0);
  EXPECT_NEAR(AnchorX(), kRightLimit, 0.01f);

  Press({0.0f, kMiddleY});
  for (float x = 200.0f; x <= 1200.0f; x += 200.0f)
    MoveTo({x, kMiddleY});
  Lift({1200.0f, kMiddleY});
  backend.RunFor(4.0);
  EXPECT_NEAR(AnchorX(), kLeftLimit, 0.01f);
}

TEST_F(LevelMapTest, OpeningAPopUpStopsTheGlideAtOnce) {
  OpenInteractive();
  Press({900.0f, kMiddleY});
  MoveTo({700.0f, kMiddleY});
  Lift({700.0f, kMiddleY});
  Command("Level2");
  // The glide from the 200-pixel drag is still running when the level is chosen, so a single frame
  // must be enough to kill it.
  backend.RunFrames(1);
  const float stopped = AnchorX();
  backend.RunFor(1.0);
  EXPECT_FLOAT_EQ(AnchorX(), stopped);
  EXPECT_EQ(MapCamera().offset, 0.0f);
}

TEST_F(LevelMapTest, TheWheelAndTheArrowKeysScrollLikeAFinger) {
  OpenInteractive();
  float before = AnchorX();
  Input().FeedWheel(-1.0f);
  backend.RunFrames(1);
  EXPECT_NEAR(AnchorX() - before, 2.0f * LevelSelectionCamera::kWheelNotch_px * 0.0053f, 1e-4f);
  // Lets any glide left by the wheel run out, or it would mix with the key's movement to the left.
  backend.RunFor(2.0);

  before = AnchorX();
  Input().FeedKey(sw::Key::kLeft, true);
  backend.RunFor(0.5);
  Input().FeedKey(sw::Key::kLeft, false);
  backend.RunFrames(1);
  EXPECT_LT(AnchorX(), before - 1.0f);
}

TEST_F(LevelMapTest, TheFadePanelFadesInAtStartAndOutBeforeLeaving) {
  std::vector<std::string> messages;
  OpenInteractive();
  // The fade panel takes its show and hide by message, as a panel's animation group does.
  sw::SceneObject& fade = engine.ActiveScene().CreateObject("FadePanel");
  MapCamera()._FadeAnimation = &fade;
  struct Recorder : sw::Behaviour<Recorder> {
    std::vector<std::string>* seen = nullptr;
    static void BindMethods(sw::MethodTable<Recorder>& table) {
      table.Add("CallAllAnims", &Recorder::Show);
      table.Add("ReverseAll", &Recorder::Hide);
    }
    void Show() { seen->push_back("show"); }
    void Hide() { seen->push_back("hide"); }
  };
  fade.AddComponent<Recorder>().seen = &messages;
  // Called by hand because the panel was made after the map had opened, so the recorder sees only
  // this show and the hide that leaving sends.
  MapCamera().FadeFromLoading();
  Command("Back");
  EXPECT_EQ(messages, (std::vector<std::string>{"show", "hide"}));
}

// One arrow press: the board's x before it, the arrow used, and the x expected after it. An equal
// from and to means the press is refused.
struct PageCase {
  float from;
  bool right;
  float to;
};

// A page is 20 units and the board runs from 0 to -80, so -60 goes right to -80 and -80 stays. An
// x between pages, such as -10 or -30, counts as a board in motion and is left alone.
TEST_F(LevelMapTest, PagingArrowsMoveTheBoardOnePageUnlessAtAnEndOrMoving) {
  OpenInteractive();
  sw::SceneObject& board = engine.ActiveScene().CreateObject("Levels");
  auto& arrows = engine.ActiveScene().CreateObject("Arrows").AddComponent<Levelbtns>();
  const std::vector<PageCase> cases{{0, true, -20},   {-20, true, -40}, {-60, true, -80},
                                    {-80, true, -80}, {-20, false, 0},  {-80, false, -60},
                                    {0, false, 0},    {-10, true, -10}, {-30, false, -30}};
  for (const PageCase& c : cases) {
    board.SetLocalPosition({c.from, 2.0f, 0.0f});
    c.right ? arrows.RightArrow() : arrows.LeftArrow();
    backend.RunFor(0.25);
    if (c.to != c.from) {
      EXPECT_NE(board.LocalPosition().x, c.from);
      c.right ? arrows.RightArrow() : arrows.LeftArrow();  // mid-move: ignored
    }
    backend.RunFor(0.3);
    EXPECT_EQ(board.LocalPosition(), sw::Vec3(c.to, 2.0f, 0.0f))
        << c.from << (c.right ? " right" : " left");
  }
}

}  // namespace
}  // namespace game::test
