/*
 * Checks the level clock from the digit arithmetic up to the text and colour shown while frames
 * run. The fixture cases share one order: StartLevel builds the scene with its segment time, Drive
 * enters the driving state, the headless backend advances time, and then text, colour and game
 * state are read. The digit test needs no scene, and the last case covers a separate clock that
 * counts up.
 */
#include <gtest/gtest.h>

#include "game/gameplay/clock_digits.h"
#include "game/gameplay/timer_for_levels.h"
#include "gameplay_fixture.h"

namespace game::test {
namespace {

TEST(ClockDigits, WholeSecondsRoundedUp) {
  struct Case {
    float seconds;
    int32_t min, sec;
  };
  // Seconds round up before they are split: 125.2 becomes 126, so 2 and 6, while 59.5 becomes 60
  // and carries to 1 and 0. Negative input gives zero, and minutes may pass 99.
  const Case cases[] = {{90.0f, 1, 30}, {89.9f, 1, 30}, {125.2f, 2, 6}, {0.4f, 0, 1},
                        {-0.01f, 0, 0}, {-3.5f, 0, 0},  {59.5f, 1, 0},  {6000.0f, 100, 0}};
  for (const Case& c : cases) {
    const ClockDigits digits = ClockDigitsOf(c.seconds);
    EXPECT_EQ(digits.min, c.min) << c.seconds;
    EXPECT_EQ(digits.sec, c.sec) << c.seconds;
  }
  EXPECT_EQ(TwoDigits(5), "05");
  EXPECT_EQ(TwoDigits(123), "123");
}

class GameTimerTest : public GameplayTest {
 protected:
  std::string Shown() { return TextOf("TimerText").String(); }
  sw::Vec4 Colour() { return TextOf("TimerText").Color(); }
};

TEST_F(GameTimerTest, CountsDownOnlyWhileDriving) {
  StartLevel({.segment_times = {90}});
  EXPECT_EQ(Shown(), "01:30");
  EXPECT_TRUE(timer().isStartUpdate);

  backend.RunFor(1.0);  // the opening tour: the clock stands
  EXPECT_FLOAT_EQ(timer().mf_LevelCompleteTimer, 90.0f);

  Drive();
  backend.RunFor(0.1);
  EXPECT_EQ(Shown(), "01:30");
  GlobalVariables::mGameState = eGAME_STATE::Station;
  backend.RunFor(5.0);
  EXPECT_EQ(Shown(), "01:30");
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  // Only driving time counts: 90 less 0.1 and 30.4 leaves 59.5, which rounds up to a full minute.
  backend.RunFor(30.4);
  EXPECT_EQ(Shown(), "01:00");
}

TEST_F(GameTimerTest, BlinksEverySecondInTheLastFive) {
  backend.SetFrameLength(0.25f);  // exact in binary, so the seconds add up exactly
  StartLevel({.segment_times = {7}});
  Drive();
  backend.RunFrames(7);  // 5.25 s left
  EXPECT_EQ(Colour(), kNormalColor);
  backend.RunFrames(1);  // 5.0 s left
  EXPECT_TRUE(timer().isColorChange);
  EXPECT_EQ(Colour(), kWarningColor);
  // The colour holds for a whole second and flips on the next whole one, so 4.25 still shows the
  // colour set at 5.0.
  backend.RunFrames(3);  // 4.25
  EXPECT_EQ(Colour(), kWarningColor);
  backend.RunFrames(1);  // 4.0
  EXPECT_EQ(Colour(), kNormalColor);
  backend.RunFrames(4);  // 3.0
  EXPECT_EQ(Colour(), kWarningColor);

  // Leaving a station with a fresh segment ends the alert at once.
  timer().UpdateTime(60);
  backend.RunFrames(1);
  EXPECT_FALSE(timer().isColorChange);
  EXPECT_EQ(Colour(), kNormalColor);
  EXPECT_EQ(Shown(), "01:00");
}

TEST_F(GameTimerTest, TimesOutOnceAsANonCrash) {
  StartLevel({.segment_times = {2}});
  Drive();
  backend.RunFor(2.05);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
  EXPECT_EQ(Shown(), "00:00");
  EXPECT_FALSE(gm().mb_isCrashed);
  backend.RunFor(0.6);
  EXPECT_EQ(TextOf("LF_Title").String(), "Time Out !");
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "PlayLevelFailed"), 1);
}

TEST_F(GameTimerTest, NoTimeoutDuringAPause) {
  StartLevel({.segment_times = {2}});
  Drive();
  // Leaves 0.8 s, shown as 1. The ten seconds that follow would run the clock out if it moved
  // during the pause.
  backend.RunFor(1.2);
  gm().OnButtonClick("PauseButton");
  backend.RunFor(10.0);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause);
  EXPECT_EQ(Shown(), "00:01");
}

TEST_F(GameTimerTest, ElapsedDrivingTimeReadOut) {
  StartLevel();
  sw::SceneObject& clock = engine.CreateObject("ElapsedTime");
  clock.AddComponent<sw::Text>();
  auto& elapsed = clock.AddComponent<TimerForLevels>();
  backend.RunFor(2.0);  // not driving yet
  EXPECT_FLOAT_EQ(elapsed.mf_TimerVal, 0.0f);
  Drive();
  // 66.5 rounds up to 67, so 1 minute and 7 seconds.
  backend.RunFor(66.5);
  EXPECT_EQ(clock.GetComponent<sw::Text>()->String(), "Time - 01 : 07");
}

}  // namespace
}  // namespace game::test
