/*
 * Checks how XP is earned and lost, how it turns into stars and coins, and what is saved when a
 * level is completed. XP is either written directly through SetXP or produced by horn, signal and
 * speed events. CompleteWithXP then takes a started level through its last stop to the completion
 * state. Tests that inspect the saving seed the store after StartLevel and before completion,
 * because the saved totals build on what is already stored.
 */
#include <gtest/gtest.h>

#include "game/core/coins.h"
#include "gameplay_fixture.h"

namespace game::test {
namespace {

// Gathers the steps these tests share: setting an XP value, reading the two rows of stars and
// finishing a level with a chosen score.
class ScoringTest : public GameplayTest {
 protected:
  // Sets the XP and re-evaluates, as every XP change does.
  void SetXP(int32_t xp) {
    // Writing the field is not enough by itself. The call after it refreshes the star count, the
    // HUD stars and the XP text, which the tests read without running a frame.
    gm().mi_XPPoint = xp;
    gm().calculateStarsCountInUpdate();
  }
  // Ordered from the first star to the third, so a whole row can be compared at once.
  std::vector<bool> HudStars() {
    return {ImageShown("Star1"), ImageShown("Star2"), ImageShown("Star3")};
  }
  std::vector<bool> CompletionStars() {
    return {ImageShown("LC_Star1"), ImageShown("LC_Star2"), ImageShown("LC_Star3")};
  }
  // The last stop is served: completion runs 6 s later.
  void CompleteWithXP(int32_t xp) {
    // Driving starts before the XP is set, so that nothing in the start of the run can alter the
    // chosen score.
    Drive();
    SetXP(xp);
    gm().OnStationStop();
    backend.RunFor(6.05);
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's later
    // checks still run and may fail as a consequence.
    ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
  }
};

// Stars come at 50, 85 and 100 percent of max_xp, each threshold included. Below three they follow
// the XP down again: 900 gives two and 800 gives one. Once 1000 has been reached, even 0 XP keeps
// all three.
TEST_F(ScoringTest, StarsFollowTheThresholdsAndLockAtThree) {
  StartLevel({.max_xp = 1000});  // 500 / 850 / 1000
  struct Step {
    int32_t xp;
    int32_t stars;
  };
  // The order matters, since all steps run in the same level and the lock at three stars depends
  // on what came before.
  const Step steps[] = {{499, 0}, {500, 1},  {849, 1}, {850, 2}, {900, 2},
                        {800, 1}, {1000, 3}, {900, 3}, {0, 3}};
  for (const Step& s : steps) {
    SetXP(s.xp);
    EXPECT_EQ(gm().unlockedStars, s.stars) << s.xp;
    EXPECT_EQ(HudStars(), (std::vector<bool>{s.stars >= 1, s.stars >= 2, s.stars >= 3})) << s.xp;
    EXPECT_EQ(TextOf("XPGained").String(), std::to_string(s.xp));
  }
}

// With a maximum of 0 every threshold is 0, and because reaching a threshold is enough, 0 XP meets
// all three.
TEST_F(ScoringTest, ZeroThresholdsGiveThreeStarsAtOnce) {
  StartLevel({.max_xp = 0});
  SetXP(0);
  EXPECT_EQ(gm().unlockedStars, 3);
}

TEST_F(ScoringTest, EachHornZonePaysOnceOrCostsOnce) {
  StartLevel();
  Drive();
  // True opens a zone and false closes it. The second press in the same zone pays nothing, and
  // closing after a press costs nothing, so the total is 250.
  gm().OnResetHornBool(true);
  gm().OnHornClick();
  gm().OnHornClick();
  gm().OnResetHornBool(false);
  EXPECT_EQ(gm().mi_XPPoint, 250);
  EXPECT_EQ(TextOf("WarningText").String(), "250XP");

  // A zone that closes without a horn costs 100, so 250 becomes 150.
  gm().OnResetHornBool(true);
  gm().OnResetHornBool(false);
  EXPECT_EQ(gm().mi_XPPoint, 150);
  EXPECT_EQ(TextOf("WarningText").String(), "- 100XP");
  EXPECT_EQ(TextOf("WarningText").Color(), sw::Vec4(1.0f, 0.0f, 0.0f, 1.0f));

  gm().OnHornClick();  // outside a zone
  EXPECT_EQ(gm().mi_XPPoint, 150);
}

// Taking 100 from 60 stops at 0, although the message still names the full 100. A further penalty
// at 0 changes nothing.
TEST_F(ScoringTest, PenaltiesNeverTakeTheXPBelowZero) {
  StartLevel();
  SetXP(60);
  gm().OnSignalBroke();
  EXPECT_EQ(gm().mi_XPPoint, 0);
  EXPECT_EQ(TextOf("WarningText").String(), "Signal broke -100xp");
  gm().OnResetHornBool(true);
  gm().OnResetHornBool(false);
  EXPECT_EQ(gm().mi_XPPoint, 0);
}

// The trickle pays only above speed 10 and up to the limit: 10 and 26 earn nothing, while 11 and
// 25 earn 5 after each of two seconds, 10 in all.
TEST_F(ScoringTest, TricklePaysFiveEachSecondWithinTheRules) {
  struct Case {
    float speed;
    int32_t limit;
    int32_t xp_after_two_seconds;
  };
  const Case cases[] = {{10.0f, 25, 0}, {11.0f, 25, 10}, {25.0f, 25, 10}, {26.0f, 25, 0}};
  for (const Case& c : cases) {
    StartLevel();
    Drive(c.speed, c.limit);
    // Clears the time already counted, so that exactly two payments fall within the 2.05 s.
    gm().mf_TimerToCalculateXP = 0.0f;
    backend.RunFor(2.05);
    EXPECT_EQ(gm().mi_XPPoint, c.xp_after_two_seconds) << c.speed;
  }
}

// The timer goes on while the train is over the limit, but what is owed does not pile up: 3 s of
// speeding yield a single payment of 5 on the first legal frame, not 15.
TEST_F(ScoringTest, TrickleOwedWhileSpeedingIsPaidOnTheFirstFrameBack) {
  StartLevel();
  Drive(30.0f, 25);
  backend.RunFor(3.0);
  EXPECT_EQ(gm().mi_XPPoint, 0);
  SetSpeed(20.0f, 25);
  backend.RunFrames(1);
  EXPECT_EQ(gm().mi_XPPoint, 5);
  backend.RunFrames(1);
  EXPECT_EQ(gm().mi_XPPoint, 5);
}

TEST_F(ScoringTest, CompletionSavesBestStarsTotalCoinsThenTheNextLevel) {
  StartLevel({.level = 3, .max_rewards = 100, .max_xp = 1000});
  Store().SetInt("StarsGainedInEachLevel1", 2);
  Store().SetInt("CoinsAvalaibleInGame", 40);
  // Removes the seeding above from the log, so only the writes made by the completion are
  // compared.
  StoreWrites().clear();
  CompleteWithXP(870);  // two stars

  using Transactions = std::vector<std::vector<std::string>>;
  // The outer list holds one transaction, so all four values must be saved together and in this
  // order. Two stars pay 85 of the 100 coins, which makes 40 + 85 = 125, and the star total adds
  // the 2 from level 1.
  EXPECT_EQ(StoreWrites(), (Transactions{{"StarsGainedInEachLevel3", "TotalStarsGainedInAllLevels",
                                          "CoinsAvalaibleInGame", "TotalLevelsToUnlock"}}));
  EXPECT_EQ(Store().GetInt("StarsGainedInEachLevel3"), 2);
  EXPECT_EQ(Store().GetInt("TotalStarsGainedInAllLevels"), 4);
  EXPECT_EQ(Store().GetInt("CoinsAvalaibleInGame"), 125);
  EXPECT_EQ(Store().GetInt("TotalLevelsToUnlock"), 4);
  EXPECT_EQ(gm().coinsColledted, 85);
}

TEST_F(ScoringTest, AWorseReplayKeepsTheBestAndStillPays) {
  StartLevel({.level = 3, .max_rewards = 75, .max_xp = 1000});
  Store().SetInt("StarsGainedInEachLevel3", 3);
  Store().SetInt("TotalStarsGainedInAllLevels", 3);
  StoreWrites().clear();
  CompleteWithXP(600);  // one star

  using Transactions = std::vector<std::vector<std::string>>;
  // The level's own star key is absent because one star does not beat the stored three. Coins are
  // still paid: half of 75 is 37.5, saved as 38.
  EXPECT_EQ(StoreWrites(), (Transactions{{"TotalStarsGainedInAllLevels", "CoinsAvalaibleInGame",
                                          "TotalLevelsToUnlock"}}));
  EXPECT_EQ(Store().GetInt("StarsGainedInEachLevel3"), 3);
  EXPECT_EQ(Store().GetInt("TotalStarsGainedInAllLevels"), 3);
  EXPECT_EQ(Store().GetInt("CoinsAvalaibleInGame"), 38);
}

TEST_F(ScoringTest, CoinBalanceSaturatesAndNeverGoesBelowZero) {
  struct Case {
    int32_t reward;
    int32_t balance_before;  // a negative one was written by something else
    int32_t balance_after;
  };
  // The first two rows must stop at the cap. In the others the reward is added before the floor
  // applies: -1000 + 100 is still negative and becomes 0, while -50 + 100 gives 50, not 100.
  const Case cases[] = {{kMaxCoinReward, kMaxCoinBalance - 5, kMaxCoinBalance},
                        {kMaxCoinReward, kMaxCoinBalance, kMaxCoinBalance},
                        {100, -1000, 0},
                        {100, -50, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.balance_before);
    StartLevel({.level = 3, .max_rewards = c.reward, .max_xp = 1000});
    Store().SetInt("CoinsAvalaibleInGame", c.balance_before);
    CompleteWithXP(1000);
    EXPECT_EQ(Store().GetInt("CoinsAvalaibleInGame"), c.balance_after);
  }
}

// Unlocking depends on finishing the level, not on stars, so level 4 opens although nothing is
// paid.
TEST_F(ScoringTest, ANoStarCompletionEarnsTheNextLevelButNoCoins) {
  StartLevel({.level = 3});
  CompleteWithXP(100);
  EXPECT_EQ(Store().GetInt("CoinsAvalaibleInGame"), 0);
  EXPECT_EQ(Store().GetInt("TotalLevelsToUnlock"), 4);
  EXPECT_EQ(Store().GetInt("StarsGainedInEachLevel3"), 0);
}

TEST_F(ScoringTest, CompletionPanelShowsTheRunHalfASecondLater) {
  struct Case {
    int32_t xp;
    std::vector<bool> stars;
    const char* coins;
  };
  const Case cases[] = {{100, {false, false, false}, "0"},
                        {600, {true, false, false}, "50"},
                        {900, {true, true, false}, "85"},
                        {1000, {true, true, true}, "100"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xp);
    StartLevel({.max_rewards = 100, .max_xp = 1000});
    sw::SceneObject& star = Named("LC_Star1");
    // A scale other than 1 shows that the animation works relative to the star's own size.
    star.SetLocalScale(sw::Vec3(2.0f));
    CompleteWithXP(c.xp);
    backend.RunFor(0.4);
    EXPECT_EQ(TextOf("LC_XPEarned").String(), "");
    backend.RunFor(0.2);
    EXPECT_EQ(TextOf("LC_XPEarned").String(), std::to_string(c.xp));
    EXPECT_EQ(TextOf("LC_RewardEarned").String(), c.coins);
    EXPECT_EQ(TextOf("LC_XP1").String(), "");
    EXPECT_EQ(CompletionStars(), c.stars);

    // Each star pops in from 1.5 x 1.5 x 0.5 times its own scale.
    gm().SetXPandStarsCount();
    // From a scale of 2 the start is 2 x 1.5 = 3 across and 2 x 0.5 = 1 in depth. Calling the
    // method again by hand makes that first moment visible before any frame runs.
    EXPECT_EQ(star.LocalScale(), sw::Vec3(3.0f, 3.0f, 1.0f));
    backend.RunFor(0.2);
    EXPECT_EQ(star.LocalScale(), sw::Vec3(2.0f));
  }
}

}  // namespace
}  // namespace game::test
