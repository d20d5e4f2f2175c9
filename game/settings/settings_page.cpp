/*
 * Turns clicks on the settings buttons into saved and applied changes. OnButtonClick loads the
 * settings afresh, steps the one named by the button, applies what needs the engine, then saves,
 * rescales the sounds and rewrites the labels. The store is the shared state: the page keeps no
 * copy between clicks, so changes made elsewhere are picked up. Open and Close just switch the
 * page object, and OnUpdate closes it on the back key.
 */
#include "game/settings/settings_page.h"

#include <algorithm>

#include "game/audio/sound_controller.h"
#include "game/core/global_variables.h"
#include "game/settings/game_settings.h"
#include "game/settings/graphics_quality.h"
#include "game/settings/sound_volumes.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/services/services.h"
#include "platform/storage/save_store.h"
#include "platform/ui/text.h"

namespace game {
namespace {

constexpr char kFpsText[] = "FPSDisplay";

std::string OnOff(bool on) {
  return on ? "On" : "Off";
}

int NextVolume(int percent) {
  // Full volume wraps to silence, and a step never passes the maximum: 75 gives 100, 100 gives 0,
  // and a stored 90 gives 100 rather than 115.
  return percent >= GameSettings::kMaxVolume
             ? 0
             : std::min(GameSettings::kMaxVolume, percent + SettingsPage::kVolumeStep);
}

}  // namespace

void ShowFrameRate(sw::Engine& engine, bool shown) {
  const sw::SceneObject* object = engine.Find(kFpsText);
  sw::Text* text = object ? object->GetComponent<sw::Text>() : nullptr;
  if (!text) {
    sw::LogWarning("Settings: no frame-rate overlay named " + std::string(kFpsText));
    return;
  }
  // Switches the text component and leaves its object as it is.
  text->SetEnabled(shown);
}

void SettingsPage::OnCreate() {
  Instance = this;
}

void SettingsPage::OnUpdate() {
  if (IsOpen() && GetEngine().GetInput().BackPressed()) Close();
}

bool SettingsPage::IsOpen() const {
  return _Page && _Page->IsActiveSelf();
}

void SettingsPage::Open() {
  if (!_Page) {
    sw::LogWarning("SettingsPage: no page to show");
    return;
  }
  // Labels are filled before the page appears, so it never shows values from an earlier opening.
  ShowValues(GameSettings::Load(GetEngine().Store()));
  _Page->SetActive(true);
}

void SettingsPage::Close() {
  if (_Page) _Page->SetActive(false);
}

void SettingsPage::OnButtonClick(const std::string& name) {
  // Handled before the store is read, as closing changes no setting.
  if (name == kClose) {
    Close();
    return;
  }
  sw::Engine& engine = GetEngine();
  GameSettings settings = GameSettings::Load(engine.Store());
  if (name == kSound) {
    if (SoundController* sound = SoundController::Instance.Get()) {
      sound->ChangeSoundState();  // the game's own toggle of its saved switch
    } else {
      settings.sound_on = !settings.sound_on;
      settings.Save(engine.Store());
      engine.Audio().SetMasterVolume(settings.sound_on ? 1.0f : 0.0f);
    }
    // The toggle wrote the switch to the store, not to this copy. Without reading it again, the
    // Save below would write the old sound value back.
    settings = GameSettings::Load(engine.Store());
  } else if (name == kMusic) {
    settings.music_volume = NextVolume(settings.music_volume);
  } else if (name == kEffects) {
    settings.effects_volume = NextVolume(settings.effects_volume);
  } else if (name == kQuality) {
    // Steps low, medium, high and back to low: high is 2, and (2 + 1) % 3 is 0. The modulus relies
    // on kHigh being the last enumerator.
    settings.quality = static_cast<GraphicsQuality>((static_cast<int>(settings.quality) + 1) %
                                                    (static_cast<int>(GraphicsQuality::kHigh) + 1));
    // Changes the render options alone; scenery already built keeps its share.
    ApplyGraphicsQuality(engine, settings.quality);
  } else if (name == kFullScreen) {
    settings.full_screen = !settings.full_screen;
    engine.Platform().SetFullScreen(settings.full_screen);
  } else if (name == kFrameRate) {
    settings.show_fps = !settings.show_fps;
    ShowFrameRate(engine, settings.show_fps);
  } else {
    // An unknown name leaves before anything is saved or redrawn.
    return;
  }
  settings.Save(engine.Store());
  // Runs after any setting changes, which is harmless because Apply works from the scene's volumes
  // and not the current ones.
  if (SoundVolumes* volumes = SoundVolumes::Instance.Get()) volumes->Apply(settings);
  ShowValues(settings);
}

std::string SettingsPage::LabelOf(const std::string& name, const GameSettings& settings) {
  if (name == kSound) return "Sound: " + OnOff(settings.sound_on);
  if (name == kMusic) return "Music: " + std::to_string(settings.music_volume) + "%";
  if (name == kEffects) return "Effects: " + std::to_string(settings.effects_volume) + "%";
  if (name == kQuality) return "Graphics: " + std::string(QualityName(settings.quality));
  if (name == kFullScreen) return "Full screen: " + OnOff(settings.full_screen);
  if (name == kFrameRate) return "Frame rate: " + OnOff(settings.show_fps);
  if (name == kClose) return "Close";
  // An unknown name is shown as it is, so a mislabelled button stands out.
  return name;
}

void SettingsPage::ShowValues(const GameSettings& settings) {
  for (const auto& [name, label] : _Labels) {
    if (sw::Text* text = label.Get()) text->SetString(LabelOf(name, settings));
  }
}

}  // namespace game
