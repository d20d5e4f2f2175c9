#pragma once
// The settings page, over whatever scene is showing (the menu or a paused level): one button a
// setting, each showing its value and stepping it on a click (sound on/off, music and effects
// volume by quarters, the graphics preset, full screen, the frame-rate overlay), and Close. Each
// change is saved at once (game_settings.h) and takes effect at once where it can: the sound
// switch through the sound controller's own toggle, the volumes through SoundVolumes, full
// screen through the platform, the overlay by showing its text. The platform back key closes it.

#include <map>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sw {
class SceneObject;
class Text;
}  // namespace sw

namespace game {

struct GameSettings;

class SettingsPage : public sw::Behaviour<SettingsPage> {
 public:
  static constexpr char kSound[] = "SettingsSound";
  static constexpr char kMusic[] = "SettingsMusic";
  static constexpr char kEffects[] = "SettingsEffects";
  static constexpr char kQuality[] = "SettingsGraphics";
  static constexpr char kFullScreen[] = "SettingsFullScreen";
  static constexpr char kFrameRate[] = "SettingsFrameRate";
  static constexpr char kClose[] = "SettingsClose";
  static constexpr int kVolumeStep = 25;

  static inline sw::Ref<SettingsPage> Instance;

  // Set by the scene: the page shown while open, and the value label of each setting's button.
  sw::Ref<sw::SceneObject> _Page;
  std::map<std::string, sw::Ref<sw::Text>> _Labels;

  void OnCreate() override;
  void OnUpdate() override;

  void Open();
  void Close();
  bool IsOpen() const;
  // A button of the page, by its name; other names do nothing.
  void OnButtonClick(const std::string& name);
  // What the button `name` shows for `settings` ("Sound: On", "Music: 75%", ...).
  static std::string LabelOf(const std::string& name, const GameSettings& settings);

 private:
  void ShowValues(const GameSettings& settings);
};

// The frame-rate overlay's text shown or hidden (the overlay's own F3 does the same).
void ShowFrameRate(sw::Engine& engine, bool shown);

}  // namespace game
