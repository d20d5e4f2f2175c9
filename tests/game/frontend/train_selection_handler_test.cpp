/*
 * Checks buying, saved unlocks, browsing and leaving by what ends up in the store, the globals and
 * the labels. Tests seed the saved values, load the showroom and wait until it takes clicks, then
 * either tap a visible control or pass a name straight to the handler, which also works for a
 * control that is hidden. Unlocks are saved twice, as ten characters of 0 and 1 in train order and
 * as a count, and opening the showroom brings the two into line. Loops reuse one engine and store,
 * so each case writes again what it depends on.
 */
#include <string>
#include <vector>

#include "game/frontend/level_selection_handler.h"
#include "game/gameplay/game_play_manager.h"
#include "game/services/achievements_handler.h"
#include "platform/core/log.h"
#include "tests/game/frontend/showroom_fixture.h"

namespace game::test {
namespace {

const std::string& kUnlocks = GlobalVariables::sTrainsUnlockedString;
const std::string& kCount = GlobalVariables::sTotalTrainsUnlocked;
const std::string& kCoins = GlobalVariables::sTotalCoinsAvaliable;

TEST_F(ShowroomTest, FirstRunShowsTrainOneToPlayAndPricesTheRestWhileBrowsing) {
  // The stars of single levels are the source of the total: 3 + 2 gives 5, which must replace the
  // stale 99 in the store and on the label.
  store().SetInt(GlobalVariables::sStarsGainedInEachLevel + "1", 3);
  store().SetInt(GlobalVariables::sStarsGainedInEachLevel + "50", 2);
  store().SetInt(GlobalVariables::sTotalStarsGained, 99);  // a stale total
  store().SetInt(kCoins, 1234);
  Open();

  // No unlock string was saved, so opening creates one with just the first train free.
  EXPECT_EQ(store().GetString(kUnlocks), "1000000000");
  EXPECT_EQ(store().GetInt(GlobalVariables::sTotalStarsGained), 5);
  EXPECT_EQ(TextOf("StarCount"), "5");
  EXPECT_EQ(TextOf("CoinCount"), "1234");
  EXPECT_EQ(store().GetInt("UnlockTrainPopUpCount"), 1);
  EXPECT_EQ(store().GetString(GlobalVariables::popupRaised), "qwe");

  struct Row {
    const char* name;
    const char* power;
    const char* gauge;
    const char* output;
    const char* price;
  };
  // Prices are grouped in the Indian way, with pairs of digits above the thousands: 1,50,000 is
  // 150000, the balance that just buys the last train in the tests below.
  const std::vector<Row> table{
      {"Lanceman Scot", "COAL", "1800MM", "750KW", ""},
      {"Trans Riviera", "STEAM", "1970MM", "820KW", "5,000"},
      {"Maddington Rail", "COAL", "1625MM", "910KW", "10,000"},
      {"Tinyman Flight", "STEAM", "1762MM", "980KW", "15,000"},
      {"Ornish Scot", "ELECTRIC", "1824MM", "1050KW", "20,000"},
      {"Cathredal Flyer", "SOLAR", "1400MM", "1110KW", "30,000"},
      {"Dorset Belle", "ELECTRIC", "1600MM", "1200KW", "45,000"},
      {"Jetsetter Dream", "SOLAR", "1700MM", "1510KW", "60,000"},
      {"Highland Track", "ELECTRIC", "1865MM", "1715KW", "1,00,000"},
      {"Lancastrian Trot", "STEAM", "1926MM", "1900KW", "1,50,000"},
  };
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(table[i].name);
    if (i > 0) {
      Tap("Next");
      // The next tap would be ignored while the step is still busy.
      backend.RunFor(kStepBusy_s);
    }
    EXPECT_EQ(GlobalVariables::i_CurrentTrainSelected, static_cast<int32_t>(i));
    EXPECT_EQ(TextOf("TrainName"), table[i].name);
    EXPECT_EQ(TextOf("TrainPowerType"), table[i].power);
    EXPECT_EQ(TextOf("TrainGauge"), table[i].gauge);
    EXPECT_EQ(TextOf("TrainPowerOutput"), table[i].output);
    EXPECT_EQ(TextOf("TrainCost"), table[i].price);
    const bool first = i == 0;
    EXPECT_EQ(On("Play"), first);
    EXPECT_EQ(On("Buy"), !first);
    EXPECT_EQ(Shown("PriceTag"), !first);
    EXPECT_EQ(On("Prev"), !first);
    EXPECT_EQ(On("Next"), i + 1 < table.size());
  }
  // Browsing buys nothing and the count of visits is counted once.
  EXPECT_EQ(store().GetInt(kCoins), 1234);
  EXPECT_EQ(store().GetInt("UnlockTrainPopUpCount"), 1);
}

TEST_F(ShowroomTest, BuyingNeedsTheWholePriceAndPaysOnce) {
  struct Case {
    int32_t shown;
    int32_t balance;
    bool bought;
  };
  // Two trains are tried with the exact price and with one coin less. The last case has coins to
  // spare: 25000 less 20000 must leave 5000, which shows that the price is subtracted and the
  // balance not just emptied.
  for (const Case c : {Case{1, 5000, true}, Case{1, 4999, false}, Case{9, 150000, true},
                       Case{9, 149999, false}, Case{4, 25000, true}}) {
    SCOPED_TRACE("train index " + std::to_string(c.shown) + ", " + std::to_string(c.balance));
    // The store outlives each pass, so an earlier purchase has to be taken back before the
    // showroom opens.
    store().SetString(kUnlocks, "1000000000");
    store().SetInt(kCount, 0);
    store().SetInt(kCoins, c.balance);
    Open(c.shown);
    // The shown index counts from 0 while TrainCost and PriceLabel take train numbers from 1,
    // hence the + 1.
    const int32_t price = GlobalVariables::TrainCost(c.shown + 1);

    // Two clicks in one frame, a tap, and a click by name once the controls have changed.
    Handler().OnButtonClick("Buy");
    Handler().OnButtonClick("Buy");
    // After a purchase Buy no longer takes clicks, so the tap is kept for the refused case, where
    // it must be refused again.
    if (!c.bought) Tap("Buy");
    backend.RunFrames(1);
    Handler().OnButtonClick("Buy");

    EXPECT_EQ(store().GetInt(kCoins), c.bought ? c.balance - price : c.balance);
    EXPECT_EQ(store().GetString(kUnlocks)[static_cast<size_t>(c.shown)], c.bought ? '1' : '0');
    // The count goes from 0 to 1 although two trains are now open, because the free first one is
    // left out until all are unlocked.
    EXPECT_EQ(store().GetInt(kCount), c.bought ? 1 : 0);
    EXPECT_EQ(TextOf("CoinCount"), std::to_string(store().GetInt(kCoins)));
    EXPECT_EQ(On("Play"), c.bought);
    EXPECT_EQ(On("Buy"), !c.bought);
    EXPECT_EQ(TextOf("TrainCost"), c.bought ? "" : TrainSelectionHandler::PriceLabel(c.shown + 1));
  }
}

TEST_F(ShowroomTest, BuyingTheLastLockedTrainUnlocksThemAll) {
  // Count 8: the free first train is not counted.
  store().SetString(kUnlocks, "1111111110");
  store().SetInt(kCount, 8);
  store().SetInt(kCoins, 150000);
  std::vector<eACHIEVEMENTSTAG> checks;
  AchievementsHandler::OnCheck = [&](eACHIEVEMENTSTAG tag) { checks.push_back(tag); };
  Open(9);
  EXPECT_EQ(checks, std::vector{eACHIEVEMENTSTAG::Unlock_AllTrains});  // as the screen opens
  Tap("Buy");
  // The hook is static and holds a reference to the local vector, so it must be cleared before the
  // test returns.
  AchievementsHandler::OnCheck = nullptr;
  EXPECT_EQ(store().GetString(kUnlocks), "1111111111");
  // The purchase alone would make 9. Once the string is full, the count is set to 10, so the free
  // train is included from then on.
  EXPECT_EQ(store().GetInt(kCount), 10);
  EXPECT_EQ(store().GetInt(kCoins), 0);
  EXPECT_TRUE(On("Play"));
  // One check came from opening the screen and the second from the purchase.
  EXPECT_EQ(checks, std::vector(2, eACHIEVEMENTSTAG::Unlock_AllTrains));
}

TEST_F(ShowroomTest, SavedUnlocksAreReconciledAndRepairedWhenTheShowroomOpens) {
  struct Case {
    const char* saved;
    int32_t count;
    const char* unlocks;
    int32_t count_after;
    bool logged;
  };
  // Repair comes first: the string is cut or filled with 0 to ten characters, anything other than
  // 1 becomes 0, and the first place is set to 1. So the 13 characters of 0100000000011 become
  // 0100000000 and then 1100000000. After that, a full string or a count of 10 makes the other one
  // full too; a partial count stays as saved.
  const std::vector<Case> cases{
      {"1100000000", 10, "1111111111", 10, false},  // a full count fills the string
      {"1111111111", 3, "1111111111", 10, false},   // a full string fills the count
      {"1101000000", 2, "1101000000", 2, false},
      {"11", 1, "1100000000", 1, true},             // too short: what it had is kept
      {"0100000000011", 1, "1100000000", 1, true},  // too long, and train 1 is always free
      {"1x1y000001", 2, "1010000001", 2, true},     // other characters are locked trains
      {"", 0, "1000000000", 0, true},
      {"11111111112", 9, "1111111111", 10, true},  // repaired to full, then counted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("saved \"") + c.saved + "\"");
    store().SetString(kUnlocks, c.saved);
    store().SetInt(kCount, c.count);
    // Made anew for each case and before Open, so it holds the messages of this opening and not
    // those of an earlier case.
    sw::LogSink log;
    Open();
    EXPECT_EQ(store().GetString(kUnlocks), c.unlocks);
    EXPECT_EQ(store().GetInt(kCount), c.count_after);
    EXPECT_EQ(log.Contains("malformed"), c.logged);
    EXPECT_TRUE(On("Play"));
  }
}

TEST_F(ShowroomTest, BrowsingStopsAtBothEnds) {
  Open(8);
  Tap("Next");
  backend.RunFor(kStepBusy_s);
  EXPECT_EQ(GlobalVariables::i_CurrentTrainSelected, 9);
  EXPECT_EQ(TextOf("TrainName"), "Lancastrian Trot");
  EXPECT_FALSE(On("Next"));
  EXPECT_TRUE(On("Prev"));
  // A click that still arrives by name does not step past the end.
  Handler().OnButtonClick("NextStore");
  // Waits out a whole step, so a step that was wrongly started would have finished by the check.
  backend.RunFor(kStepBusy_s);
  EXPECT_EQ(GlobalVariables::i_CurrentTrainSelected, 9);

  GlobalVariables::i_CurrentTrainSelected = 1;
  Open(1);
  // PrevStore steps back just as Prev does, here from index 1 to 0.
  Handler().OnButtonClick("PrevStore");
  backend.RunFor(kStepBusy_s);
  EXPECT_EQ(GlobalVariables::i_CurrentTrainSelected, 0);
  EXPECT_EQ(TextOf("TrainName"), "Lanceman Scot");
  EXPECT_FALSE(On("Prev"));
  EXPECT_TRUE(On("Next"));
}

TEST_F(ShowroomTest, ClicksWaitForThePageAtStartAndAfterEveryStep) {
  GlobalVariables::i_CurrentTrainSelected = 3;
  engine.LoadSceneNow(kTrainSelectionScene);
  // Clicks count from 1.75 s, so the one at 1.7 s is lost and the one at about 1.8 s is taken.
  backend.RunFor(1.7);
  Handler().OnButtonClick("Next");
  EXPECT_EQ(GlobalVariables::i_CurrentTrainSelected, 3);
  backend.RunFor(0.1);
  Handler().OnButtonClick("Next");
  EXPECT_EQ(GlobalVariables::i_CurrentTrainSelected, 4);

  // The five clicks come 0.3 s apart, the last one 1.5 s after the step, so all fall within its
  // 2.25 s of busy time.
  for (const char* name : {"Next", "Prev", "Buy", "Back", "Play"}) {
    backend.RunFor(0.3);
    Handler().OnButtonClick(name);
  }
  EXPECT_EQ(GlobalVariables::i_CurrentTrainSelected, 4);
  // The state still reads ButtonEnabled while clicks are being refused, so it cannot be used to
  // tell whether the handler is busy.
  EXPECT_EQ(Handler().mState, e_TRAINSELECTIONPAGE_sSTATE::ButtonEnabled);
  // Runs the remaining 0.75 s and 0.1 s more, which puts the next click 2.35 s after the step.
  backend.RunFor(kStepBusy_s - 1.5 + 0.1);
  Handler().OnButtonClick("Prev");
  EXPECT_EQ(GlobalVariables::i_CurrentTrainSelected, 3);
}

TEST_F(ShowroomTest, PlayLeadsStraightToTheLevelMapOnlyOnAnUnlockedTrain) {
  // Index 1 is locked and index 2 is open, so one step leads from a train that refuses Play to one
  // that accepts it.
  store().SetString(kUnlocks, "1010000000");
  Open(1);
  sounds.clear();
  EXPECT_FALSE(Shown("Play"));
  Handler().OnButtonClick("Play");
  // Twice the time that leaving takes, so a departure started by the refused click would show.
  backend.RunFor(1.0);
  EXPECT_EQ(SceneName(), kTrainSelectionScene);
  EXPECT_TRUE(sounds.empty());

  Tap("Next");
  backend.RunFor(kStepBusy_s);
  // Drops the sounds of the step, so the list below starts with the Play tap.
  sounds.clear();
  Tap("Play");
  EXPECT_EQ(Handler().mState, e_TRAINSELECTIONPAGE_sSTATE::Animating);
  Handler().OnButtonClick("Back");  // too late: the showroom is leaving
  backend.RunFor(0.6);
  // Back would have led to the loading scene, so arriving here also shows that the late click was
  // ignored.
  EXPECT_EQ(SceneName(), kLevelSelectionScene);
  EXPECT_EQ(GlobalVariables::i_CurrentTrainSelected, 2);
  // The showroom's one click, then the level map's music as it opens.
  EXPECT_EQ(sounds, (std::vector<std::string>{"OnButtonClick", "PlayBG"}));
}

TEST_F(ShowroomTest, BackAndTheBackKeyReturnToTheMenuThroughTheLoadingScreen) {
  for (const char* name : {"Back", "OrvexBackButton"}) {
    SCOPED_TRACE(name);
    // Cleared on each pass, so the second one cannot succeed on the target left by the first.
    GlobalVariables::sSceneToBeLoaded.clear();
    Open(4);
    if (std::string(name) == "Back") {
      Tap(name);
    } else {
      Handler().OnButtonClick(name);
    }
    // The checks at 0.4 s and 0.6 s lie on either side of the half-second delay before the scene
    // changes.
    backend.RunFor(0.4);
    EXPECT_EQ(SceneName(), kTrainSelectionScene);
    backend.RunFor(0.2);
    EXPECT_EQ(SceneName(), kLoadingScene);
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, kMenuScene);
    EXPECT_EQ(GlobalVariables::i_CurrentTrainSelected, 4);
  }
}

TEST_F(ShowroomTest, TheSecondTrainShownUnlockedMarksThePopUpDone) {
  store().SetString(kUnlocks, "1100000000");
  Open(1);
  EXPECT_EQ(store().GetString(GlobalVariables::popupRaised), "DONE");
  // Every train open: the visit is not counted.
  store().SetString(kUnlocks, "1111111111");
  Open(0);
  // The 1 comes from the first opening, when eight trains were still locked; the second opening
  // adds nothing.
  EXPECT_EQ(store().GetInt("UnlockTrainPopUpCount"), 1);
}

TEST_F(ShowroomTest, ControlsBoundForThePlayerUnlockTheSecondTrainAndRefreshTheCoins) {
  Open();
  Handler().OnUnlockTraina();
  EXPECT_EQ(store().GetString(kUnlocks), "1100000000");
  // This unlock changes the string alone. The count stays at 0, unlike after a purchase, which
  // raises it.
  EXPECT_EQ(store().GetInt(kCount), 0);
  store().SetInt(kCoins, 777);
  GlobalVariables::mMenuState = eMENU_STATE::Settings;
  // The coins were changed in the store behind the handler's back, so the label is right only if
  // this call reads them again. It also moves the menu state from Settings to TrainSelection.
  Handler().SetCoinAndClose();
  EXPECT_EQ(TextOf("CoinCount"), "777");
  EXPECT_EQ(GlobalVariables::mMenuState, eMENU_STATE::TrainSelection);
}

TEST_F(ShowroomTest, ALevelNeverDrivesATrainTheSavedUnlocksKeepLocked) {
  // Indices 0 and 5 are open. Choosing the locked index 3 must fall back to the first train, while
  // index 5 is driven as chosen.
  store().SetString(kUnlocks, "1000010000");
  GlobalVariables::iCurrentLevel = 2;
  const auto theme = LevelSelectionHandler::ThemeSceneOfLevel(2);
  ASSERT_TRUE(theme);
  struct Case {
    int32_t chosen;
    const char* driven;
  };
  for (const Case c : {Case{3, "Lanceman Scot"}, Case{5, "Cathredal Flyer"}}) {
    GlobalVariables::i_CurrentTrainSelected = c.chosen;
    // The game state is global and outlives a scene, so it is set back before each level is
    // loaded.
    GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
    engine.LoadSceneNow(*theme);
    backend.RunFrames(2);
    const GamePlayManager* manager = GamePlayManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->_CurrentTrainObject);
    EXPECT_EQ(manager->_CurrentTrainObject->Name(), c.driven);
  }
}

}  // namespace
}  // namespace game::test
