#pragma once
// The player's settings, kept in the save store: the sound switch (the game's own saved switch,
// GlobalVariables::sSoundsString, 1 = off), and keys of their own for the music and effects
// volumes, the graphics preset, full screen and the frame-rate overlay. A key that is missing,
// of the wrong kind or out of its range reads as its default, so a damaged store never stops the
// game; Save writes every key back in range.

#include <string_view>

namespace sw {
class SaveStore;
}

namespace game {

enum class GraphicsQuality { kLow, kMedium, kHigh };

struct GameSettings {
  static constexpr char kMusicVolumeKey[] = "SettingsMusicVolume";
  static constexpr char kEffectsVolumeKey[] = "SettingsEffectsVolume";
  static constexpr char kQualityKey[] = "SettingsGraphicsQuality";
  static constexpr char kFullScreenKey[] = "SettingsFullScreen";
  static constexpr char kShowFpsKey[] = "SettingsShowFrameRate";
  static constexpr int kMaxVolume = 100;

  bool sound_on = true;
  int music_volume = kMaxVolume;    // percent
  int effects_volume = kMaxVolume;  // percent
  GraphicsQuality quality = GraphicsQuality::kHigh;
  bool full_screen = false;
  bool show_fps = false;

  static GameSettings Load(const sw::SaveStore& store);
  void Save(sw::SaveStore& store) const;
};

// "Low", "Medium", "High".
std::string_view QualityName(GraphicsQuality quality);

}  // namespace game
