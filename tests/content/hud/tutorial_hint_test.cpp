// The tutorial hint on the real HUD: what each step draws, which animations keep running while a
// hint freezes the game, and that the freeze holds until OK or Halt is tapped.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/instruction_handler.h"
#include "game/train/train_movement_script.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/content/hud/hud_fixture.h"

namespace sw::test {
namespace {

using game::e_INSTRUCTION_STATE;
using game::e_INSTRUCTION_TRIGGER;
using game::eGAME_STATE;
using game::GamePlayManager;
using game::GlobalVariables;
using game::InstructionHandler;

// Draws tutorial steps on the built HUD and reads the result back from its objects. The fixture
// loads the HUD with a manager and a train, sets the global game state and runs one frame. Tests
// then take one of two routes: ChangeInstructionState draws a step at once, while
// SetInstructionVisibleOnTrigger draws it and freezes the game a moment later. The step, trigger
// and game state live in GlobalVariables statics, so table-driven tests build a new fixture for
// each case.
struct HintFixture : HudFixture {
  HintFixture()
      : HudFixture([](Scene& scene) {
          scene.CreateObject("GamePlayManager").AddComponent<GamePlayManager>();
          scene.CreateObject("Train").AddComponent<game::TrainMovementScript>();
        }) {
    // Set after the base constructor has loaded the scene and before the first frame, so that
    // frame already runs with these values.
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    GlobalVariables::mInsSubState = e_INSTRUCTION_STATE::CameraFreeHandMode;
    GlobalVariables::mInsTrigger = e_INSTRUCTION_TRIGGER::NoTrigger;
    backend.RunFrames(1);
  }
  // These statics outlive the fixture, and a test may end while still frozen at time scale 0. The
  // body runs before the base is destroyed, so the engine can still be used here.
  ~HintFixture() {
    GlobalVariables::mInsSubState = e_INSTRUCTION_STATE::CameraFreeHandMode;
    GlobalVariables::mInsTrigger = e_INSTRUCTION_TRIGGER::NoTrigger;
    engine.Time().SetTimeScale(1.0f);
  }

  GamePlayManager& gm() { return *GamePlayManager::Instance; }
  InstructionHandler& hint() { return *InstructionHandler::Instance; }
  // A hidden hand has its Image disabled but its object can still be found. The lookup is
  // dereferenced unchecked, so it has to succeed after NoInstruction too.
  Image& hand() { return *engine.Find("InstructionHand")->GetComponent<Image>(); }
  Vec2 HandAt() { return hand().Object().GetComponent<RectTransform>()->AnchoredPosition(); }
  // Relies on Find returning null for a button or panel that is switched off, which is why the
  // hand is checked through Enabled() instead.
  bool Active(const char* name) { return engine.Find(name) != nullptr; }
  std::string HintText() { return hint()._insText->String(); }
};

// The sub-step, passed trigger and game state are inputs written to the globals; text, hand and ok
// are what must be drawn. The same step can differ by them: Break has no OK under GamePlay but has
// one under Instruction, and SpeedLimit changes its text after SpeedTrigger.
struct StepCase {
  const char* name;
  e_INSTRUCTION_STATE step;
  e_INSTRUCTION_STATE sub_step;
  e_INSTRUCTION_TRIGGER passed;
  eGAME_STATE state;
  const char* text;
  const char* hand;  // nullptr: the hand is hidden
  bool ok;
};

TEST(TutorialHint, EachStepDrawsItsHandTextAndButtons) {
  constexpr auto kFree = e_INSTRUCTION_STATE::CameraFreeHandMode;
  constexpr auto kNone = e_INSTRUCTION_TRIGGER::NoTrigger;
  constexpr auto kPlay = eGAME_STATE::GamePlay;
  const std::vector<StepCase> cases{
      {"camera, first press", e_INSTRUCTION_STATE::CameraButton, kFree, kNone, kPlay,
       "Tap this icon to change the Camera View.\n Touch and drag to change the angle.",
       "icon_hand_tap", false},
      // Level 1 played again after a junction hint: the sub-step is still the junction's.
      {"camera after a junction hint", e_INSTRUCTION_STATE::CameraButton,
       e_INSTRUCTION_STATE::ChangeDirection_Left, kNone, kPlay,
       "Tap again to change the camera view.", "icon_hand_tap", false},
      {"time", e_INSTRUCTION_STATE::TimeForLevels, kFree, kNone, kPlay,
       "Reach the destination before you run out \n of time.", "icon_hand_tap", true},
      {"speed limit in the lesson", e_INSTRUCTION_STATE::SpeedLimit, kFree, kNone, kPlay,
       "Watch out for the speed limit and drive \n responsibly.", "icon_hand_tap", true},
      {"speed limit once a speed volume was passed", e_INSTRUCTION_STATE::SpeedLimit, kFree,
       e_INSTRUCTION_TRIGGER::SpeedTrigger, kPlay, "Keep an eye on the speed always!",
       "icon_hand_tap", true},
      {"throttle", e_INSTRUCTION_STATE::Accelration, kFree, kNone, kPlay,
       "Drag this slider up to accelerate the train.", "icon_hand_tap", false},
      {"brake while driving", e_INSTRUCTION_STATE::Break, kFree, kNone, kPlay,
       "Touch and hold this button to stop the train.", "icon_hand_hold", false},
      {"brake drawn frozen", e_INSTRUCTION_STATE::Break, kFree, kNone, eGAME_STATE::Instruction,
       "Touch and hold this button to stop the train.", "icon_hand_hold", true},
      {"junction to the right", e_INSTRUCTION_STATE::ChangeDirection,
       e_INSTRUCTION_STATE::ChangeDirection_Right, kNone, kPlay,
       "Swipe Right to direct train to Right direction", "icon_hand_hold", true},
      {"signal", e_INSTRUCTION_STATE::Signals, kFree, kNone, kPlay,
       "Watch out signals carefully and apply break to \n avoid crashing with other trains",
       nullptr, true},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    HintFixture f;
    // The globals go in after the fixture, whose constructor resets them, and before the step
    // change, which picks the text and buttons from them. No frame runs before the checks.
    GlobalVariables::mInsSubState = c.sub_step;
    GlobalVariables::mInsTrigger = c.passed;
    GlobalVariables::mGameState = c.state;
    f.gm().ChangeInstructionState(c.step);
    EXPECT_EQ(f.HintText(), c.text);
    EXPECT_EQ(f.hand().Enabled(), c.hand != nullptr);
    // With no hand expected there is no sprite to compare, and a null pointer must not reach the
    // string comparison.
    if (c.hand) {
      EXPECT_EQ(f.hand().Sprite(), c.hand);
    }
    EXPECT_EQ(f.Active("InsOkButton"), c.ok);
    EXPECT_TRUE(f.Active("InsBG"));
    EXPECT_TRUE(f.Active("InsTransparentBG"));

    // The same call with NoInstruction takes the hint down, again without a frame in between.
    f.gm().ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
    EXPECT_EQ(f.HintText(), "");
    EXPECT_FALSE(f.hand().Enabled());
    EXPECT_FALSE(f.Active("InsBG") || f.Active("InsOkButton") || f.Active("InsTransparentBG"));
  }
}

// The hand is drawn beside the control its step is about, and goes back to rest at 1.
TEST(TutorialHint, TheHandGoesToEachStepsPlaceAndANewStepStopsTheOldAnimation) {
  HintFixture f;
  InstructionHandler& hint = f.hint();
  f.gm().ChangeInstructionState(e_INSTRUCTION_STATE::Horn);
  EXPECT_EQ(f.HandAt(), Vec2(hint.HornPos));
  f.backend.RunFor(0.4);
  EXPECT_LT(f.hand().Object().LocalScale().x, 0.99f);  // pulsing
  f.gm().ChangeInstructionState(e_INSTRUCTION_STATE::Speed);
  // Read before another frame runs, so the step change itself must put the scale back. A pulse
  // left running would leave it below 1.
  EXPECT_EQ(f.hand().Object().LocalScale(), Vec3(1.0f));
  EXPECT_EQ(f.HandAt(), Vec2(hint.SpeedIndicatorPos));
  f.backend.RunFor(0.25);
  EXPECT_GT(f.HandAt().y, hint.SpeedIndicatorPos.y);  // bobbing up
  // Exact equality, because the bob may move the hand only vertically.
  EXPECT_EQ(f.HandAt().x, hint.SpeedIndicatorPos.x);
}

// The controls are pinned to the screen's edges: on every width the hand points at its own.
TEST(TutorialHint, TheHandPointsAtItsControlOnEveryScreenWidth) {
  struct Case {
    e_INSTRUCTION_STATE step;
    const char* control;
  };
  const std::vector<Case> cases{{e_INSTRUCTION_STATE::CameraButton, "CameraButton"},
                                {e_INSTRUCTION_STATE::XpPoints, "XPPanel"},
                                {e_INSTRUCTION_STATE::Accelration, "Accelerometer"},
                                {e_INSTRUCTION_STATE::Horn, "Horn"},
                                {e_INSTRUCTION_STATE::Break, "Break"}};
  // Aspect ratios of about 1.78, 2.22 and 1.33, so the edges the controls are pinned to lie wider
  // and narrower apart.
  for (const Vec2 screen : {Vec2(1280, 720), Vec2(2400, 1080), Vec2(800, 600)}) {
    HintFixture f;
    f.engine.GetInput().SetScreenSize(screen);
    // The layout has to follow the new size before a hint is placed against it.
    f.backend.RunFrames(2);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.control) + " at " + std::to_string(int(screen.x)));
      f.gm().ChangeInstructionState(c.step);
      f.backend.RunFrames(1);
      const Rect control = f.engine.Ui().FindTopmost(c.control)->screen_rect;
      // Sideways the hand's centre must lie strictly within the control. Vertically its top edge
      // may be off the control's centre by the control's height plus 40: for a control 100 high,
      // less than 140.
      const Rect hand = f.hand().Object().GetComponent<RectTransform>()->ScreenRect();
      EXPECT_GT(hand.Center().x, control.min.x);
      EXPECT_LT(hand.Center().x, control.max.x);
      // Under a read-out, on a thumb control.
      EXPECT_LT(std::abs(hand.max.y - control.Center().y), control.max.y - control.min.y + 40.0f);
    }
  }
}

// Frozen, the game's time stands still: the pulse and the junction's slide run on, a bob stops.
TEST(TutorialHint, AFrozenHintKeepsItsPulseAndSlideButNotItsBob) {
  struct Case {
    const char* name;
    e_INSTRUCTION_STATE step;
    bool moves;
  };
  for (const Case& c : {Case{"horn pulse", e_INSTRUCTION_STATE::Horn, true},
                        Case{"junction slide", e_INSTRUCTION_STATE::ChangeDirection_Left, true},
                        Case{"speed limit bob", e_INSTRUCTION_STATE::SpeedLimit, false}}) {
    SCOPED_TRACE(c.name);
    HintFixture f;
    f.gm().SetInstructionVisibleOnTrigger(c.step);
    // Long enough to get past the delay before the freeze. Sampling earlier would count the bob's
    // last movement while time still ran.
    f.backend.RunFor(0.3);
    ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::Instruction);
    const Vec2 at = f.HandAt();
    const Vec3 scale = f.hand().Object().LocalScale();
    f.backend.RunFor(0.35);
    // The pulse shows in the scale and the slide in the position, so either counts. Only the two
    // end points are compared: a wait equal to a whole animation cycle would look like no
    // movement.
    const bool moved = f.HandAt() != at || f.hand().Object().LocalScale() != scale;
    EXPECT_EQ(moved, c.moves);
    if (c.step == e_INSTRUCTION_STATE::ChangeDirection_Left) {
      EXPECT_LT(f.HandAt().x, f.hint().ChangeDirectionPos.x);  // towards the left branch
    }
  }
}

TEST(TutorialHint, AFreezeHoldsUntilOkOrHaltIsTapped) {
  struct Case {
    const char* name;
    e_INSTRUCTION_STATE step;
    const char* button;
  };
  // The station's brake hint is drawn while driving, so it has no OK: Halt is the way out.
  for (const Case& c : {Case{"signal, OK", e_INSTRUCTION_STATE::Signals, "InsOkButton"},
                        Case{"signal, Halt", e_INSTRUCTION_STATE::Signals, "Halt"},
                        Case{"station brake, Halt", e_INSTRUCTION_STATE::Break, "Halt"}}) {
    SCOPED_TRACE(c.name);
    HintFixture f;
    EXPECT_FALSE(f.Active("Halt"));
    f.gm().SetInstructionVisibleOnTrigger(c.step);
    f.backend.RunFor(0.3);
    ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::Instruction);
    // A freeze that ended by itself would show up here.
    f.backend.RunFor(3.0);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Instruction);
    EXPECT_EQ(f.engine.Time().TimeScale(), 0.0f);
    EXPECT_TRUE(f.Active("Halt"));
    // Pause must be ignored while frozen, or the state would leave Instruction.
    f.Tap("PauseButton");
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Instruction);
    // Tap presses and lifts over two frames, so the button has acted by the time the state is
    // read.
    f.Tap(c.button);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
    EXPECT_EQ(f.engine.Time().TimeScale(), 1.0f);
    EXPECT_FALSE(GamePlayManager::IsInstructionAvlaiable);
    EXPECT_FALSE(f.Active("Halt") || f.Active("InsBG"));
  }
}

// OK tapped in the moment before the freeze: only the speed-limit hint moves on (to the speed
// read-out, as in the lesson); the freeze follows either way.
TEST(TutorialHint, OkBeforeTheFreezeMovesOnlyTheSpeedLimitHint) {
  struct Case {
    e_INSTRUCTION_STATE step;
    e_INSTRUCTION_STATE after_ok;
  };
  for (const Case& c : {Case{e_INSTRUCTION_STATE::Horn, e_INSTRUCTION_STATE::Horn},
                        Case{e_INSTRUCTION_STATE::SpeedLimit, e_INSTRUCTION_STATE::Speed}}) {
    HintFixture f;
    f.gm().SetInstructionVisibleOnTrigger(c.step);
    // The tap's two frames must fit inside the delay before the freeze; the GamePlay check below
    // confirms that they did.
    f.Tap("InsOkButton");
    EXPECT_EQ(GlobalVariables::mInsState, c.after_ok);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
    // The tap does not cancel the pending freeze, even when the hint has moved on to Speed.
    f.backend.RunFor(0.3);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Instruction);
  }
}

}  // namespace
}  // namespace sw::test
