/*
 * Runs the HUD and camera side of the gameplay controller. On each update it turns the train's
 * speed into engine sounds and a read-out, and polls the throttle and junction sliders. Button
 * presses arrive by name in OnButtonClick, where the current game state decides which handler
 * runs. Camera changes pass through SetCameraBasedOnTag, while a static camera zone saves the view
 * on entry and restores it on exit. During a tutorial the shared instruction state gates the
 * throttle, horn and camera button, and the player's own actions move it on.
 */
#include <string_view>

#include "game/audio/sound_controller.h"
#include "game/camera/camera_smooth_follow_with_rotation.h"
#include "game/camera/smooth_follow_cs.h"
#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/level_enabler.h"
#include "game/services/external_interface_handler.h"
#include "game/train/track_change_handler.h"
#include "game/train/train_movement_script.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/storage/save_store.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {

namespace {
constexpr char kMaxSpeedText[] = "MaxSpeedText";

// The fast band starts at 50 and the slow band ends at 49, so a train hovering between them keeps
// the sound it already has instead of flipping back and forth.
constexpr float kFastSound_speed = 50.0f;
constexpr float kSlowSoundMin_speed = 1.0f;
constexpr float kSlowSoundMax_speed = 49.0f;
constexpr float kTutorialThrottle = 0.5f;
// Dead zone of the junction slider: readings from -0.1 to 0.1 count as no choice.
constexpr float kJunctionSwipe = 0.1f;
constexpr float kWarningRise = 400.0f;
constexpr float kWarningShown_s = 1.5f;
constexpr float kLongViewExitStep_s = 1.0f;
constexpr int32_t kLongViewLeaving = 4;
constexpr int32_t kLastCycledView = 3;
constexpr int32_t kSoundOff = 1;

// Camera view index -> camera mode; other indices keep the mode.
bool ModeOfView(int32_t view, e_CAMERA_MODE& mode) {
  switch (view) {
    case 0:
      mode = e_CAMERA_MODE::FreeHandView;
      return true;
    case 1:
      mode = e_CAMERA_MODE::DriverView;
      return true;
    case 2:
      mode = e_CAMERA_MODE::StationView;
      return true;
    case 3:
      mode = e_CAMERA_MODE::TrainFullView;
      return true;
    case 10:
      mode = e_CAMERA_MODE::CrashView;
      return true;
    // The mode stays unassigned here, so a caller may read it only after a true result.
    default:
      return false;
  }
}

// The long-view style a camera zone mode selects, 1..6; 0 for every other mode.
int32_t LongViewStyle(e_CAMERA_MODE mode) {
  switch (mode) {
    case e_CAMERA_MODE::SmoothFollow1:
      return 1;
    case e_CAMERA_MODE::smoothfollow2:
      return 2;
    case e_CAMERA_MODE::smoothfollow3:
      return 3;
    case e_CAMERA_MODE::smoothfollow4:
      return 4;
    case e_CAMERA_MODE::smoothfollow5:
      return 5;
    case e_CAMERA_MODE::smoothfollow6:
      return 6;
    default:
      return 0;
  }
}

// Finds a component on the level's camera manager. The result is null when the level enabler, the
// manager or the component is absent, so callers test it before use.
template <class T>
T* OnCameraManager() {
  LevelEnabler* enabler = LevelEnabler::mee.Get();
  sw::SceneObject* manager = enabler ? enabler->Camera_manager.Get() : nullptr;
  return manager ? manager->GetComponent<T>() : nullptr;
}

// Takes no mode of its own: SetCameraBasedOnTag writes the global camera mode first and then calls
// this.
void RetargetCamera() {
  if (CameraSmoothFollowWithRotation* camera = CameraSmoothFollowWithRotation::Instance.Get())
    camera->SetTargetForCameraToFollow();
}

// True only while a tutorial is on and waiting for a different step. Without a tutorial nothing is
// blocked, whatever mInsState holds.
bool TutorialBlocks(e_INSTRUCTION_STATE allowed_step) {
  return GamePlayManager::IsInstructionAvlaiable && GlobalVariables::mInsState != allowed_step;
}
}  // namespace

// The sliders are read by value on each update rather than through events, so a slider held in
// place keeps acting.
void GamePlayManager::OnUpdate() {
  UpdateEngineSound();
  UpdateSpeedText();
  OnAccelerometerSlider();
  OnUpdatedXPValues();
  OnDirectionChangeSlider();
}

// The flags make a sound start once per change of band rather than on each update. Going from 0 to
// 30 starts the slow sound, 49.5 changes nothing, 50 starts the fast one, and falling back to 49
// starts the slow one again.
void GamePlayManager::UpdateEngineSound() {
  const TrainMovementScript* train = TrainMovementScript::Instance.Get();
  if (!train) return;
  SoundController* sound = SoundController::Instance.Get();
  const float speed = train->m_fTrainSpeed;
  if (speed >= kFastSound_speed && !goingSpeed) {
    if (sound) sound->TrainFastSound();
    goingSpeed = true;
    goingSlow = false;
  } else if (speed >= kSlowSoundMin_speed && speed <= kSlowSoundMax_speed && !goingSlow) {
    if (sound) sound->TrainSlowSound();
    goingSlow = true;
    goingSpeed = false;
    crowdSnd = true;
  } else if (speed <= 0.0f && crowdSnd) {
    // The slow band sets crowdSnd and this clears it, so the idle sound starts once per stop.
    // Clearing both band flags as well lets the next departure start its sound again.
    crowdSnd = false;
    if (sound) sound->playTrainidle();
    goingSlow = false;
    goingSpeed = false;
  }
}

void GamePlayManager::UpdateSpeedText() {
  sw::Text* read_out = _gSpeed.Get();
  if (!read_out) return;
  const TrainMovementScript* train = TrainMovementScript::Instance.Get();
  if (!train) {
    read_out->SetString("0");
    return;
  }
  // The fraction is cut off, so 0.9 reads as 0.
  const int32_t speed = static_cast<int32_t>(train->m_fTrainSpeed);
  if (LevelEnabler::TrainDirection == -1) {
    read_out->SetString("R" + std::to_string(speed));
    // This tests the truncated speed, so reversing counts as done as soon as the train drops below
    // 1, not only at a full stop.
    if (speed == 0) LevelEnabler::ReverseDone = true;
  } else {
    read_out->SetString(std::to_string(speed));
  }
  // The colour compares the exact speed, not the truncated one: with a limit of 60, a speed of
  // 60.4 shows "60" in the warning colour.
  read_out->SetColor(train->m_fTrainSpeed > static_cast<float>(train->m_iSpeedLimiterValue)
                         ? _cColorForWaringText
                         : _cColorForNormalText);
}

// Copies the slider into f_DiffInSpeed. When the slider is missing or the tutorial is at another
// step, the previous throttle value stays in force.
void GamePlayManager::OnAccelerometerSlider() {
  if (!_gAccelSlider || TutorialBlocks(e_INSTRUCTION_STATE::Accelration)) return;
  float throttle = _gAccelSlider->Value();
  // In reverse, negative slider values are raised to zero; going forward they pass through
  // unchanged.
  if (LevelEnabler::TrainDirection == -1 && throttle <= 0.0f) throttle = 0.0f;
  f_DiffInSpeed = throttle;
  // The gate above lets a tutorial through only at its Accelration step, so this can move it on
  // from that step alone. A throttle of exactly 0.5 is not enough.
  if (IsInstructionAvlaiable && f_DiffInSpeed > kTutorialThrottle)
    ChangeInstructionState(e_INSTRUCTION_STATE::Break);
}

void GamePlayManager::OnAccelSliderClick() {
  if (TrainMovementScript* train = TrainMovementScript::Instance.Get()) {
    train->UnfreezeeTrain();
  } else {
    sw::LogWarning("GamePlayManager: no train to unfreeze");
  }
}

// Does nothing until a direction is armed. A swipe past the dead zone is then offered to
// CalculateDirectionChange, which decides whether it is the expected one.
void GamePlayManager::OnDirectionChangeSlider() {
  if (mDirectionToChange == eDIRECTION_TO_CHANGE::None || !_gDirectionChangeSlider) return;
  const float swipe = _gDirectionChangeSlider->Value();
  if (swipe > kJunctionSwipe) {
    CalculateDirectionChange(eDIRECTION_TO_CHANGE::Right);
  } else if (swipe < -kJunctionSwipe) {
    CalculateDirectionChange(eDIRECTION_TO_CHANGE::Left);
  }
}

void GamePlayManager::OnDirectionChnageSliderClick() {
  OnDirectionChangeSlider();
}

void GamePlayManager::CalculateDirectionChange(eDIRECTION_TO_CHANGE dir) {
  // A swipe towards the other side is ignored without any feedback.
  if (dir != mDirectionToChange) return;
  sw::SceneObject* junction = PathChanger_obj.Get();
  if (!junction) return;
  if (TrackChangeHandler* track = junction->GetComponent<TrackChangeHandler>()) {
    track->OnChangeTrackClick();
  } else {
    sw::LogWarning("GamePlayManager: junction \"" + junction->Name() + "\" has no track changer");
  }
  // The junction's first child is its arrow, hidden once the swipe is accepted, even if no track
  // changer was found.
  if (sw::SceneObject* arrow = junction->Child(0)) arrow->SetActive(false);
}

// Arms the junction slider for one side. Passing None disarms it, and OnDirectionChangeSlider then
// returns before reading the slider.
void GamePlayManager::ResetDirectionChangeValue(eDIRECTION_TO_CHANGE dir) {
  mDirectionToChange = dir;
}

// Looks the label up again on each call. If no object has that name, the text found earlier is
// kept and still updated.
void GamePlayManager::SetSpeedLimit(int32_t limit) {
  if (sw::SceneObject* label = FindNamed(kMaxSpeedText))
    _SpeedLimitText = label->GetComponent<sw::Text>();
  if (_SpeedLimitText) _SpeedLimitText->SetString(std::to_string(limit));
}

// Shows a message that climbs from its rest position. The delay, in seconds, holds back the climb
// and not the text, which is set at once.
void GamePlayManager::SetWarningText(const std::string& text, sw::Vec4 color, int32_t delay) {
  sw::Text* warning = _WarningText.Get();
  if (!warning) {
    sw::LogWarning("GamePlayManager: no warning text for \"" + text + "\"");
    return;
  }
  warning->SetString(text);
  // Must come before the height is read. Otherwise a warning shown while the last one was still
  // raised would measure from there and climb 400 further.
  ResetWarningPosition();
  sw::SceneObject& object = warning->Object();
  OnWarningTextYPosition = object.Position().y;
  sw::Vec3 raised = object.Position();
  // The target is relative to the rest height: a text resting at y 200 climbs to 600.
  raised.y = OnWarningTextYPosition + kWarningRise;
  GetEngine().Tweens().MoveTo(object, raised,
                              {.duration_s = kWarningShown_s,
                               .delay_s = static_cast<float>(delay),
                               .ease = sw::EaseType::kLinear});
  warning->SetColor(color);
  // The call is made by name, so this string and the method's name must change together.
  CallLater("disableWaringingText", kWarningShown_s);
}

// Hides the warning by emptying its text, leaving the object active. The null test also guards
// ResetWarningPosition, which does not test for itself.
void GamePlayManager::disableWaringingText() {
  if (!_WarningText) return;
  _WarningText->SetString("");
  ResetWarningPosition();
}

// Precondition: _WarningText is set, since it is dereferenced unchecked. Both callers test it
// first.
void GamePlayManager::ResetWarningPosition() {
  if (auto* rect = _WarningText->Object().GetComponent<sw::RectTransform>())
    rect->SetAnchoredPosition(sw::Vec2(0.0f));
}

// Runs the one command whose state and name both match. "Retry", for instance, works when paused,
// failed or complete, but does nothing while driving. A name with no row for the current state is
// ignored silently.
void GamePlayManager::OnButtonClick(const std::string& name) {
  struct Command {
    eGAME_STATE state;
    std::string_view name;
    bool click;  // the click sound first; gated commands play it themselves
    void (GamePlayManager::*action)();
  };
  // Each pair of state and name occurs once, so the order of the rows does not matter. A new
  // button needs a row for each state in which it should respond.
  static constexpr Command kCommands[] = {
      {eGAME_STATE::GamePlay, "CameraButton", false, &GamePlayManager::OnCameraButtonCommand},
      {eGAME_STATE::GamePlay, "Horn", false, &GamePlayManager::OnHornCommand},
      {eGAME_STATE::GamePlay, "InsOkButton", true, &GamePlayManager::AdvanceInstructionCard},
      {eGAME_STATE::GamePlay, "PauseButton", false, &GamePlayManager::OnPauseCommand},
      {eGAME_STATE::GamePlay, "Light", false, &GamePlayManager::OnLightCommand},
      {eGAME_STATE::LevelComplete, "NextLevel", true, &GamePlayManager::OnNextLevelClick},
      {eGAME_STATE::LevelComplete, "Retry", true, &GamePlayManager::OnRetryClick},
      {eGAME_STATE::LevelComplete, "Home", true, &GamePlayManager::OnHomeClick},
      {eGAME_STATE::LevelComplete, "MoreGames", true, &GamePlayManager::RequestMoreGames},
      {eGAME_STATE::LevelFailed, "Retry", true, &GamePlayManager::OnRetryClick},
      {eGAME_STATE::LevelFailed, "Home", true, &GamePlayManager::OnHomeClick},
      {eGAME_STATE::LevelFailed, "MoreGames", true, &GamePlayManager::RequestMoreGames},
      {eGAME_STATE::Pause, "Resume", true, &GamePlayManager::ClosePausePopUp},
      {eGAME_STATE::Pause, "Retry", true, &GamePlayManager::OnRetryClick},
      {eGAME_STATE::Pause, "Sound", true, &GamePlayManager::ToggleSound},
      {eGAME_STATE::Pause, "Home", true, &GamePlayManager::OnHomeClick},
      {eGAME_STATE::Pause, "MoreGames", true, &GamePlayManager::RequestMoreGames},
      {eGAME_STATE::Instruction, "InsOkButton", true, &GamePlayManager::DismissInstruction},
      {eGAME_STATE::Instruction, "Halt", true, &GamePlayManager::DismissInstruction},
  };
  for (const Command& command : kCommands) {
    if (command.state != GlobalVariables::mGameState || command.name != name) continue;
    if (command.click) PlayClick();
    (this->*command.action)();
    // Stops at the match because the action may have changed mGameState, which the remaining rows
    // would be compared against.
    return;
  }
}

// The gate comes before the click sound, so a blocked press is silent. In the tutorial this step
// takes two presses, told apart by mInsSubState.
void GamePlayManager::OnCameraButtonCommand() {
  if (TutorialBlocks(e_INSTRUCTION_STATE::CameraButton)) return;
  PlayClick();
  if (IsInstructionAvlaiable) {
    // First press: the sub-state moves to CameraDriverMode and the tutorial stays at the camera
    // button. The second press takes the other branch and goes on to TimeForLevels.
    if (GlobalVariables::mInsSubState == e_INSTRUCTION_STATE::CameraFreeHandMode) {
      GlobalVariables::mInsSubState = e_INSTRUCTION_STATE::CameraDriverMode;
      ChangeInstructionState(e_INSTRUCTION_STATE::CameraButton);
    } else {
      // The press below then wraps from view 3 to the first view.
      iCameraCurrentView = kLastCycledView;
      GlobalVariables::mInsSubState = e_INSTRUCTION_STATE::CameraFreeHandMode;
      ChangeInstructionState(e_INSTRUCTION_STATE::TimeForLevels);
    }
  }
  OnChangeCameraButtonClick();
}

// Plays no click. Past the tutorial gate, OnHornClick still ignores the press unless a horn zone
// is waiting.
void GamePlayManager::OnHornCommand() {
  if (TutorialBlocks(e_INSTRUCTION_STATE::Horn)) return;
  OnHornClick();
}

// Pausing is refused for the whole tutorial, whichever step is current.
void GamePlayManager::OnPauseCommand() {
  if (IsInstructionAvlaiable) return;
  EnablePausePopUp();
  PlayClick();
}

void GamePlayManager::OnLightCommand() {
  if (IsInstructionAvlaiable) return;
  // The flag flips even when there is no train to pass it to.
  isLightsOn = !isLightsOn;
  PlayClick();
  if (TrainMovementScript* train = TrainMovementScript::Instance.Get())
    train->SetLights(isLightsOn);
}

// Walks the cards that need only an OK: TimeForLevels, SpeedLimit, Speed, XpPoints, then
// Accelration. From there OK does nothing, because that step ends when the throttle passes 0.5 in
// OnAccelerometerSlider.
void GamePlayManager::AdvanceInstructionCard() {
  switch (GlobalVariables::mInsState) {
    case e_INSTRUCTION_STATE::TimeForLevels:
      ChangeInstructionState(e_INSTRUCTION_STATE::SpeedLimit);
      break;
    case e_INSTRUCTION_STATE::SpeedLimit:
      ChangeInstructionState(e_INSTRUCTION_STATE::Speed);
      break;
    case e_INSTRUCTION_STATE::Speed:
      ChangeInstructionState(e_INSTRUCTION_STATE::XpPoints);
      break;
    case e_INSTRUCTION_STATE::XpPoints:
      ChangeInstructionState(e_INSTRUCTION_STATE::Accelration);
      break;
    default:
      break;
  }
}

// Puts time back to normal speed and returns to GamePlay, the state in which the level countdown
// runs and the driving buttons respond.
void GamePlayManager::DismissInstruction() {
  GetEngine().Time().SetTimeScale(1.0f);
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
}

// The button image is chosen from the stored setting, so it is refreshed after the change, not
// before.
void GamePlayManager::ToggleSound() {
  if (SoundController* sound = SoundController::Instance.Get()) sound->ChangeSoundState();
  CheckSoundImage();
}

void GamePlayManager::RequestMoreGames() {
  ExternalInterfaceHandler::Instance(GetEngine())
      .OnExternalCallFromGame(eBUTTON_CALL_STATE::MoreGames, "", nullptr, eACHIEVEMENTS_STATE::None,
                              eADS_STATE::None);
}

void GamePlayManager::PlayClick() {
  if (SoundController* sound = SoundController::Instance.Get()) sound->OnButtonClick();
}

// Presses are ignored inside a static camera zone, which holds the camera until its exit.
// Elsewhere the views cycle 0, 1, 2, 3, 0; from the crash view, 10, the next value is 11, which
// also wraps to 0.
void GamePlayManager::OnChangeCameraButtonClick() {
  if (isStaticCamera) return;
  const int32_t next = iCameraCurrentView + 1;
  SetCameraBasedOnTag(next > kLastCycledView ? 0 : next);
}

// The index is stored even if it has no mode of its own. The global mode then stays as it was, but
// the camera is still retargeted.
void GamePlayManager::SetCameraBasedOnTag(int32_t view) {
  iCameraCurrentView = view;
  e_CAMERA_MODE mode;
  if (ModeOfView(view, mode)) GlobalVariables::mCameraMode = mode;
  RetargetCamera();
}

void GamePlayManager::OnStaticCameraEntry(sw::SceneObject* place, e_CAMERA_MODE mode) {
  // Kept for OnStaticCameraExit. The zone leaves iCameraCurrentView alone, so entering a second
  // zone before leaving the first saves the same view.
  cameraOldTag = iCameraCurrentView;
  isStaticCamera = true;
  CameraSmoothFollowWithRotation* camera = CameraSmoothFollowWithRotation::Instance.Get();
  // Styles 1 to 6 are handled by SmoothFollowCs on the camera manager. The rotation follower there
  // is disabled meanwhile, and OnStaticCameraExit enables it again.
  if (const int32_t style = LongViewStyle(mode); style != 0) {
    if (auto* controller = OnCameraManager<CameraSmoothFollowWithRotation>())
      controller->SetEnabled(false);
    if (auto* follow = OnCameraManager<SmoothFollowCs>()) {
      follow->Islongview = style;
    } else {
      sw::LogWarning("GamePlayManager: no long-view camera on the camera manager");
    }
  } else if (!camera) {
    sw::LogWarning("GamePlayManager: no gameplay camera for the camera zone");
  } else if (mode == e_CAMERA_MODE::BridgeView_2 || mode == e_CAMERA_MODE::BridgeView_3) {
    camera->SetCameraToStatic(place, mode);
  } else if (place) {
    // Any remaining mode is shown as BridgeView_1 when a place is given and as DriverView when
    // none is; the requested mode itself is dropped.
    camera->SetCameraToStatic(place, e_CAMERA_MODE::BridgeView_1);
  } else {
    camera->SetCameraToStatic(nullptr, e_CAMERA_MODE::DriverView);
  }
}

// Leaving style 2, the first call sets 4 and schedules a second call, which finds 4 and sets 0. A
// zone without a long view finds 0 and needs no second call. The view is restored on both passes.
void GamePlayManager::OnStaticCameraExit() {
  if (auto* follow = OnCameraManager<SmoothFollowCs>()) {
    // A long view ends in two steps a second apart: first the leaving style, then idle.
    if (follow->Islongview == kLongViewLeaving) follow->Islongview = 0;
    // Must follow the test above. In the opposite order a style just set to 4 would be cleared at
    // once, and the leaving second would be lost.
    if (follow->Islongview != 0) {
      follow->Islongview = kLongViewLeaving;
      CallLater("OnStaticCameraExit", kLongViewExitStep_s);
    }
  }
  if (auto* controller = OnCameraManager<CameraSmoothFollowWithRotation>())
    controller->SetEnabled(true);
  isStaticCamera = false;
  SetCameraBasedOnTag(cameraOldTag);
}

void GamePlayManager::CheckSoundImage() {
  // Both sprites are needed: index 0 for sound on, index 1 for sound off.
  if (!_SoundBtn || _SoundImgs.size() < 2) return;
  const bool off = GetEngine().Store().GetInt(GlobalVariables::sSoundsString) == kSoundOff;
  _SoundBtn->SetSprite(_SoundImgs[off ? 1 : 0]);
}

}  // namespace game
