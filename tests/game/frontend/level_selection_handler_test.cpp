/*
 * Opens the level map on prepared saves and checks unlocking, gates, pop-ups, taps, commands and
 * the way out to other scenes. Most tests write a save, open the map, send a command or tap, run
 * the headless engine for a set time and read back state, texts and saved values. The state is
 * Levels on the live map, None during a transition, and a pop-up's own value once it has landed.
 * The save and the current level must be set before opening, since the start decides from them
 * what to unlock and which pop-up to raise. The last two tests need no scene.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "platform/render/render_world.h"
#include "tests/game/frontend/level_map_fixture.h"

namespace game::test {
namespace {

// With no count saved, the start writes 1. The pop-up is drawn between 1.4 and 1.6 seconds, but
// its state follows later, so the checks in between catch a map that turns live behind a pop-up
// still on its way in.
TEST_F(LevelMapTest, FirstLaunchUnlocksLevelOneAndOpensItsDetailsByItself) {
  Save(std::nullopt);
  Open();
  EXPECT_EQ(Unlocked(), 1);
  EXPECT_TRUE(Named("Unlock6").IsActiveSelf());
  EXPECT_TRUE(Named("Unlock46").IsActiveSelf());

  backend.RunFor(1.4);
  EXPECT_FALSE(Drawn("LevelDetailsPopUp"));
  backend.RunFor(0.2);
  EXPECT_TRUE(Drawn("LevelDetailsPopUp"));
  EXPECT_EQ(TextOf("LevelNo"), "Level  1");
  EXPECT_NE(State(), e_POPUP_STATE::Levels) << "the opening's own landing must not free the map";
  backend.RunFor(0.5);
  EXPECT_EQ(State(), e_POPUP_STATE::LevelDetails);
  EXPECT_EQ(GlobalVariables::iCurrentLevel, 1);
}

// Level 5 is not a gate, so finishing level 4 raises the count from 4 to 5 at once. The star total
// is recomputed from the levels: 3 + 2 + 1 + 1 = 7.
TEST_F(LevelMapTest, CompletedOrdinaryLevelOpensTheNextAndNothingOpensByItself) {
  Save(4, 5, {3, 2, 1, 1});
  GlobalVariables::iCurrentLevel = 4;
  Open();
  EXPECT_EQ(Unlocked(), 5);
  EXPECT_EQ(Face(5), FaceColor(4));
  // FaceColor(20) is the locked look; the locked level 11 is compared with the same color further
  // down.
  EXPECT_EQ(Face(6), FaceColor(20));
  EXPECT_EQ(Store().GetInt(GlobalVariables::sTotalStarsGained), 7);
  EXPECT_EQ(TextOf("StarsCount"), "7");
  backend.RunFor(3.0);
  EXPECT_EQ(State(), e_POPUP_STATE::Levels);
  EXPECT_FALSE(Drawn("LevelDetailsPopUp"));
}

// Level 2 lies below the count of 8, so finishing it again must neither raise nor lower the count.
TEST_F(LevelMapTest, ReplayingAnOlderLevelKeepsTheCount) {
  Save(8, 3);
  GlobalVariables::iCurrentLevel = 2;
  Open();
  backend.RunFor(2.5);
  EXPECT_EQ(Unlocked(), 8);
  EXPECT_EQ(State(), e_POPUP_STATE::Levels);
}

TEST_F(LevelMapTest, StarsShowOnTheirButtonsAndLockedLevelsShowNone) {
  // Level 4 has two stars saved but lies above the count of 3, so the lock must win over the saved
  // stars.
  Save(3, 0, {3, 1, 0, 2});
  Open();
  EXPECT_EQ(StarsShown(1), 3);
  EXPECT_EQ(StarsShown(2), 1);
  EXPECT_EQ(StarsShown(3), 0);
  EXPECT_EQ(StarsShown(4), 0) << "locked";
}

// Level 6 is a gate, so the count stays at 5 until it is bought. The stars add up to 3 + 3 + 2 + 2
// + 1 = 11, one short of the 12 asked for, and the coins are 2000 short.
TEST_F(LevelMapTest, CompletingTheLevelBeforeAGateOpensTheGatePopUpInstead) {
  Save(5, 6, {3, 3, 2, 2, 1}, 8000);
  GlobalVariables::iCurrentLevel = 5;
  Open();
  EXPECT_EQ(Unlocked(), 5);
  backend.RunFor(0.12);
  EXPECT_TRUE(Drawn("UnlockUsingStarsPopUp"));
  EXPECT_FALSE(Named("AllLevels").IsActiveSelf());
  EXPECT_EQ(TextOf("StarReqText"), "Req : 12\nAva : 11");
  EXPECT_EQ(TextOf("CoinReqText"), "Req : 10000\nAva : 8000");
  backend.RunFor(1.0);
  EXPECT_EQ(State(), e_POPUP_STATE::UnlockUsingStarsPopUp);
  EXPECT_EQ(Unlocked(), 5);
  EXPECT_FALSE(Drawn("LevelDetailsPopUp")) << "level 6 must not open by itself";
}

// One attempt to buy gate 6. popup_stays is separate from unlocked_after because a refused star
// purchase keeps the pop-up open, while a refused coin purchase closes it.
struct GateCase {
  const char* name;
  std::vector<int32_t> stars;
  int32_t coins;
  const char* command;
  int32_t unlocked_after;
  int32_t coins_after;
  bool popup_stays;
};

class GateTest : public LevelMapTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, BuysGateSixOrLeavesEverythingAsItWas) {
  const GateCase& c = GetParam();
  Save(5, 6, c.stars, c.coins);
  GlobalVariables::iCurrentLevel = 5;
  Open();
  backend.RunFor(1.0);
  ASSERT_EQ(State(), e_POPUP_STATE::UnlockUsingStarsPopUp);
  Command(c.command);
  EXPECT_EQ(Unlocked(), c.unlocked_after);
  EXPECT_EQ(Coins(), c.coins_after);
  EXPECT_EQ(Store().GetInt(GlobalVariables::sTotalStarsGained),
            std::accumulate(c.stars.begin(), c.stars.end(), 0))
      << "stars are never spent";
  // A closing pop-up passes through None straight after the command and reaches Levels within the
  // next 1.2 seconds.
  EXPECT_EQ(State(), c.popup_stays ? e_POPUP_STATE::UnlockUsingStarsPopUp : e_POPUP_STATE::None);
  backend.RunFor(1.2);
  EXPECT_EQ(State(), c.popup_stays ? e_POPUP_STATE::UnlockUsingStarsPopUp : e_POPUP_STATE::Levels);
  EXPECT_TRUE(Named("AllLevels").IsActiveSelf() != c.popup_stays);
  // The gate's marker stands for the lock, so it stays active exactly while the count is below 6.
  EXPECT_EQ(Named("Unlock6").IsActiveSelf(), c.unlocked_after < 6);
}

// Each price is tried exactly met and one short: 12 against 11 stars, 10000 against 9999 coins.
// The star cases hold only 50 coins and the coin cases no stars, so one currency cannot pay for
// the other. The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Gates, GateTest,
    ::testing::Values(
        GateCase{"ExactlyTwelveStars", {3, 3, 3, 3}, 50, "UnlockUsingStars", 6, 50, false},
        GateCase{"ElevenStars", {3, 3, 3, 2}, 50, "UnlockUsingStars", 5, 50, true},
        GateCase{"ExactlyTheCoins", {}, 10000, "UnlockUsingCoins", 6, 0, false},
        GateCase{"OneCoinShort", {}, 9999, "UnlockUsingCoins", 5, 9999, false}),
    [](const auto& info) { return std::string(info.param.name); });

// After one purchase 25000 coins leave 15000, enough for a second, so only the state and the
// next-gate rule can stop the repeats. They come at once, a frame later and back on the map.
TEST_F(LevelMapTest, CoinUnlockIsOneSaveAndNeverBuysTwice) {
  Save(5, 6, {}, 25000);
  GlobalVariables::iCurrentLevel = 5;
  Open();
  backend.RunFor(1.0);
  Command("UnlockUsingCoins");
  Command("UnlockUsingCoins");
  backend.RunFrames(1);
  Command("UnlockUsingCoins");
  backend.RunFor(1.5);
  // Back on the map the next gate is not one above the count: a stray tap buys nothing either.
  Command("UnlockUsingCoins");
  EXPECT_EQ(Unlocked(), 6);
  EXPECT_EQ(Coins(), 15000);
  // The count and the coins must be saved as one group, so that neither can be stored without the
  // other.
  ASSERT_EQ(Groups().size(), 1u);
  const sw::SaveEntries expected{{GlobalVariables::sTotalUnlockedLevels, 6},
                                 {GlobalVariables::sTotalCoinsAvaliable, 15000}};
  EXPECT_EQ(Groups().front(), expected);
  EXPECT_EQ(TextOf("CoinsText"), "15000");
}

// Gates stand at 6, 11 and so on up to 46, nine in all, and a marker hides once the count reaches
// its number. With 45 unlocked the gates 6 to 41 are hidden, which makes 8; 46 hides the ninth.
TEST_F(LevelMapTest, GateMarkersHideUpToTheUnlockedCount) {
  const std::vector<std::pair<int32_t, int>> cases{{5, 0},  {6, 1},  {10, 1}, {11, 2},
                                                   {45, 8}, {46, 9}, {50, 9}};
  for (const auto& [unlocked, hidden] : cases) {
    Save(unlocked);
    Open();
    int count = 0;
    for (int32_t gate = 6; gate <= 46; gate += 5)
      count += Named("Unlock" + std::to_string(gate)).IsActiveSelf() ? 0 : 1;
    EXPECT_EQ(count, hidden) << unlocked << " unlocked";
  }
}

TEST_F(LevelMapTest, ChoosingALevelZoomsAndFillsItsDetails) {
  OpenInteractive();
  Command("Level5");
  EXPECT_EQ(sounds, std::vector<std::string>{"OnButtonClick2"});
  // The state drops to None at once, which keeps other commands out until the details have landed.
  EXPECT_EQ(State(), e_POPUP_STATE::None);
  EXPECT_EQ(GlobalVariables::iCurrentLevel, 5);
  EXPECT_EQ(Named("SelectedLevel").Position(), sw::Vec3(10.0f - 0.04f, -0.7f, 0.0f));
  backend.RunFor(1.02);
  EXPECT_TRUE(Drawn("LevelDetailsPopUp"));
  EXPECT_EQ(TextOf("LevelNo"), "Level  5");
  EXPECT_EQ(TextOf("TimerText"), "01:05");
  EXPECT_EQ(TextOf("StopsText"), "2");
  EXPECT_EQ(TextOf("XP1"), "75");
  // 85 percent of 150 is 127.5, shown as 128.
  EXPECT_EQ(TextOf("XP2"), "128");
  EXPECT_EQ(TextOf("XP3"), "150");
  EXPECT_EQ(Named("TrainSelected").GetComponent<sw::Image>()->Sprite(), "train1");
  EXPECT_EQ(Named("ThemeSelected").GetComponent<sw::Image>()->Sprite(), "theme_other");
  backend.RunFor(0.5);
  EXPECT_EQ(State(), e_POPUP_STATE::LevelDetails);
  EXPECT_FALSE(Drawn("LevelPage"));
  backend.RunFor(3.0);
  EXPECT_NEAR(Named("MainCamera").Position().x, 13.0f, 0.05f);
  EXPECT_NEAR(engine.Render().MainCamera()->OrthographicSize(), 4.0f, 0.05f);
}

TEST_F(LevelMapTest, SnowLevelsShowTheSnowPicture) {
  OpenInteractive();
  Command("Level4");
  backend.RunFor(1.1);
  EXPECT_EQ(Named("ThemeSelected").GetComponent<sw::Image>()->Sprite(), "theme_snow");
}

// Level 11 is above the count of 10. Level 9 is within it, so the count alone cannot be what keeps
// it shut.
TEST_F(LevelMapTest, LockedAndComingSoonLevelsNeverOpen) {
  OpenInteractive(10);
  EXPECT_EQ(Face(kComingSoonLevel), kComingSoonColor);
  EXPECT_EQ(Face(11), FaceColor(20));
  for (const char* name : {"Level11", "Level9"}) {
    Command(name);
    backend.RunFor(2.0);
    EXPECT_EQ(State(), e_POPUP_STATE::Levels) << name;
    EXPECT_FALSE(Drawn("LevelDetailsPopUp")) << name;
  }
}

TEST_F(LevelMapTest, AMapTapOpensTheLevelUnderTheFinger) {
  OpenInteractive();
  TapOn("Level3");
  EXPECT_EQ(GlobalVariables::iCurrentLevel, 3);
  EXPECT_EQ(State(), e_POPUP_STATE::None);
}

TEST_F(LevelMapTest, AGateTapOpensOnlyTheNextGateAndOnlyOnTheLiveMap) {
  OpenInteractive(4);
  TapOn("Unlock6");
  EXPECT_EQ(State(), e_POPUP_STATE::Levels) << "gate 6 is not next with 4 unlocked";
  // Saved while the map is already open, so the new count has to take effect on the next tap
  // without the scene being opened again.
  Save(5);
  Command("Level2");
  TapOn("Unlock6");
  EXPECT_EQ(State(), e_POPUP_STATE::None) << "not during a transition";
  backend.RunFor(2.0);
  Command("Close");
  backend.RunFor(1.2);
  // Drops the sounds of choosing and closing level 2, leaving only the tap's own.
  sounds.clear();
  TapOn("Unlock6");
  EXPECT_EQ(State(), e_POPUP_STATE::UnlockUsingStarsPopUp);
  EXPECT_EQ(sounds, std::vector<std::string>{"OnButtonClick"});
}

TEST_F(LevelMapTest, BackKeyClosesPopUpsAndLeavesOnlyFromTheMap) {
  OpenInteractive();
  Command("Level2");
  backend.RunFor(1.6);
  ASSERT_EQ(State(), e_POPUP_STATE::LevelDetails);
  Command("OrvexBackButton");
  backend.RunFor(1.1);
  EXPECT_EQ(State(), e_POPUP_STATE::Levels);
  EXPECT_TRUE(loaded.empty());
  backend.RunFor(3.0);
  EXPECT_NEAR(Named("MainCamera").Position().x, 10.0f, 0.05f) << "zoomed back";

  Save(5);
  // The back key comes straight after the pop-up is asked for, with no time run in between, and
  // must still lead back to the map.
  Handler().ShowUnlockPopUp();
  Command("OrvexBackButton");
  backend.RunFor(1.1);
  EXPECT_EQ(State(), e_POPUP_STATE::Levels);
  EXPECT_TRUE(loaded.empty());

  ads.clear();
  Command("OrvexBackButton");
  // The second press arrives while the map is already leaving, so it must not ask for another ad
  // or load the scene twice.
  Command("OrvexBackButton");
  EXPECT_EQ(ads, std::vector<std::string>{"levelselection"});
  backend.RunFor(0.6);
  EXPECT_EQ(loaded, std::vector<std::string>{"LoadingScene"});
  EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "TrainSelection");
}

TEST_F(LevelMapTest, CommandsOutsideTheirStateAreIgnoredSilently) {
  OpenInteractive();
  for (const char* name : {"Play", "Close", "UnlockUsingCoins", "Cancel_star"})
    Command(name);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(State(), e_POPUP_STATE::Levels);
  services.clear();  // the start's achievement submissions
  Command("MoreGames");
  EXPECT_EQ(services, std::vector<eBUTTON_CALL_STATE>{eBUTTON_CALL_STATE::MoreGames});
  Command("Level2");
  // Choosing level 2 makes a sound of its own; clearing it leaves only what the two commands sent
  // during the transition might add.
  sounds.clear();
  Command("Back");
  Command("Level3");
  EXPECT_TRUE(sounds.empty()) << "nothing during a transition";
}

TEST_F(LevelMapTest, PlayStartsTheLevelsThemeSceneThroughTheLoadingScene) {
  OpenInteractive();
  Command("Level5");
  backend.RunFor(1.6);
  Command("Play");
  EXPECT_EQ(ads, std::vector<std::string>{"levelselection"});
  EXPECT_EQ(sounds.back(), "OnButtonClick2");
  // The load waits for a short delay after the command, so nothing may be loaded yet; 0.6 seconds
  // later it has happened.
  EXPECT_TRUE(loaded.empty());
  backend.RunFor(0.6);
  EXPECT_EQ(LevelSelectionHandler::PlayingTheme, "DesertTheme2_New");
  EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "DesertTheme2_New");
  EXPECT_EQ(loaded, std::vector<std::string>{"LoadingScene"});
}

TEST_F(LevelMapTest, APlayWithNoSceneBringsTheMapBack) {
  OpenInteractive();
  GlobalVariables::iCurrentLevel = kComingSoonLevel;
  // Called directly because the Play command is ignored while the map is live. With no scene to
  // load, the state must end at LevelDetails, otherwise Close would be ignored and the map would
  // stay stuck.
  Handler().OnPlay();
  backend.RunFor(0.6);
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(State(), e_POPUP_STATE::LevelDetails);
  Command("Close");
  backend.RunFor(1.1);
  EXPECT_EQ(State(), e_POPUP_STATE::Levels);
}

// The whole list is compared, so a missing, repeated or reordered check fails. They run even with
// one level unlocked.
TEST_F(LevelMapTest, StartChecksTheAchievementsInOrder) {
  Save(1);
  Open();
  const std::vector<eACHIEVEMENTSTAG> expected{eACHIEVEMENTSTAG::Unlock_Level_6,
                                               eACHIEVEMENTSTAG::Unlock_Level_11,
                                               eACHIEVEMENTSTAG::Unlock_Level_16,
                                               eACHIEVEMENTSTAG::Unlock_Level_21,
                                               eACHIEVEMENTSTAG::Unlock_Level_26,
                                               eACHIEVEMENTSTAG::Unlock_Level_31,
                                               eACHIEVEMENTSTAG::Collect_50_Stars,
                                               eACHIEVEMENTSTAG::Collect_100_Stars,
                                               eACHIEVEMENTSTAG::Complete_All_Levels_With_3_Stars};
  EXPECT_EQ(checks, expected);
  EXPECT_EQ(GlobalVariables::mCurrentScene, eCURRENT_SCENE::LevelSelection);
}

// Both ends of each group of ten from 21 to 50 are tried, and the numbers just outside the range,
// 0 and 51, give no scene.
TEST(ThemeSceneOfLevel, ListsFirstThenTheLaterGroupsOfTen) {
  const std::vector<std::pair<int32_t, std::optional<std::string>>> cases{
      {1, "DesertTheme2_New"}, {2, "snow_theme_new"},    {20, "DesertTheme2_New"},
      {19, "snow_theme_new"},  {21, "GreenIland_theme"}, {30, "GreenIland_theme"},
      {31, "City theme"},      {40, "City theme"},       {41, "Daytheme"},
      {50, "Daytheme"},        {0, std::nullopt},        {51, std::nullopt}};
  for (const auto& [level, scene] : cases)
    EXPECT_EQ(LevelSelectionHandler::ThemeSceneOfLevel(level), scene) << level;
}

// The thresholds are 50, 85 and 100 percent of the total, and fractions such as 127.5 and 0.5 go
// up, so a total of 1 gives 1, 1, 1.
TEST(LevelDetailsInLevelSelection, ShowsTheLevelsOwnStarThresholds) {
  const std::vector<std::array<int32_t, 4>> cases{
      {150, 75, 128, 150}, {1000, 500, 850, 1000}, {1, 1, 1, 1}, {0, 0, 0, 0}};
  for (const auto& [total, one, two, three] : cases) {
    LevelDetailsInLevelSelection details;
    details.mi_XPTotal = total;
    details.OnCreate();
    EXPECT_EQ(details.mi_XP1, one) << total;
    EXPECT_EQ(details.mi_XP2, two) << total;
    EXPECT_EQ(details.mi_XP3, three) << total;
  }
}

}  // namespace
}  // namespace game::test
