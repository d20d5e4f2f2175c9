#include <gtest/gtest.h>

#include "controls_fixture.h"

namespace game::test {
namespace {

class HornCheckScriptTest : public ControlsTest {};

TEST_F(HornCheckScriptTest, HeldHornPaysOncePerZone) {
  StartWithButtons();
  Drive();
  // Sounded before the zone and held into it: paid on the first frame inside.
  Press(*horn_);
  EXPECT_TRUE(horn_->isHornClick);
  EXPECT_EQ(sounds, std::vector<std::string>{"StartHorn"});
  backend.RunFrames(3);
  EXPECT_EQ(gm().mi_XPPoint, 0);

  gm().OnResetHornBool(true);
  backend.RunFrames(1);
  EXPECT_EQ(gm().mi_XPPoint, 250);
  EXPECT_EQ(TextOf("WarningText").String(), "250XP");
  backend.RunFrames(20);
  gm().OnResetHornBool(false);
  EXPECT_EQ(gm().mi_XPPoint, 250);

  // The next zone pays again, in any game state.
  GlobalVariables::mGameState = eGAME_STATE::Station;
  gm().OnResetHornBool(true);
  backend.RunFrames(2);
  gm().OnResetHornBool(false);
  EXPECT_EQ(gm().mi_XPPoint, 500);

  // Released: a zone passed in silence costs 100.
  Release(*horn_);
  EXPECT_FALSE(horn_->isHornClick);
  EXPECT_EQ(sounds.back(), "StopHorn");
  gm().OnResetHornBool(true);
  backend.RunFrames(5);
  gm().OnResetHornBool(false);
  EXPECT_EQ(gm().mi_XPPoint, 400);
}

}  // namespace
}  // namespace game::test
