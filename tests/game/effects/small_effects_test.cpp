// The small button and scenery effects over real frames: breathing, press feedback, blinking,
// attention swings, sprite frames, flips, ball points and a ping-pong swing.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "content/hud/ui_elements.h"
#include "game/effects/ball_destroy.h"
#include "game/effects/btn_effect.h"
#include "game/effects/button_scale_anim.h"
#include "game/effects/glowing_a.h"
#include "game/effects/ping_pong_move.h"
#include "game/effects/score_manager.h"
#include "game/effects/type1_script.h"
#include "game/effects/type2_script.h"
#include "game/effects/type4_script.h"
#include "platform/input/input.h"
#include "platform/storage/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/effects/ui_fixture.h"

namespace game {
namespace {

using sw::Vec3;
using sw::Vec4;

constexpr float kFrame_s = 1.0f / 60.0f;

TEST(ButtonScaleAnim, SwingsBetweenOneAndAHigherScaleInFifthOfASecondHalves) {
  UiFixture f;
  sw::Image& picture = f.AddPicture("Pulse");
  picture.Object().AddComponent<ButtonScaleAnim>();
  // The start frame is left out of the count, so frame 1 below is the first one that moves the
  // scale.
  f.backend.RunFrames(1);  // starts
  // Both begin outside the expected range on the wrong side, so the first sample replaces them.
  float low = 2.0f;
  float high = 0.0f;
  // One second covers two and a half periods, enough to meet both ends of the swing more than
  // once.
  for (int frame = 1; frame <= 60; ++frame) {
    f.backend.RunFrames(1);
    const float x = picture.Object().LocalScale().x;
    low = std::min(low, x);
    high = std::max(high, x);
    // Linear both ways: a triangle wave of period 0.4 s.
    const float t = std::fmod(static_cast<float>(frame) * kFrame_s, 0.4f);
    // Frame 6 gives t = 0.1 and a scale of 1.05 on the way up, frame 12 the peak of 1.1, and frame
    // 18 gives 1.05 again on the way down. At frame 24 rounding may leave t near 0 or near 0.4,
    // and both give 1.
    const float expected = 1.0f + 0.1f * (t < 0.2f ? t / 0.2f : (0.4f - t) / 0.2f);
    // A frame changes the scale by about 0.0083, so the tolerance allows a phase error of a little
    // over one frame.
    EXPECT_NEAR(x, expected, 0.012f) << "frame " << frame;
  }
  EXPECT_NEAR(low, 1.0f, 0.01f);
  EXPECT_NEAR(high, 1.1f, 0.01f);
}

TEST(UIButtonClickAnimation, APressShrinksAndAReleaseSettlesOnTheButtonsRestScale) {
  struct Case {
    const char* name;
    float settled;
  };
  // The buttons differ in nothing but their name, so the name decides the scale they settle on.
  for (const Case& c : {Case{"Horn", 1.5f}, Case{"Halt", 1.2f}, Case{"Pause", 1.0f}}) {
    UiFixture f;
    // No effect component is added here: the press feedback has to come with the button that
    // AddButton makes.
    sw::AddButton(f.scene(), c.name, f.Canvas(), sw::PinnedAt({0.5f, 0.5f}, {}, {150.0f, 150.0f}),
                  "circle");
    f.backend.RunFrames(1);
    sw::SceneObject& button = *f.engine.Find(c.name);

    f.Touch(c.name, sw::TouchPhase::kBegan);
    // The first press gives 0.8 for all three, since a button takes on its settled scale with its
    // first release.
    EXPECT_NEAR(button.LocalScale().x, 0.8f, 1e-4f) << c.name;
    f.Touch(c.name, sw::TouchPhase::kEnded);
    f.backend.RunFor(0.4);
    EXPECT_NEAR(button.LocalScale().x, c.settled, 1e-4f) << c.name;
    EXPECT_NEAR(button.LocalScale().y, c.settled, 1e-4f) << c.name;

    // Later presses give way from the new rest scale.
    f.Touch(c.name, sw::TouchPhase::kBegan);
    // Horn now shrinks to 1.5 - 0.2 = 1.3 and no longer to 0.8.
    EXPECT_NEAR(button.LocalScale().x, c.settled - 0.2f, 1e-4f) << c.name;
    f.Touch(c.name, sw::TouchPhase::kEnded);
    f.backend.RunFor(0.4);
    EXPECT_NEAR(button.LocalScale().x, c.settled, 1e-4f) << c.name;
  }
}

TEST(UIButtonClickAnimation, AQuickSecondPressIsNotUndoneByTheFirstRelease) {
  UiFixture f;
  sw::AddButton(f.scene(), "Brake", f.Canvas(), sw::PinnedAt({0.5f, 0.5f}, {}, {150.0f, 150.0f}),
                "circle");
  f.backend.RunFrames(1);
  f.Touch("Brake", sw::TouchPhase::kBegan);
  f.Touch("Brake", sw::TouchPhase::kEnded);
  // Each touch runs a single frame, so this press comes while the first release is still settling.
  f.Touch("Brake", sw::TouchPhase::kBegan);
  // Long enough for a release to settle, as the test above relies on. If the first release were
  // still animating, it would have carried the scale away from 0.8.
  f.backend.RunFor(0.4);
  EXPECT_NEAR(f.engine.Find("Brake")->LocalScale().x, 0.8f, 1e-4f) << "held down";
}

TEST(glowingA, ShowsTheSecondColourAtHalfASecondAndTheFirstAtOne) {
  UiFixture f;
  sw::Image& picture = f.AddPicture("Glow");
  // Unlike both glow colours, so the check at 0.45 s can tell "not switched yet" from either of
  // them.
  const Vec4 before{0.1f, 0.1f, 0.1f, 1.0f};
  picture.SetColor(before);
  auto& glow = picture.Object().AddComponent<glowingA>();
  glow._color1 = {0.0f, 1.0f, 0.0f, 1.0f};
  glow._color2 = {1.0f, 1.0f, 0.0f, 1.0f};
  // The waits add up: the samples fall at 0.45, 0.55, 1.05 and 1.55 s, the last three just after a
  // half-second switch.
  f.backend.RunFor(0.45);
  EXPECT_EQ(picture.Color(), before);
  f.backend.RunFor(0.1);
  EXPECT_EQ(picture.Color(), glow._color2);
  f.backend.RunFor(0.5);
  EXPECT_EQ(picture.Color(), glow._color1);
  f.backend.RunFor(0.5);
  EXPECT_EQ(picture.Color(), glow._color2);
}

// Both card animations start on their second sprite and wrap round after their last.
TEST(SpriteFrames, CardsShowTheirSpritesFromTheSecondRoundAgain) {
  struct Case {
    const char* name;
    // The two scripts keep their sprites in differently named members, so each case brings its own
    // way to fill them.
    std::function<void(sw::SceneObject&, std::vector<std::string>)> add;
    std::vector<std::string> sprites;
    float seconds;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"type1Script",
       [](sw::SceneObject& o, std::vector<std::string> sprites) {
         o.AddComponent<type1Script>().type1SpirteList = std::move(sprites);
       },
       {"s0", "s1", "s2", "s3"},
       6.1f,
       {"s1", "s2", "s3", "s0", "s1"}},
      {"type4Script",
       [](sw::SceneObject& o, std::vector<std::string> sprites) {
         o.AddComponent<type4Script>().type4SpirteList = std::move(sprites);
       },
       {"s0", "s1", "s2", "s3", "s4"},
       3.1f,
       {"s1", "s2", "s3", "s4", "s0", "s1"}},
  };
  for (const Case& c : cases) {
    UiFixture f;
    sw::Image& card = f.AddPicture("Card");
    c.add(card.Object(), c.sprites);
    std::vector<std::string> shown;
    for (int frame = 0; frame < static_cast<int>(c.seconds * 60.0f); ++frame) {
      f.backend.RunFrames(1);
      // Skips the picture's initial sprite and repeats, so `shown` holds the order of changes and
      // not how long each sprite stayed. A change too many within the time fails the comparison as
      // well.
      if (card.Sprite() != "circle" && (shown.empty() || shown.back() != card.Sprite()))
        shown.push_back(card.Sprite());
    }
    EXPECT_EQ(shown, c.expected) << c.name;
  }
}

TEST(type2script, FlipsFlatAndBackEverySixTenthsOfASecond) {
  UiFixture f;
  sw::Image& card = f.AddPicture("Card");
  card.Object().AddComponent<type2script>();
  f.backend.RunFrames(1);
  // Time runs on from call to call, so the samples fall at 0.55, 1.15 and 1.75 s after the first
  // frame. The flip must have arrived by each of them.
  const auto y_after = [&](float s) {
    f.backend.RunFor(s);
    return card.Object().LocalScale().y;
  };
  EXPECT_NEAR(y_after(0.55f), 0.0f, 1e-4f);
  EXPECT_NEAR(y_after(0.6f), 1.0f, 1e-4f);
  EXPECT_NEAR(y_after(0.6f), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(card.Object().LocalScale().x, 1.0f);
}

TEST(BtnEffect, SwingsItsColourUntilSwitchedOff) {
  UiFixture f;
  sw::Image& button = f.AddPicture("Offer");
  button.SetColor(Vec4(1.0f));
  auto& effect = button.Object().AddComponent<BtnEffect>();
  effect.mb_IsStartOnAwake = effect.mb_colorEffect = true;
  // Differs from white in red alone, so the red channel is enough to follow the swing.
  effect._color = {0.0f, 1.0f, 1.0f, 1.0f};
  f.backend.RunFor(1.05);
  EXPECT_NEAR(button.Color().r, 0.0f, 0.01f) << "reached _color";
  f.backend.RunFor(1.0);
  EXPECT_NEAR(button.Color().r, 1.0f, 0.01f) << "and back";
  effect.BtnEffectOff();
  const Vec4 stopped = button.Color();
  // About half a swing, so an effect that was still running would show a clearly different colour.
  f.backend.RunFor(0.5);
  EXPECT_EQ(button.Color(), stopped);
}

TEST(ballDestroy, ABallOnLevelTwoIsWorthTwentyAndTheSavedScoreNeverWraps) {
  sw::test::EngineFixture f;
  // The score is static and outlives a test, so it has to be reset here.
  ScoreManager::score = 0;
  std::vector<ballDestroy*> balls;
  for (const int level : {1, 2, 3}) {
    balls.push_back(&f.Make("Ball").AddComponent<ballDestroy>());
    balls.back()->level = level;
  }
  f.backend.RunFrames(1);
  for (ballDestroy* ball : balls)
    ball->ScoreOnDestroy();
  // Level two brings 20, so levels one and three add 20 between them.
  EXPECT_EQ(ScoreManager::score, 40);
  EXPECT_EQ(f.engine.Store().GetInt("Score"), 40);

  // The saved score is now far from the static one, which stands at 40. Reaching the maximum
  // therefore shows that the ball adds to the stored value and that the sum is held at the limit.
  f.engine.Store().SetInt("Score", std::numeric_limits<int32_t>::max() - 5);
  balls.front()->ScoreOnDestroy();
  EXPECT_EQ(f.engine.Store().GetInt("Score"), std::numeric_limits<int32_t>::max());
}

TEST(pingPongMove, AHalfFactorKeepsToTheMiddleHalfOfTheSpan) {
  sw::test::EngineFixture f;
  sw::SceneObject& boat = f.Make("Boat");
  boat.SetPosition({10.0f, 0.0f, 0.0f});
  // The ends are offsets from where the boat stands: -4 to 4 around x = 10 would be 6 to 14, and
  // the middle half of that is 8 to 12.
  auto& swing = boat.AddComponent<pingPongMove>();
  swing.startPos = {-4.0f, 0.0f, 0.0f};
  swing.endPos = {4.0f, 0.0f, 0.0f};
  swing.factor = 0.5f;
  // Far outside the swing on the wrong sides, so the first frame replaces both.
  float low = 100.0f;
  float high = -100.0f;
  for (int frame = 0; frame < 5 * 60; ++frame) {
    f.backend.RunFrames(1);
    low = std::min(low, boat.Position().x);
    high = std::max(high, boat.Position().x);
  }
  EXPECT_NEAR(low, 8.0f, 0.05f);
  EXPECT_NEAR(high, 12.0f, 0.05f);
}

}  // namespace
}  // namespace game
