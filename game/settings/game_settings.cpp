#include "game/settings/game_settings.h"

#include <algorithm>

#include "game/core/global_variables.h"
#include "platform/storage/save_store.h"

namespace game {
namespace {

// The stored whole number when it is one and lies in lo..hi, else `fallback`.
int IntIn(const sw::SaveStore& store, std::string_view key, int lo, int hi, int fallback) {
  if (!store.HasKey(key)) return fallback;
  // A value of another kind reads as both defaults; a true number reads the same either way.
  const int32_t a = store.GetInt(key, lo - 1);
  const int32_t b = store.GetInt(key, hi + 1);
  if (a != b || a < lo || a > hi) return fallback;
  return a;
}

}  // namespace

GameSettings GameSettings::Load(const sw::SaveStore& store) {
  GameSettings settings;
  // The switch's own rule: 1 is off, anything else (or nothing) is on.
  settings.sound_on = store.GetInt(GlobalVariables::sSoundsString, 0) != 1;
  settings.music_volume = IntIn(store, kMusicVolumeKey, 0, kMaxVolume, settings.music_volume);
  settings.effects_volume = IntIn(store, kEffectsVolumeKey, 0, kMaxVolume, settings.effects_volume);
  settings.quality = static_cast<GraphicsQuality>(
      IntIn(store, kQualityKey, static_cast<int>(GraphicsQuality::kLow),
            static_cast<int>(GraphicsQuality::kHigh), static_cast<int>(settings.quality)));
  settings.full_screen = IntIn(store, kFullScreenKey, 0, 1, settings.full_screen) == 1;
  settings.show_fps = IntIn(store, kShowFpsKey, 0, 1, settings.show_fps) == 1;
  return settings;
}

void GameSettings::Save(sw::SaveStore& store) const {
  store.SetInt(GlobalVariables::sSoundsString, sound_on ? 0 : 1);
  store.SetInt(kMusicVolumeKey, std::clamp(music_volume, 0, kMaxVolume));
  store.SetInt(kEffectsVolumeKey, std::clamp(effects_volume, 0, kMaxVolume));
  store.SetInt(kQualityKey, static_cast<int>(quality));
  store.SetInt(kFullScreenKey, full_screen ? 1 : 0);
  store.SetInt(kShowFpsKey, show_fps ? 1 : 0);
}

std::string_view QualityName(GraphicsQuality quality) {
  switch (quality) {
    case GraphicsQuality::kLow:
      return "Low";
    case GraphicsQuality::kMedium:
      return "Medium";
    case GraphicsQuality::kHigh:
      return "High";
  }
  return "High";
}

}  // namespace game
