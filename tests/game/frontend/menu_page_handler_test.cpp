// The menu controller in a small menu scene: its start, its busy intro, the clicks it takes by
// name and state, the sound switch and its icons, the first-run mark and the back key.

#include <optional>

#include "game/frontend/click_event_manager.h"
#include "menu_fixture.h"
#include "platform/input/input.h"

namespace game::test {
namespace {

TEST_F(MenuTest, StartsBusyShowsThePageAndLoadsTheSavedNextLevel) {
  // The global and the store hold different numbers, so reading 9 afterwards proves that the saved
  // value was loaded over the old one.
  GlobalVariables::iNextLevelToUnlock = 4;
  Store().SetInt("TotalLevelsToUnlock", 9);
  StartMenu();
  EXPECT_EQ(GlobalVariables::iNextLevelToUnlock, 9);
  EXPECT_EQ(GlobalVariables::mMenuState, eMENU_STATE::InititalAniamtion);
  EXPECT_EQ(GlobalVariables::mCurrentScene, eCURRENT_SCENE::Menu);
  EXPECT_TRUE(engine.Find("MenuPage")->GetComponent<sw::Canvas>()->Enabled());
  ASSERT_NE(ExternalInterfaceHandler::mInstance.Get(), nullptr);
  EXPECT_EQ(ExternalInterfaceHandler::mInstance->mButtonState, eBUTTON_CALL_STATE::ShowPopUpAds);
}

TEST_F(MenuTest, PlayIsIgnoredUntilThePageSettlesThenLeavesThroughTheLoadingScreen) {
  StartMenu();
  // Still inside the intro, which ends between 5.2 and 5.3 s. The click is dropped without even a
  // sound.
  RunUntil(5.0);
  ClickEventManager::CheckGUIClick("Play");
  EXPECT_EQ(GlobalVariables::mCurrentScene, eCURRENT_SCENE::Menu);
  EXPECT_TRUE(sounds.empty());

  RunUntil(5.3);
  ASSERT_EQ(GlobalVariables::mMenuState, eMENU_STATE::Menu);
  ClickEventManager::CheckGUIClick("Play");
  EXPECT_EQ(GlobalVariables::mCurrentScene, eCURRENT_SCENE::GamePlay);
  EXPECT_EQ(sounds, std::vector<std::string>{"OnButtonClick"});
  // A second press while the first is on its way reaches no controller.
  ClickEventManager::CheckGUIClick("Play");
  // The first press already set mCurrentScene to GamePlay, and clicks are handed out by that
  // scene, so the menu no longer hears them.
  EXPECT_EQ(sounds.size(), 1u);

  // The press came at about 5.3 s and leaving takes half a second, so the change falls near 5.8 s,
  // between these two checks.
  RunUntil(5.75);
  EXPECT_EQ(engine.ActiveScene().Name(), kMenuFixture);
  RunUntil(5.85);
  EXPECT_EQ(engine.ActiveScene().Name(), kLoadingScene);
  EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, kTrainSelectionScene);
}

TEST_F(MenuTest, MoreGamesIsDroppedByTheDispatcherAndWorksFromTheMenusOwnButton) {
  StartMenu();
  RunUntil(5.3);
  for (const char* name : {"MoreGames", "MoreGamesBtn", "", "NotAButton"}) {
    ClickEventManager::CheckGUIClick(name);
  }
  EXPECT_TRUE(services.empty());
  EXPECT_TRUE(sounds.empty());

  // Calls the controller directly, past the dispatcher that dropped the same name above.
  menu().OnButtonClick("MoreGames");
  EXPECT_EQ(services, std::vector<eBUTTON_CALL_STATE>{eBUTTON_CALL_STATE::MoreGames});
  EXPECT_EQ(sounds, std::vector<std::string>{"OnButtonClick"});
}

TEST_F(MenuTest, TheSoundIconFollowsTheSavedSwitch) {
  struct Case {
    std::optional<int32_t> saved;
    bool off;
  };
  // Only a saved 1 means off; a missing key, 0 and 2 all show the on icon. The unset case has to
  // stay first, because the later ones leave their value in the same store.
  for (const Case& c : {Case{std::nullopt, false}, Case{1, true}, Case{0, false}, Case{2, false}}) {
    SCOPED_TRACE(c.saved.value_or(-1));
    if (c.saved) Store().SetInt(GlobalVariables::sSoundsString, *c.saved);
    StartMenu();
    EXPECT_EQ(IconShown("SoundOff"), c.off);
    EXPECT_EQ(IconShown("SoundOn"), !c.off);
  }
}

TEST_F(MenuTest, SoundsTogglesTheSavedSwitchAndTheIcon) {
  StartMenu();
  RunUntil(5.3);
  // With no key saved the sound counts as on, so the first click writes 1 and mutes, and the
  // second writes 0 and restores full volume.
  for (int32_t expected : {1, 0}) {
    ClickEventManager::CheckGUIClick("Sounds");
    EXPECT_EQ(Store().GetInt(GlobalVariables::sSoundsString), expected);
    EXPECT_EQ(IconShown("SoundOff"), expected == 1);
    EXPECT_EQ(engine.Audio().MasterVolume(), expected == 1 ? 0.0f : 1.0f);
  }
}

TEST_F(MenuTest, TheUpdatePromptClosesToTheMenuHalfASecondLater) {
  StartMenu();
  RunUntil(5.3);
  for (const char* button : {"update_btn", "update_close"}) {
    SCOPED_TRACE(button);
    GlobalVariables::mMenuState = eMENU_STATE::updatepop;
    menu().OnButtonClick("Play");  // not a name the prompt takes
    EXPECT_EQ(GlobalVariables::mCurrentScene, eCURRENT_SCENE::Menu);
    menu().OnButtonClick(button);
    // The two runs end at 0.45 s and 0.55 s after the click, on either side of the half-second
    // delay.
    backend.RunFor(0.45);
    EXPECT_EQ(GlobalVariables::mMenuState, eMENU_STATE::updatepop);
    backend.RunFor(0.1);
    EXPECT_EQ(GlobalVariables::mMenuState, eMENU_STATE::Menu);
  }
  // One sound for each accepted button; the two Play clicks made none.
  EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(MenuTest, TheFirstRunMarkIsMadeAtFourAndAHalfSecondsAndNeverRewritten) {
  StartMenu();
  RunUntil(4.4);
  EXPECT_FALSE(Store().HasKey("PlayingForFirstTime"));
  RunUntil(4.6);
  EXPECT_EQ(Store().GetInt("PlayingForFirstTime"), 1);

  // A value the menu would not write itself. Loading again keeps the store and so acts as a second
  // run, which must find the key and leave it alone.
  Store().SetInt("PlayingForFirstTime", 7);
  StartMenu();
  RunUntil(4.6);
  EXPECT_EQ(Store().GetInt("PlayingForFirstTime"), 7);
}

TEST_F(MenuTest, TheBackKeyDoesNothingDuringTheIntroOrOnTheMenuPage) {
  StartMenu();
  // The first time is in the intro and the second on the settled page. The first pass ends near 3
  // s, still in the intro, so the state can be compared before and after.
  for (double at : {2.0, 5.3}) {
    RunUntil(at);
    const eMENU_STATE state = GlobalVariables::mMenuState;
    engine.GetInput().FeedBack();
    backend.RunFrames(1);
    // Longer than the half second that leaving takes, so an exit started by the key would show by
    // now.
    backend.RunFor(1.0);
    EXPECT_EQ(GlobalVariables::mCurrentScene, eCURRENT_SCENE::Menu);
    EXPECT_EQ(engine.ActiveScene().Name(), kMenuFixture);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(GlobalVariables::mMenuState, state);
  }
}

TEST_F(MenuTest, AClickForAControllerTheSceneDoesNotHoldIsDropped) {
  StartMenu();
  RunUntil(5.3);
  for (eCURRENT_SCENE scene :
       {eCURRENT_SCENE::GamePlay, eCURRENT_SCENE::LevelSelection, eCURRENT_SCENE::TrainSelection}) {
    GlobalVariables::mCurrentScene = scene;
    ClickEventManager::CheckGUIClick("Sounds");
    ClickEventManager::CheckGUIClick(kBackButton);
  }
  EXPECT_TRUE(sounds.empty());
  // One accepted Sounds click would have created this key, so its absence shows that the switch
  // was not reached.
  EXPECT_FALSE(Store().HasKey(GlobalVariables::sSoundsString));
}

}  // namespace
}  // namespace game::test
