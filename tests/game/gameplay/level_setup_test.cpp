/*
 * Checks how a level is set up and how its pop-ups are left: the rewards and XP thresholds derived
 * from a maximum, the choice of the active level root, and the enabler's own button dispatcher.
 * The derivation test needs no engine. The button tests start a level, bring the game into a given
 * state, press buttons by name and compare the recorded ads, sounds, service requests or state
 * with what is expected.
 */
#include <gtest/gtest.h>

#include "gameplay_fixture.h"

namespace game::test {
namespace {

TEST(LevelData, DerivesRewardsAndThresholdsRoundedUpInSinglePrecision) {
  struct Case {
    int32_t maximum;
    int32_t one, two, three;
  };
  // The steps are 50, 85 and 100 percent, rounded up: 75 gives 37.5 and 63.75, so 38 and 64. The
  // 1000 row guards the precision. The float nearest 0.85 lies slightly above it, and its product
  // with 1000 is exactly 850 in single precision, but with more digits kept it would round up to
  // 851.
  const Case cases[] = {
      {100, 50, 85, 100}, {75, 38, 64, 75}, {1000, 500, 850, 1000}, {1, 1, 1, 1}, {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    LevelData data;
    data._iMaximumRewards = c.maximum;
    data._iMaximumXPToGainForRewards = c.maximum;
    data.CalculateRewardsForLevel();
    EXPECT_EQ(data.mi_CoinReward1, c.one) << c.maximum;
    EXPECT_EQ(data.mi_CoinReward2, c.two) << c.maximum;
    EXPECT_EQ(data.mi_CoinReward3, c.three) << c.maximum;
    EXPECT_EQ(data.mi_XPRequired1, c.one) << c.maximum;
    EXPECT_EQ(data.mi_XPRequired2, c.two) << c.maximum;
    EXPECT_EQ(data.mi_XPRequired3, c.three) << c.maximum;
  }
}

class LevelEnablerTest : public GameplayTest {};

TEST_F(LevelEnablerTest, ActivatesOnlyTheRootWhoseNameIsExactlyTheLevel) {
  GlobalVariables::iCurrentLevel = 12;
  // Both statics get values that differ from the ones checked at the end, so the test proves that
  // loading resets them.
  LevelEnabler::TrainDirection = -1;
  LevelEnabler::ReverseDone = true;
  engine.RegisterScene("Roots", [](sw::Scene& scene) {
    auto& enabler = scene.CreateObject("LevelManager").AddComponent<LevelEnabler>();
    // "Level1" is the beginning of "Level12", so matching on part of a name would activate the
    // wrong root.
    for (const char* name : {"Level1", "Level2", "Level12", "Level20"}) {
      sw::SceneObject& root = scene.CreateObject(name);
      scene.CreateObject("LevelData", &root).AddComponent<LevelData>().mi_Level = 0;
      enabler.levels_all.push_back(&root);
    }
  });
  // No frame is run after this, so the root must already be chosen during the load.
  engine.LoadSceneNow("Roots");

  for (const char* name : {"Level1", "Level2", "Level20"})
    EXPECT_FALSE(engine.ActiveScene().FindAll(name).front()->IsActiveSelf()) << name;
  // All four roots hold an object of this name, so the parent of the one found tells which root is
  // active.
  sw::SceneObject* data = engine.Find("LevelData");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Parent()->Name(), "Level12");
  EXPECT_EQ(LevelEnabler::mee->LevelName, "Level12");
  EXPECT_EQ(LevelEnabler::TrainDirection, 1);
  EXPECT_FALSE(LevelEnabler::ReverseDone);
}

// The level enabler's dispatcher asks for an ad before each pop-up exit, then acts as the
// controller's does.
TEST_F(LevelEnablerTest, PopUpButtonsRequestTheirAdBeforeActing) {
  struct Case {
    eGAME_STATE state;
    const char* button;
    std::vector<std::string> ads;
    std::string target_scene;  // "MenuScene" when nothing loads
  };
  // Home asks for two ads, first the one for its state and then "levelcomplete". Pairs with no
  // action, such as NextLevel after a failure, leave no ad, sound or scene.
  const Case cases[] = {
      {eGAME_STATE::LevelComplete, "NextLevel", {"levelcomplete"}, "TrainSelection"},
      {eGAME_STATE::LevelComplete, "Retry", {"levelcomplete"}, kTheme},
      {eGAME_STATE::LevelComplete, "Home", {"levelcomplete", "levelcomplete"}, "MenuScene"},
      {eGAME_STATE::LevelFailed, "Retry", {"levelfail"}, kTheme},
      {eGAME_STATE::LevelFailed, "Home", {"levelfail", "levelcomplete"}, "MenuScene"},
      {eGAME_STATE::LevelFailed, "NextLevel", {}, "none"},
      {eGAME_STATE::Pause, "Retry", {"pause"}, kTheme},
      {eGAME_STATE::Pause, "Home", {"pause", "levelcomplete"}, "MenuScene"},
      {eGAME_STATE::Pause, "Resume", {}, "none"},
      {eGAME_STATE::Station, "Resume", {}, "none"},
  };
  StartLevel();
  for (const Case& c : cases) {
    ads.clear();
    sounds.clear();
    // SetUp's default is Home's own target, so a different marker is needed to show that nothing
    // was loaded.
    GlobalVariables::sSceneToBeLoaded = "none";
    GlobalVariables::mGameState = c.state;
    LevelEnabler::mee->OnButtonClick(c.button);
    EXPECT_EQ(ads, c.ads) << c.button;
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, c.target_scene) << c.button;
    // Resume in a pause acts without loading a scene, hence the second condition.
    const bool acted = c.target_scene != "none" || c.state == eGAME_STATE::Pause;
    EXPECT_EQ(sounds,
              acted ? std::vector<std::string>{"OnButtonClick"} : std::vector<std::string>{})
        << c.button;
  }
}

TEST_F(LevelEnablerTest, HasNoLightButtonAndKeepsTheTutorialGate) {
  StartLevel();
  Drive();
  LevelEnabler::mee->OnButtonClick("Light");
  EXPECT_FALSE(gm().isLightsOn);
  gm().OnButtonClick("Light");
  EXPECT_TRUE(gm().isLightsOn);

  // While this instruction is up, the pause button must neither change the state nor request an
  // ad.
  gm().ChangeInstructionState(e_INSTRUCTION_STATE::SpeedLimit);
  LevelEnabler::mee->OnButtonClick("PauseButton");
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_TRUE(ads.empty());
}

TEST_F(LevelEnablerTest, MoreGamesGoesThroughTheGateway) {
  StartLevel();
  for (eGAME_STATE state :
       {eGAME_STATE::LevelComplete, eGAME_STATE::LevelFailed, eGAME_STATE::Pause}) {
    services.clear();
    GlobalVariables::mGameState = state;
    LevelEnabler::mee->OnButtonClick("MoreGames");
    // Stops the test here on a wrong count, before the first element is read.
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(services[0].kind, eBUTTON_CALL_STATE::MoreGames);
    EXPECT_EQ(services[0].data, "");
  }
}

}  // namespace
}  // namespace game::test
