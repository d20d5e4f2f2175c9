/*
 * Each action hands its work to the engine, the scene flow or the ad component. The sound state is
 * not stored here: both the switch and its label read the master volume.
 */
#include "game/frontend/button_actions.h"

#include "game/core/global_variables.h"
#include "game/frontend/scene_flow.h"
#include "game/services/game_configs.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"

namespace game {

namespace {
constexpr char kMenuPlacement[] = "menu";
}  // namespace

void ButtonActions::OnStart() {
  // The volume may already be 0 when the scene opens, so the label is set from it at once.
  RefreshLabel();
}

void ButtonActions::MenuPlay() {
  GameConfigs::ShowAd(kMenuPlacement);
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::GamePlay;
  LoadThroughLoadingScene(GetEngine(), kTrainSelectionScene);
}

void ButtonActions::Sound() {
  sw::AudioSystem& audio = GetEngine().Audio();
  // Anything but 0 counts as on: a volume of 0.4 goes to 0, and the next press gives 1.
  audio.SetMasterVolume(audio.MasterVolume() != 0.0f ? 0.0f : 1.0f);
  // Must follow the volume change, because the label is worked out from the new value.
  RefreshLabel();
}

void ButtonActions::More() {
  if (GameConfigs* configs = GameConfigs::mee.Get()) {
    configs->ShowMoreGames();
  } else {
    sw::LogWarning("ButtonActions: no ad component to open the more-games page");
  }
}

void ButtonActions::Home() {
  LoadThroughLoadingScene(GetEngine(), kMenuScene);
}

void ButtonActions::RefreshLabel() {
  sw::Text* label = SoundBtnText.Get();
  if (!label) return;
  label->SetString(GetEngine().Audio().MasterVolume() != 0.0f ? "Sound Off" : "Sound On");
}

}  // namespace game
