// Achievement milestones against the saved progress: each one exactly at its threshold and one
// below, the level map's order of checks, submission at every check, and the first-time record
// and toast.

#include "game/services/achievements_handler.h"
#include "game/core/global_variables.h"
#include "game/services/external_interface_handler.h"
#include "platform/storage/save_store.h"
#include "platform/ui/text.h"
#include "services_fixture.h"

namespace game::test {
namespace {

// Adds a hook to the services fixture that keeps only the slots of submitted achievements, in the
// order they arrive. Other kinds of request are ignored.
class AchievementsTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // Installed after the base set-up, so this is the hook in force when the test body runs.
    ExternalInterfaceHandler::OnServiceRequest = [this](eBUTTON_CALL_STATE kind, eADS_STATE,
                                                        eACHIEVEMENTS_STATE slot, std::string) {
      if (kind == eBUTTON_CALL_STATE::SubmitAchievement) submitted.push_back(slot);
    };
  }
  void TearDown() override {
    ServicesTest::TearDown();
    // The hook captures this fixture, so it must not outlive it.
    ExternalInterfaceHandler::OnServiceRequest = nullptr;
  }

  // Works on the fixture's engine. The threshold test below calls the handler itself because it
  // uses an engine of its own.
  void Check(eACHIEVEMENTSTAG tag) {
    AchievementsHandler::Instance(engine).CheckForAchievements(tag);
  }

  std::vector<eACHIEVEMENTS_STATE> submitted;
};

// Gives the save key under which the total for a measure is stored. Stars leave the switch and
// reach the final return, so a measure added without a case would be read as stars too.
const std::string& KeyOf(Milestone::Measure measure) {
  switch (measure) {
    case Milestone::Measure::kUnlockedLevels:
      return GlobalVariables::sTotalUnlockedLevels;
    case Milestone::Measure::kUnlockedTrains:
      return GlobalVariables::sTotalTrainsUnlocked;
    case Milestone::Measure::kStars:
      break;
  }
  return GlobalVariables::sTotalStarsGained;
}

TEST_F(AchievementsTest, EachMilestoneIsReachedExactlyAtItsThresholdAndNotOneBelow) {
  struct Expected {
    eACHIEVEMENTSTAG tag;
    int32_t threshold;
    eACHIEVEMENTS_STATE slot;
  };
  using S = eACHIEVEMENTS_STATE;
  using T = eACHIEVEMENTSTAG;
  // The thresholds and slots are written out here, not read from the milestone table, so a changed
  // table entry makes the test fail.
  for (const Expected& e : {Expected{T::Unlock_Level_6, 6, S::Achievement1},
                            Expected{T::Unlock_Level_11, 11, S::Achievement2},
                            Expected{T::Unlock_Level_16, 16, S::Achievement3},
                            Expected{T::Unlock_Level_21, 21, S::Achievement4},
                            Expected{T::Unlock_Level_26, 26, S::Achievement5},
                            Expected{T::Unlock_Level_31, 31, S::Achievement6},
                            Expected{T::Unlock_AllTrains, 10, S::Achievement7},
                            Expected{T::Complete_All_Levels_With_3_Stars, 105, S::Achievement10},
                            Expected{T::Collect_50_Stars, 50, S::Achievement8},
                            Expected{T::Collect_100_Stars, 100, S::Achievement9}}) {
    SCOPED_TRACE(EnumName(e.tag));
    // The table is indexed by the numeric value of the tag, so its rows must follow the order of
    // the enum. The assertion below confirms that before the row is used.
    const Milestone& milestone = Milestones()[static_cast<size_t>(e.tag)];
    ASSERT_EQ(milestone.tag, e.tag);
    // A new engine for each row hides the fixture's own, so totals and first-time records from
    // earlier rows cannot affect this one.
    sw::Engine engine;
    submitted.clear();
    // One short of the goal, for example 5 for the level 6 milestone, must submit nothing. The
    // same check at 6 must then submit exactly one slot.
    engine.Store().SetInt(KeyOf(milestone.measure), e.threshold - 1);
    AchievementsHandler::Instance(engine).CheckForAchievements(e.tag);
    EXPECT_TRUE(submitted.empty());
    engine.Store().SetInt(KeyOf(milestone.measure), e.threshold);
    AchievementsHandler::Instance(engine).CheckForAchievements(e.tag);
    EXPECT_EQ(submitted, std::vector<eACHIEVEMENTS_STATE>{e.slot});
  }
}

TEST_F(AchievementsTest, TheMapsChecksSubmitInItsOrderAgainAtEveryVisitAndToastOnlyTheFirst) {
  Launch();
  // Ten levels pass the level 6 milestone but not level 11, and 105 stars meet all three star
  // milestones. Nine checks therefore give the four submissions expected below.
  engine.Store().SetInt(GlobalVariables::sTotalUnlockedLevels, 10);
  engine.Store().SetInt(GlobalVariables::sTotalStarsGained, 105);
  using T = eACHIEVEMENTSTAG;
  using S = eACHIEVEMENTS_STATE;
  const std::vector<S> expected{S::Achievement1, S::Achievement8, S::Achievement9,
                                S::Achievement10};
  std::vector<bool> firsts;
  // The callback is static and captures a local vector by reference, so it is cleared before the
  // test returns.
  AchievementsHandler::OnReached = [&](T, S, bool first) { firsts.push_back(first); };
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    submitted.clear();
    firsts.clear();
    for (T tag : {T::Unlock_Level_6, T::Unlock_Level_11, T::Unlock_Level_16, T::Unlock_Level_21,
                  T::Unlock_Level_26, T::Unlock_Level_31, T::Collect_50_Stars, T::Collect_100_Stars,
                  T::Complete_All_Levels_With_3_Stars})
      Check(tag);
    EXPECT_EQ(submitted, expected);
    // Four calls on each visit, all marked as first on visit 0 and none on visit 1, although the
    // submissions are repeated.
    EXPECT_EQ(firsts, std::vector<bool>(4, visit == 0));
    if (visit == 0) {
      const auto* toast = engine.Find("AchievementToastText")->GetComponent<sw::Text>();
      backend.RunFrames(1);
      EXPECT_EQ(toast->String(), "Achievement: Gate of Six");
      // Toasts queue up, each shown for this long, so the second milestone's text is now in place.
      backend.RunFor(AchievementsHandler::kToastShown_s);
      EXPECT_EQ(toast->String(), "Achievement: Fifty Stars") << "one after another";
      // Covers the second, third and fourth toast, after which the canvas must be off.
      backend.RunFor(3 * AchievementsHandler::kToastShown_s);
      EXPECT_FALSE(engine.Find("AchievementToast")->GetComponent<sw::Canvas>()->Enabled());
    }
  }
  AchievementsHandler::OnReached = nullptr;
  // The record is kept under the tag's name. Level 11 was checked but not reached, so it must have
  // no key at all, not even one holding zero.
  EXPECT_EQ(engine.Store().GetInt("AchievementReached_Collect_50_Stars"), 1);
  EXPECT_FALSE(engine.Store().HasKey("AchievementReached_Unlock_Level_11"));
}

}  // namespace
}  // namespace game::test
