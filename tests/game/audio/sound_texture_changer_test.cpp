/*
 * Checks that a sound switch component applies the saved sound setting when it starts, and that a
 * tilt toggle flips its flag, with both changing the picture of a target image. Each test puts the
 * component into an engine fixture and runs one frame, in which the start takes effect, so
 * anything the start reads must be stored before that frame. The flags are static and outlive the
 * engine, so the fixture clears them before and after each test.
 */
#include "game/audio/sound_texture_changer.h"

#include <gtest/gtest.h>

#include <optional>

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

  // Returns after one frame, so the start has already run. Without a target the image still
  // exists, which lets a test see that it was left alone.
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

// Its own flag once overrode the saved switch at every start; now the saved switch decides.
TEST_F(SoundTextureChangerTest, ItsStartFollowsTheSavedSwitchWhateverItsFlagSaid) {
  struct Case {
    std::optional<int32_t> saved;
    bool off;
  };
  // Only a saved 1 turns the sound off; no value, 0 and 2 leave it on. The flag is preset to the
  // opposite of the expected value, so a start that did not write it would fail.
  for (const Case& c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.saved.value_or(-1));
    sw::test::EngineFixture fresh;
    if (c.saved) fresh.engine.Store().SetInt(GlobalVariables::sSoundsString, *c.saved);
    StaticVariables::soundOff = !c.off;
    sw::SceneObject& object = fresh.Make("SoundToggle");
    sw::Image& shown = object.AddComponent<sw::Image>();
    auto& changer = object.AddComponent<SoundTextureChanger>();
    changer._soundON = "on";
    changer._soundOFF = "off";
    changer._target = &shown;
    fresh.backend.RunFrames(1);
    EXPECT_EQ(StaticVariables::soundOff, c.off);
    EXPECT_EQ(fresh.engine.Audio().MasterVolume(), c.off ? 0.0f : 1.0f);
    EXPECT_EQ(shown.Sprite(), c.off ? "on" : "off");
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
  engine.Store().SetInt(GlobalVariables::sSoundsString, 1);
  Make(false);
  EXPECT_EQ(engine.Audio().MasterVolume(), 0.0f);
  EXPECT_EQ(picture->Sprite(), "");
}

}  // namespace
}  // namespace game
