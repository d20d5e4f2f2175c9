#include "game/audio/sound_texture_changer.h"

#include <gtest/gtest.h>

#include "game/audio/static_variables.h"
#include "game/core/global_variables.h"
#include "platform/audio/audio_system.h"
#include "platform/storage/save_store.h"
#include "platform/ui/image.h"
#include "tests/platform/core/fixture.h"

namespace game {
namespace {

struct SoundTextureChangerTest : ::testing::Test, sw::test::EngineFixture {
  SoundTextureChangerTest() { StaticVariables::soundOff = StaticVariables::tilting = false; }
  ~SoundTextureChangerTest() override {
    StaticVariables::soundOff = StaticVariables::tilting = false;
  }

  SoundTextureChanger& Make(bool with_target = true) {
    sw::SceneObject& object = EngineFixture::Make("SoundToggle");
    picture = &object.AddComponent<sw::Image>();
    auto& changer = object.AddComponent<SoundTextureChanger>();
    changer._soundON = "on";
    changer._soundOFF = "off";
    if (with_target) changer._target = picture;
    backend.RunFrames(1);
    return changer;
  }

  sw::Image* picture = nullptr;
};

TEST_F(SoundTextureChangerTest, ItsStartSetsTheVolumeFromItsOwnSwitchNotTheSavedOne) {
  for (bool off : {false, true}) {
    SCOPED_TRACE(off);
    engine.Store().SetInt(GlobalVariables::sSoundsString, off ? 0 : 1);  // the opposite
    StaticVariables::soundOff = off;
    Make();
    EXPECT_EQ(engine.Audio().MasterVolume(), off ? 0.0f : 1.0f);
    EXPECT_EQ(picture->Sprite(), off ? "on" : "off");
  }
}

TEST_F(SoundTextureChangerTest, TiltTogglesItsFlagAndPicture) {
  SoundTextureChanger& changer = Make();
  changer.ChangeTiltTexture();
  EXPECT_TRUE(StaticVariables::tilting);
  EXPECT_EQ(picture->Sprite(), "off");
  changer.ChangeTiltTexture();
  EXPECT_FALSE(StaticVariables::tilting);
  EXPECT_EQ(picture->Sprite(), "on");
}

TEST_F(SoundTextureChangerTest, WithoutATargetItStillSetsTheVolume) {
  StaticVariables::soundOff = true;
  Make(false);
  EXPECT_EQ(engine.Audio().MasterVolume(), 0.0f);
  EXPECT_EQ(picture->Sprite(), "");
}

}  // namespace
}  // namespace game
