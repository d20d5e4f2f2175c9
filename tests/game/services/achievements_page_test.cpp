// The achievements page of the real menu: its button opens it with each milestone's row read
// from the saved progress, and its close button or the back key shuts it.

#include "game/core/global_variables.h"
#include "game/services/achievements_handler.h"
#include "platform/input/input.h"
#include "platform/storage/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "services_fixture.h"

namespace game::test {
namespace {

class AchievementsPageTest : public ServicesTest {
 protected:
  void Click(const char* name) {
    sw::SceneObject* button = engine.Find(name);
    ASSERT_NE(button, nullptr) << name;
    button->GetComponent<sw::Button>()->OnClick().Invoke(name);
  }
  bool PageShows() {
    return engine.Find("AchievementsPage")->GetComponent<sw::Canvas>()->Enabled();
  }
  const sw::Text& Row(int n) {
    return *engine.Find("AchievementRow" + std::to_string(n))->GetComponent<sw::Text>();
  }
};

TEST_F(AchievementsPageTest, TheMenuButtonOpensThePageWithEachRowFromTheSavedProgress) {
  Launch();
  EXPECT_FALSE(PageShows());
  engine.Store().SetInt(GlobalVariables::sTotalStarsGained, 60);
  // Reached once before and since fallen short of, as after a reset of the stars.
  engine.Store().SetInt("AchievementReached_Unlock_Level_6", 1);
  Click("Achievements");
  EXPECT_TRUE(PageShows());
  EXPECT_EQ(Row(1).String(), "Gate of Six  -  Open level 6  (reached)");
  EXPECT_EQ(Row(2).String(), "Gate of Eleven  -  Open level 11");
  EXPECT_EQ(Row(9).String(), "Fifty Stars  -  Collect 50 stars  (reached)");
  EXPECT_EQ(Row(10).String(), "A Hundred Stars  -  Collect 100 stars");
  EXPECT_NE(Row(9).Color(), Row(10).Color());
  Click("AchievementsClose");
  EXPECT_FALSE(PageShows());
}

TEST_F(AchievementsPageTest, TheBackKeyClosesThePageAndLeavesTheMenuAsItWas) {
  Launch();
  Click("Achievements");
  ASSERT_TRUE(PageShows());
  engine.GetInput().FeedBack();
  backend.RunFor(0.1);
  EXPECT_FALSE(PageShows());
  EXPECT_EQ(engine.ActiveScene().Name(), kMenuScene);
  EXPECT_TRUE(engine.Find("Play")->IsActiveInHierarchy());
}

}  // namespace
}  // namespace game::test
