/*
 * Follows a level from start-up through station stops to completion, failure, pause or exit, and
 * checks the passengers along the way. Most tests start a level with chosen stops and times, begin
 * driving, trigger an event such as a station stop directly and then let simulated time pass. The
 * manager works with delayed calls, so the checks look at the state immediately after the event
 * and again on either side of each delay. The game state in GlobalVariables decides which events
 * are accepted, and several tests set it by hand for that reason.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "gameplay_fixture.h"

namespace game::test {
namespace {

// Adds short lookups for the things these tests ask about most: active objects, station triggers
// and sounds played.
class GamePlayManagerTest : public GameplayTest {
 protected:
  // Reads the object's own flag only, so an inactive parent does not make it false.
  bool Active(const std::string& name) { return Named(name).IsActiveSelf(); }
  // Looks at the collider rather than the object, since a served stop has its trigger switched off
  // by disabling that component.
  bool TriggerEnabled(int stop) {
    return Named("StationTrigger" + std::to_string(stop)).GetComponent<sw::Collider>()->Enabled();
  }
  // Tells whether a sound is anywhere in the log, regardless of order or number of times.
  bool Heard(const std::string& sound) {
    return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
  }
};

TEST_F(GamePlayManagerTest, StartUpSpawnsTheTrainAndFillsTheHud) {
  // Starts from a different scene value, so that GamePlay below has to be set by the start-up
  // itself.
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::Menu;
  StartLevel({.level = 7, .segment_times = {125}, .train_pos = {5.0f, 0.0f, 2.0f}});

  EXPECT_EQ(GlobalVariables::iCurrentLevel, 7);
  EXPECT_EQ(GlobalVariables::mCurrentScene, eCURRENT_SCENE::GamePlay);
  ASSERT_TRUE(TrainMovementScript::Instance);
  EXPECT_EQ(gm()._CurrentTrainObject.Get(), &train().Object());
  // The train in play must be a separate object from the first TrainModel in the scene, not that
  // model itself.
  EXPECT_NE(&train().Object(), engine.ActiveScene().FindAll("TrainModel").front());
  EXPECT_EQ(train().Object().Position(), sw::Vec3(5.0f, 0.0f, 2.0f));
  EXPECT_TRUE(train().Object().IsActiveInHierarchy());
  EXPECT_EQ(TextOf("CurrentLevel").String(), "Level 7");
  EXPECT_EQ(TextOf("LF_LevelNo").String(), "Level 7");
  EXPECT_EQ(TextOf("LC_LevleNo").String(), "7");
  EXPECT_EQ(TextOf("LC_XPEarned").String(), "");
  EXPECT_EQ(TextOf("LC_RewardEarned").String(), "");
  // The clock shows the first segment's time in minutes and seconds: 125 s is 02:05.
  EXPECT_EQ(TextOf("TimerText").String(), "02:05");
  for (const char* popup : {"LevelComplete", "LevelFailed", "PausePopUp"})
    EXPECT_FALSE(CanvasShown(popup)) << popup;
  EXPECT_TRUE(CanvasShown("GamePlayUICanvas"));
  EXPECT_FALSE(ImageShown("LC_Star1"));
  EXPECT_EQ(gm().requiredXP2, 850);
  EXPECT_EQ(TextOf("WarningText").String(), "");
  EXPECT_EQ(Named("Sound").GetComponent<sw::Image>()->Sprite(), "icon_sound_on");
}

TEST_F(GamePlayManagerTest, TheTutorialStartsWithTheDrivingOnLevelOneOnly) {
  for (int32_t level : {1, 2}) {
    // Leaves a step and its flag behind as an earlier run might. StartLevel must clear the flag,
    // and the start of driving must then set the step to the camera lesson on level 1 or to none
    // on level 2.
    GlobalVariables::mInsState = e_INSTRUCTION_STATE::Horn;
    GamePlayManager::IsInstructionAvlaiable = true;
    StartLevel({.level = level});
    EXPECT_FALSE(GamePlayManager::IsInstructionAvlaiable);
    gm().StartGamePlayAfterInitialCameraPos();
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
    EXPECT_EQ(GamePlayManager::IsInstructionAvlaiable, level == 1);
    EXPECT_EQ(GlobalVariables::mInsState,
              level == 1 ? e_INSTRUCTION_STATE::CameraButton : e_INSTRUCTION_STATE::NoInstruction);
  }
}

// Each stop holds the train in Station for 6 s. After the first two the run continues with the
// next segment's time; after the last one the level is complete.
TEST_F(GamePlayManagerTest, ThreeStopsRunStationToStationAndComplete) {
  StartLevel({.stops = 3, .segment_times = {90, 60, 45}});
  Drive();
  // Picks a view other than the one a level starts in. The stop switches to view 2, and departure
  // must return to this one.
  gm().SetCameraBasedOnTag(1);
  for (int stop = 0; stop < 3; ++stop) {
    SCOPED_TRACE(stop);
    gm().OnStationStop();
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
    EXPECT_EQ(gm().iCameraCurrentView, 2);
    EXPECT_EQ(TextOf("WarningText").String(), "Station Reached");
    EXPECT_EQ(TextOf("WarningText").Color(), sw::Vec4(0.0f, 1.0f, 0.0f, 1.0f));
    // 5.9 s is just short of the wait and the further 0.2 s takes it past.
    backend.RunFor(5.9);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
    backend.RunFor(0.2);
    // The last stop does not depart, so the checks for a next segment do not apply to it.
    if (stop == 2) break;
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
    EXPECT_EQ(gm()._iStationNo, stop + 1);
    EXPECT_EQ(gm().iCameraCurrentView, 1);
    // The times are {90, 60, 45}: leaving stop 0 starts the 60 s segment and leaving stop 1 the 45
    // s one.
    EXPECT_EQ(TextOf("TimerText").String(), stop == 0 ? "01:00" : "00:45");
    EXPECT_FALSE(TriggerEnabled(stop));
    EXPECT_FALSE(Active("RoadBlocker" + std::to_string(stop)));
    // The trigger and the blocker go at departure, but the station stays for now and is hidden by
    // the check 1 s later.
    EXPECT_TRUE(Active("Station" + std::to_string(stop)));
    backend.RunFor(1.0);
    EXPECT_EQ(TextOf("WarningText").String(), "Go Ahead for Next Station");
    EXPECT_FALSE(Active("Station" + std::to_string(stop)));
  }
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
  EXPECT_TRUE(Heard("PlayLevelComplete"));
  // At the final stop nothing is cleared away, since no train has to pass beyond it.
  EXPECT_TRUE(TriggerEnabled(2));
  EXPECT_TRUE(Active("RoadBlocker2"));
  EXPECT_TRUE(Active("Station2"));
  EXPECT_TRUE(CanvasShown("LevelComplete"));
  EXPECT_FALSE(CanvasShown("GamePlayUICanvas"));
  ASSERT_EQ(services.size(), 1u);
  EXPECT_EQ(services[0].kind, eBUTTON_CALL_STATE::SubmitScore);
  EXPECT_EQ(services[0].ads, eADS_STATE::None);
  EXPECT_EQ(services[0].data, "");
}

TEST_F(GamePlayManagerTest, FailureTitleTellsACrashFromATimeOut) {
  struct Case {
    const char* label;
    // A plain function pointer is enough because the lambdas capture nothing; the manager is
    // handed in as the argument.
    void (*fail)(GamePlayManager&);
    const char* title;
    float time_scale_before;
  };
  const Case cases[] = {
      {"obstacle",
       [](GamePlayManager& gm) {
         // OnLevelFailed acts only if the state is already LevelFailed, so the caller has to set
         // it first. ShowFailRef in the last row needs no such preparation.
         GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
         gm.mb_isCrashed = true;
         gm.OnLevelFailed();
       },
       "Crashed !", 1.0f},
      {"time out",
       [](GamePlayManager& gm) {
         GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
         gm.mb_isCrashed = false;
         gm.OnLevelFailed();
       },
       "Time Out !", 1.0f},
      {"fail reference", [](GamePlayManager& gm) { gm.ShowFailRef(); }, "Time Out !", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    StartLevel();
    Drive();
    // The last row begins with time stopped, which shows that a failure sets it running again
    // rather than merely leaving it alone.
    engine.Time().SetTimeScale(c.time_scale_before);
    c.fail(gm());
    EXPECT_FLOAT_EQ(engine.Time().TimeScale(), 1.0f);
    EXPECT_EQ(gm().iCameraCurrentView, 10);
    EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::CrashView);
    EXPECT_TRUE(gm().mb_IsBreak);
    EXPECT_TRUE(Heard("PlayLevelFailed"));
    // The sound, brake and crash view come at once, while the pop-up follows about half a second
    // later: hidden at 0.4 s, shown at 0.6 s.
    backend.RunFor(0.4);
    EXPECT_FALSE(CanvasShown("LevelFailed"));
    backend.RunFor(0.2);
    EXPECT_EQ(TextOf("LF_Title").String(), c.title);
    EXPECT_TRUE(CanvasShown("LevelFailed"));
    EXPECT_FALSE(CanvasShown("GamePlayUICanvas"));
    EXPECT_EQ(gm()._ExitState, eGAME_STATE::LevelFailed);
  }
}

// The state is checked twice, when the failure is reported and again when the pop-up is due. A
// state that has changed in between must win: no pop-up appears and LevelComplete is not
// overwritten.
TEST_F(GamePlayManagerTest, FailureNeedsTheFailedStateAndKeepsIt) {
  StartLevel();
  Drive();
  gm().OnLevelFailed();  // the caller did not set LevelFailed
  EXPECT_FALSE(gm().mb_IsBreak);
  EXPECT_FALSE(gm().IsCallPending("EnableLevelFailedPopUp"));

  GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
  gm().OnLevelFailed();
  GlobalVariables::mGameState = eGAME_STATE::LevelComplete;  // changed before the pop-up
  backend.RunFor(0.6);
  EXPECT_FALSE(CanvasShown("LevelFailed"));
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
}

TEST_F(GamePlayManagerTest, PauseStopsTimeAfterPointEightSecondsInStation) {
  StartLevel();
  Drive();
  gm().OnButtonClick("PauseButton");
  EXPECT_EQ(ads, std::vector<std::string>{"pause"});
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
  EXPECT_TRUE(CanvasShown("PausePopUp"));
  EXPECT_FALSE(CanvasShown("GamePlayUICanvas"));

  backend.RunFor(0.5);
  gm().OnButtonClick("Resume");  // ignored: still in Station
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
  EXPECT_TRUE(CanvasShown("PausePopUp"));
  // 0.5 + 0.35 = 0.85 s, just past the switch to Pause.
  backend.RunFor(0.35);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause);
  EXPECT_FLOAT_EQ(engine.Time().TimeScale(), 0.0f);

  gm().OnButtonClick("Resume");
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_FLOAT_EQ(engine.Time().TimeScale(), 1.0f);
  EXPECT_TRUE(CanvasShown("GamePlayUICanvas"));
  // The pop-up animates out before its canvas goes; a pause meanwhile keeps it.
  EXPECT_TRUE(CanvasShown("PausePopUp"));
  backend.RunFor(0.4);
  EXPECT_FALSE(CanvasShown("PausePopUp"));
}

// An exit only records the real destination and loads the loading scene. NextLevel moves from 7 to
// 8 and wraps from 50 to 1, Retry keeps the level, and Home is the one exit here that shows an ad.
TEST_F(GamePlayManagerTest, ExitsGoThroughTheLoadingScene) {
  struct Case {
    int32_t level;
    eGAME_STATE state;
    const char* button;
    const char* target;
    int32_t level_after;
    std::vector<std::string> ads;
  };
  const Case cases[] = {
      {7, eGAME_STATE::LevelComplete, "NextLevel", "TrainSelection", 8, {}},
      {50, eGAME_STATE::LevelComplete, "NextLevel", "TrainSelection", 1, {}},
      {7, eGAME_STATE::LevelFailed, "Retry", kTheme, 7, {}},
      {7, eGAME_STATE::LevelFailed, "Home", "MenuScene", 7, {"levelcomplete"}},
      {7, eGAME_STATE::Pause, "Home", "MenuScene", 7, {"levelcomplete"}},
  };
  // An empty scene is enough, because the test checks only that it becomes the active one.
  engine.RegisterScene("LoadingScene", [](sw::Scene&) {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    StartLevel({.level = c.level});
    ads.clear();
    GlobalVariables::mGameState = c.state;
    // Time is stopped beforehand, so the scale of 1 below has to be set by the exit.
    engine.Time().SetTimeScale(0.0f);
    gm().OnButtonClick(c.button);
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, c.target);
    EXPECT_EQ(GlobalVariables::iCurrentLevel, c.level_after);
    EXPECT_EQ(ads, c.ads);
    // Leaving, time runs and the run's state is left behind, a pause above all.
    EXPECT_FLOAT_EQ(engine.Time().TimeScale(), 1.0f);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay);
    // The scene change is checked after a frame has run, unlike the values above, which are set
    // during the press.
    backend.RunFrames(1);
    EXPECT_EQ(engine.ActiveScene().Name(), "LoadingScene");
  }
}

// Finishing level 12 unlocks 13, but 50 is the last level and the saved value stays 50. The wrap
// to 1 belongs to the NextLevel button, not to the saved progress.
TEST_F(GamePlayManagerTest, CompletingTheLastLevelKeepsItAsTheLevelToUnlock) {
  for (int32_t level : {12, 50}) {
    SCOPED_TRACE(level);
    // With no stops listed, the first station stop already counts as the last and leads to
    // completion.
    StartLevel({.level = level, .stops = 0});
    Drive();
    gm().OnStationStop();
    backend.RunFor(6.1);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
    const int32_t expected = level == 50 ? 50 : level + 1;
    EXPECT_EQ(GlobalVariables::iNextLevelToUnlock, expected);
    EXPECT_EQ(Store().GetInt("TotalLevelsToUnlock"), expected);
  }
}

TEST_F(GamePlayManagerTest, PassengersWalkToTheNearestDoorAndLeave) {
  // Passenger 0 at z = 0 is as far from both left door points: the first listed wins. Passenger 1
  // at z = 3 is nearer the front one.
  StartLevel({.stops = 2, .segment_times = {90, 60}, .passengers_per_side = 2});
  Drive();
  gm().OnStationStop();
  // The walk is chosen during the stop call itself, so the flags are checked before any frame
  // runs.
  auto& anim = *Named("PassengerL0_0").GetComponent<CharacterAnimSelector>();
  EXPECT_FALSE(anim.run);
  EXPECT_TRUE(anim.walk);
  EXPECT_TRUE(anim.NormalWalk);
  EXPECT_TRUE(anim._changeState);

  // By 6.2 s both left passengers stand at the front door and are still visible, while the right
  // side has not moved.
  backend.RunFor(6.2);
  const sw::Vec3 front{-2.0f, 0.0f, 4.0f};
  EXPECT_LT(glm::distance(Named("PassengerL0_0").Position(), front), 0.01f);
  EXPECT_LT(glm::distance(Named("PassengerL0_1").Position(), front), 0.01f);
  EXPECT_EQ(Named("PassengerR0_0").Position(), sw::Vec3(6.0f, 0.0f, 0.0f));
  EXPECT_TRUE(Active("PassengerL0_0"));

  // 6.2 + 5.9 = 12.1 s after the stop the passengers who boarded are hidden; the other platform's
  // passenger stays.
  backend.RunFor(5.9);
  EXPECT_FALSE(Active("PassengerL0_0"));
  EXPECT_FALSE(Active("PassengerL0_1"));
  EXPECT_TRUE(Active("PassengerR0_0"));
}

TEST_F(GamePlayManagerTest, RightPlatformWalksTheRightSide) {
  StartLevel({.stops = 2, .segment_times = {90, 60}, .passengers_per_side = 1});
  Drive();
  // The side has to be set before the stop, because the stop is what sends the passengers walking.
  gm().mb_IsStationLeftSide = false;
  gm().OnStationStop();
  backend.RunFor(6.2);
  EXPECT_LT(glm::distance(Named("PassengerR0_0").Position(), sw::Vec3(2.0f, 0.0f, 4.0f)), 0.01f);
  EXPECT_EQ(Named("PassengerL0_0").Position(), sw::Vec3(-6.0f, 0.0f, 0.0f));
}

// With an empty door list there is no nearest door, so the passengers neither move nor disappear.
TEST_F(GamePlayManagerTest, WithoutDoorPointsNoPassengerWalksOrLeaves) {
  StartLevel(
      {.stops = 2, .segment_times = {90, 60}, .passengers_per_side = 1, .left_door_points = {}});
  Drive();
  gm().OnStationStop();
  // 13 s is later than the 12.1 s by which boarded passengers are gone in the normal case.
  backend.RunFor(13.0);
  EXPECT_TRUE(Active("PassengerL0_0"));
  EXPECT_EQ(Named("PassengerL0_0").Position(), sw::Vec3(-6.0f, 0.0f, 0.0f));
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);  // the stop still counts
}

// No departure follows the last stop, so its passengers are hidden as soon as the level completes
// at about 6 s, instead of several seconds later as at a stop along the way.
TEST_F(GamePlayManagerTest, LastStationPassengersLeaveAtCompletion) {
  StartLevel({.stops = 1, .passengers_per_side = 1});
  Drive();
  gm().OnStationStop();
  backend.RunFor(6.1);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
  EXPECT_FALSE(Active("PassengerL0_0"));
}

}  // namespace
}  // namespace game::test
