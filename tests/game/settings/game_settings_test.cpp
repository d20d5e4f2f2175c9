// The player's settings in the save store: defaults where a key is missing or unusable, and the
// sound switch read by the game's own rule.

#include "game/settings/game_settings.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/storage/memory_store.h"

namespace game {
namespace {

void ExpectDefaults(const GameSettings& s) {
  const GameSettings d;
  EXPECT_EQ(s.sound_on, d.sound_on);
  EXPECT_EQ(s.music_volume, d.music_volume);
  EXPECT_EQ(s.effects_volume, d.effects_volume);
  EXPECT_EQ(s.quality, d.quality);
  EXPECT_EQ(s.full_screen, d.full_screen);
  EXPECT_EQ(s.show_fps, d.show_fps);
}

TEST(GameSettings, AnEmptyStoreGivesTheDefaults) {
  sw::MemoryStore store;
  const GameSettings settings = GameSettings::Load(store);
  ExpectDefaults(settings);
  EXPECT_TRUE(settings.sound_on);
  EXPECT_EQ(settings.music_volume, 100);
  EXPECT_EQ(settings.quality, GraphicsQuality::kHigh);
}

// Each key damaged on its own, as an old or hand-edited store may hold it: that one setting
// reads as its default and nothing else changes.
TEST(GameSettings, MalformedValuesReadAsTheirDefaults) {
  const std::vector<std::pair<const char*, std::function<void(sw::MemoryStore&)>>> cases = {
      {"music as text", [](auto& s) { s.SetString(GameSettings::kMusicVolumeKey, "loud"); }},
      {"music below 0", [](auto& s) { s.SetInt(GameSettings::kMusicVolumeKey, -5); }},
      {"effects above 100", [](auto& s) { s.SetInt(GameSettings::kEffectsVolumeKey, 101); }},
      {"quality out of range", [](auto& s) { s.SetInt(GameSettings::kQualityKey, 3); }},
      {"quality as text", [](auto& s) { s.SetString(GameSettings::kQualityKey, "High"); }},
      {"full screen 2", [](auto& s) { s.SetInt(GameSettings::kFullScreenKey, 2); }},
      {"frame rate -1", [](auto& s) { s.SetInt(GameSettings::kShowFpsKey, -1); }},
      {"sound switch as text", [](auto& s) { s.SetString("CheckForSounds", "1"); }},
      {"sound switch 7", [](auto& s) { s.SetInt("CheckForSounds", 7); }},
  };
  for (const auto& [label, damage] : cases) {
    sw::MemoryStore store;
    damage(store);
    SCOPED_TRACE(label);
    ExpectDefaults(GameSettings::Load(store));
  }
}

TEST(GameSettings, SavedSettingsReadBackAndTheSoundSwitchKeepsItsMeaning) {
  sw::MemoryStore store;
  GameSettings settings;
  settings.sound_on = false;
  settings.music_volume = 25;
  settings.effects_volume = 0;
  settings.quality = GraphicsQuality::kLow;
  settings.full_screen = true;
  settings.show_fps = true;
  settings.Save(store);
  EXPECT_EQ(store.GetInt("CheckForSounds"), 1);  // 1 is off, as the menu's button reads it

  const GameSettings read = GameSettings::Load(store);
  EXPECT_FALSE(read.sound_on);
  EXPECT_EQ(read.music_volume, 25);
  EXPECT_EQ(read.effects_volume, 0);
  EXPECT_EQ(read.quality, GraphicsQuality::kLow);
  EXPECT_TRUE(read.full_screen);
  EXPECT_TRUE(read.show_fps);

  settings.music_volume = 250;  // kept in range when saved
  settings.Save(store);
  EXPECT_EQ(store.GetInt(GameSettings::kMusicVolumeKey), 100);
}

}  // namespace
}  // namespace game
