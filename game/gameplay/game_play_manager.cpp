/*
 * Takes a level from start-up to its exit as a state machine whose state,
 * GlobalVariables::mGameState, is shared with other classes. Start-up finds scene objects by name,
 * reads the level data and spawns the train. From then on an event such as a station stop, a
 * failure or a pause starts a chain of delayed calls, made by method name, whose later links move
 * the state on. _iStationNo ties the stops together: it indexes passengers, triggers, road
 * blockers and segment times alike. Pause and tutorial steps share one freeze, SetDelayOnPause,
 * and choose the state it ends in through _ExitState.
 */
#include "game/gameplay/game_play_manager.h"

#include <algorithm>

#include "game/audio/sound_controller.h"
#include "game/core/global_variables.h"
#include "game/frontend/level_selection_handler.h"
#include "game/frontend/scene_flow.h"
#include "game/frontend/train_selection_handler.h"
#include "game/gameplay/character_anim_selector.h"
#include "game/gameplay/game_timer_handler.h"
#include "game/gameplay/instruction_handler.h"
#include "game/gameplay/level_data.h"
#include "game/services/external_interface_handler.h"
#include "game/services/game_configs.h"
#include "game/train/train_movement_script.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/storage/save_store.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {

namespace {
// Names looked up in the scene by exact text. One that matches nothing leaves an empty reference
// and a log line, and the level goes on without that object.
constexpr char kTrainPos[] = "TrainPos";
constexpr char kLevelData[] = "LevelData";
constexpr char kAccelerometer[] = "Accelerometer";
constexpr char kDirectionChangeSlider[] = "DirectionChangeSlider";
constexpr char kWarningText[] = "WarningText";
constexpr char kSpeedText[] = "SpeedText";
constexpr char kMaxSpeedText[] = "MaxSpeedText";
constexpr char kXPGained[] = "XPGained";
constexpr char kSoundButton[] = "Sound";
constexpr char kLevelCompletePopUp[] = "LevelComplete";
constexpr char kLevelFailedPopUp[] = "LevelFailed";
constexpr char kPausePopUp[] = "PausePopUp";
constexpr char kGamePlayUICanvas[] = "GamePlayUICanvas";
constexpr char kStar1[] = "Star1";
constexpr char kStar2[] = "Star2";
constexpr char kStar3[] = "Star3";
constexpr char kLCStar1[] = "LC_Star1";
constexpr char kLCStar2[] = "LC_Star2";
constexpr char kLCStar3[] = "LC_Star3";
constexpr char kLCXP1[] = "LC_XP1";
constexpr char kLCXP2[] = "LC_XP2";
constexpr char kLCXP3[] = "LC_XP3";
constexpr char kLCXPEarned[] = "LC_XPEarned";
constexpr char kLCRewardEarned[] = "LC_RewardEarned";
constexpr char kLCLevelNo[] = "LC_LevleNo";
constexpr char kLFLevelNo[] = "LF_LevelNo";
constexpr char kLFTitle[] = "LF_Title";
constexpr char kCurrentLevel[] = "CurrentLevel";

constexpr char kNextLevelKey[] = "TotalLevelsToUnlock";
constexpr char kAdPause[] = "pause";
constexpr char kAdLevelComplete[] = "levelcomplete";
// Sent to a pop-up's animation group to show it (forwards) or hide it (backwards).
constexpr char kShowAnimations[] = "CallAllAnims";
constexpr char kHideAnimations[] = "ReverseAll";

constexpr char kCrashedTitle[] = "Crashed !";
constexpr char kTimeOutTitle[] = "Time Out !";
constexpr char kStationReached[] = "Station Reached";
constexpr char kGoAhead[] = "Go Ahead for Next Station";
constexpr sw::Vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr sw::Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

constexpr int32_t kStationView = 2;
constexpr int32_t kCrashView = 10;
constexpr float kStationStop_s = 6.0f;
constexpr float kGoAgainDelay_s = 1.0f;
constexpr float kFailPopUpDelay_s = 0.5f;
constexpr float kPauseDelay_s = 0.8f;
constexpr float kPopUpHide_s = 0.35f;
constexpr float kInstructionFreezeDelay_s = 0.2f;
// Counted from the train's stop. It exceeds the walk's 0.1 s delay plus 6 s, so passengers have
// reached the door before they are removed.
constexpr float kPassengerRemoval_s = 12.0f;
constexpr float kPassengerWalk_s = 6.0f;
constexpr float kPassengerWalkDelay_s = 0.1f;
// Door points this far or further from a passenger are never walked to.
constexpr float kDoorSearchRadius_m = 1000.0f;

// A null object gives an empty reference without a log line, since FindNamed has already reported
// a failed lookup. Only an object that exists but lacks the component is logged here.
template <class T>
sw::Ref<T> ComponentOn(sw::SceneObject* object) {
  if (!object) return {};
  T* component = object->GetComponent<T>();
  if (!component) {
    sw::LogWarning("GamePlayManager: \"" + object->Name() + "\" lacks the expected component");
  }
  return component;
}

}  // namespace

// The text must equal the name given to CallLater or CancelCall, so renaming a method means
// changing its row and those calls together. deletechars has no row because it is started as a
// routine, not by name.
void GamePlayManager::BindMethods(sw::MethodTable<GamePlayManager>& table) {
  table.Add("CheckForLevelComplete", &GamePlayManager::CheckForLevelComplete);
  table.Add("GoAgain", &GamePlayManager::GoAgain);
  table.Add("EnableLevelFailedPopUp", &GamePlayManager::EnableLevelFailedPopUp);
  table.Add("SetDelayOnPause", &GamePlayManager::SetDelayOnPause);
  table.Add("HidePausePopUp", &GamePlayManager::HidePausePopUp);
  table.Add("SetXPandStarsCount", &GamePlayManager::SetXPandStarsCount);
  table.Add("disableWaringingText", &GamePlayManager::disableWaringingText);
  table.Add("OnStaticCameraExit", &GamePlayManager::OnStaticCameraExit);
  // Bindable from scene controls.
  table.Add("OnButtonClick", &GamePlayManager::OnButtonClick);
  table.Add("OnAccelSliderClick", &GamePlayManager::OnAccelSliderClick);
  table.Add("OnDirectionChnageSliderClick", &GamePlayManager::OnDirectionChnageSliderClick);
  table.Add("ShowFailRef", &GamePlayManager::ShowFailRef);
  table.Add("OnPlayOnClick", &GamePlayManager::OnPlayOnClick);
  table.Add("OnExitClick", &GamePlayManager::OnExitClick);
  table.Add("ShowAdsOnLevelFailed", &GamePlayManager::ShowAdsOnLevelFailed);
  table.Add("makedelaypause", &GamePlayManager::makedelaypause);
}

void GamePlayManager::OnCreate() {
  Instance = this;
}

void GamePlayManager::OnStart() {
  IsInstructionAvlaiable = false;
  // Needed before SetDataOnStart, which spawns the train at this point.
  _TrainPos = FindNamed(kTrainPos);
  ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::GamePlay;
  SetDataOnStart();
  f_DiffInSpeed = 0.0f;
  disableWaringingText();
  if (SoundController* sound = SoundController::Instance.Get()) sound->playTrainCrowd();
}

sw::SceneObject* GamePlayManager::FindNamed(const char* name) const {
  sw::SceneObject* found = GetEngine().Find(name);
  if (!found) sw::LogWarning(std::string("GamePlayManager: no object named \"") + name + "\"");
  return found;
}

void GamePlayManager::SetTextOf(sw::SceneObject* object, const std::string& text) {
  if (!object) return;
  if (sw::Text* label = object->GetComponent<sw::Text>()) label->SetString(text);
}

void GamePlayManager::SetImageShown(sw::SceneObject* object, bool shown) {
  if (!object) return;
  if (sw::Image* image = object->GetComponent<sw::Image>()) image->SetEnabled(shown);
}

void GamePlayManager::FindHudAndPopUps() {
  _gAccelSlider = ComponentOn<sw::Slider>(FindNamed(kAccelerometer));
  _gDirectionChangeSlider = ComponentOn<sw::Slider>(FindNamed(kDirectionChangeSlider));
  _WarningText = ComponentOn<sw::Text>(FindNamed(kWarningText));
  _gSpeed = ComponentOn<sw::Text>(FindNamed(kSpeedText));
  _SpeedLimitText = ComponentOn<sw::Text>(FindNamed(kMaxSpeedText));
  _XPText = ComponentOn<sw::Text>(FindNamed(kXPGained));
  _SoundBtn = ComponentOn<sw::Image>(FindNamed(kSoundButton));
  _LevelCompletePopUp = FindNamed(kLevelCompletePopUp);
  _LevelFailedPopUp = FindNamed(kLevelFailedPopUp);
  _PausePopUp = FindNamed(kPausePopUp);
  _GamePlayUICanvas = FindNamed(kGamePlayUICanvas);

  _star1 = FindNamed(kStar1);
  _star2 = FindNamed(kStar2);
  _star3 = FindNamed(kStar3);
  _LC_S1 = FindNamed(kLCStar1);
  _LC_S2 = FindNamed(kLCStar2);
  _LC_S3 = FindNamed(kLCStar3);
  for (sw::SceneObject* star : {_LC_S1.Get(), _LC_S2.Get(), _LC_S3.Get()})
    SetImageShown(star, false);

  _LC_XP1 = FindNamed(kLCXP1);
  _LC_XP2 = FindNamed(kLCXP2);
  _LC_XP3 = FindNamed(kLCXP3);
  _LC_XP = FindNamed(kLCXPEarned);
  _LC_Rewards = FindNamed(kLCRewardEarned);
  for (sw::SceneObject* label :
       {_LC_XP1.Get(), _LC_XP2.Get(), _LC_XP3.Get(), _LC_XP.Get(), _LC_Rewards.Get()})
    SetTextOf(label, "");
  _LC_LevelNo = FindNamed(kLCLevelNo);
  _LF_LevelNo = FindNamed(kLFLevelNo);
  _LF_Title = FindNamed(kLFTitle);
  _CurrentLevel = FindNamed(kCurrentLevel);

  // Pop-ups are hidden by switching off their canvas, not by deactivating the object. They
  // therefore stay active, which lets FindNamed still find objects such as the failure title while
  // nothing is drawn.
  for (sw::SceneObject* popup :
       {_LevelCompletePopUp.Get(), _LevelFailedPopUp.Get(), _PausePopUp.Get()})
    SetInviisbleLayer(popup);
}

void GamePlayManager::SetDataOnStart() {
  FindHudAndPopUps();

  sw::SceneObject* level_object = FindNamed(kLevelData);
  _scrLevelData = ComponentOn<LevelData>(level_object);
  if (LevelData* data = _scrLevelData.Get()) {
    // The scene's own level number replaces the one carried in from the menus. This has to come
    // before the labels below are built from iCurrentLevel; without level data the carried number
    // stands.
    GlobalVariables::iCurrentLevel = data->mi_Level;
    if (GameTimerHandler* timer = GameTimerHandler::Instance.Get()) {
      // The cast also covers a negative stop number, which becomes a huge size_t and fails the
      // comparison.
      if (static_cast<size_t>(_iStationNo) < data->mf_TimeInSec.size()) {
        timer->UpdateTime(data->mf_TimeInSec[_iStationNo]);
      } else {
        sw::LogWarning("GamePlayManager: the level data lists no segment times");
      }
      timer->isStartUpdate = true;
    } else {
      sw::LogWarning("GamePlayManager: no level timer");
    }
    requiredXP1 = data->mi_XPRequired1;
    requiredXP2 = data->mi_XPRequired2;
    requiredXP3 = data->mi_XPRequired3;
  }

  SpawnTrain();

  const std::string level_number = std::to_string(GlobalVariables::iCurrentLevel);
  SetTextOf(_CurrentLevel.Get(), "Level " + level_number);
  SetTextOf(_LF_LevelNo.Get(), "Level " + level_number);
  SetTextOf(_LC_LevelNo.Get(), level_number);

  isLightsOn = false;
  CheckSoundImage();
}

void GamePlayManager::SpawnTrain() {
  // Counts from zero, as _DiffTrains does, while the saved unlocks and the log count from one:
  // index 2 is checked as train 3.
  int32_t index = GlobalVariables::i_CurrentTrainSelected;
  // Only the showroom's Play chooses a train, and only an unlocked one; whatever else set the
  // index, a train the saved unlocks keep locked is never driven.
  if (!TrainSelectionHandler::IsUnlockedInStore(GetEngine().Store(), index + 1)) {
    sw::LogWarning("GamePlayManager: train " + std::to_string(index + 1) +
                   " is locked; the first train runs instead");
    index = 0;
  }
  // The fallback index 0 passes through the same range check, so an empty model list ends in the
  // warning below and a level without a train, not in a bad access. The sign is tested first
  // because the cast would hide it.
  sw::SceneObject* model = index >= 0 && static_cast<size_t>(index) < _DiffTrains.size()
                               ? _DiffTrains[index].Get()
                               : nullptr;
  if (!model || !_TrainPos) {
    sw::LogWarning("GamePlayManager: no train model " + std::to_string(index) +
                   " or no spawn point to place it at");
    return;
  }
  sw::SceneObject& train =
      GetEngine().Instantiate(*model, _TrainPos->Position(), _TrainPos->Rotation());
  // Models wait inactive in the scene, so that only the spawned copy drives.
  train.SetActive(true);
  _CurrentTrainObject = &train;
}

void GamePlayManager::StartGamePlayAfterInitialCameraPos() {
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  ChangeInstructionState(GlobalVariables::iCurrentLevel == 1 ? e_INSTRUCTION_STATE::CameraButton
                                                             : e_INSTRUCTION_STATE::NoInstruction);
}

// Saves the current view before switching to the station view, so that CheckForLevelComplete can
// bring it back. Holding the state in Station lasts until that delayed call, six seconds later,
// either resumes driving or completes the level.
void GamePlayManager::OnStationStop() {
  cameraOldTag = iCameraCurrentView;
  SetWarningText(kStationReached, kGreen, 0);
  SetCameraBasedOnTag(kStationView);
  GlobalVariables::mGameState = eGAME_STATE::Station;
  if (TrainMovementScript* train = TrainMovementScript::Instance.Get()) train->OpenDoor();
  OnStationReacheStartAniamtion();
  CallLater("CheckForLevelComplete", kStationStop_s);
}

// Returns a pointer into _StationCharacters, or null when the current stop has no entry. The
// answer depends on _iStationNo at the time of the call: once that has been advanced, the same
// call yields the next station's passengers.
std::vector<sw::Ref<sw::SceneObject>>* GamePlayManager::CurrentStationSide() {
  if (_iStationNo < 0 || static_cast<size_t>(_iStationNo) >= _StationCharacters.size())
    return nullptr;
  StationCharacters& station = _StationCharacters[_iStationNo];
  return mb_IsStationLeftSide ? &station._characterInStationLeftSide
                              : &station._characterInStationRightSide;
}

// Sends each passenger on the platform side to the door point nearest to it, then schedules the
// removal of that whole side. With no train, no entry for the stop or no door points it returns
// early, and then no removal is scheduled either.
void GamePlayManager::OnStationReacheStartAniamtion() {
  std::vector<sw::Ref<sw::SceneObject>>* side = CurrentStationSide();
  TrainMovementScript* train = TrainMovementScript::Instance.Get();
  if (!side || !train) return;
  const std::vector<sw::Ref<sw::SceneObject>>& door_points =
      mb_IsStationLeftSide ? train->_LeftSideDoorPoints : train->_RightSideDoorPoints;
  if (door_points.empty()) return;

  for (const sw::Ref<sw::SceneObject>& passenger : *side) {
    if (!passenger) continue;
    const sw::Vec3 from = passenger->Position();
    sw::SceneObject* nearest = nullptr;
    float best = kDoorSearchRadius_m;
    for (const sw::Ref<sw::SceneObject>& point : door_points) {
      if (!point) continue;
      const float distance = glm::distance(from, point->Position());
      // Strictly less, so a tie keeps the earlier point. For distances 4, 2.5 and 2.5, best goes
      // from 1000 to 4 to 2.5 and the second point is chosen.
      if (distance < best) {
        best = distance;
        nearest = point.Get();
      }
    }
    if (!nearest) continue;
    if (auto* anim = passenger->GetComponent<CharacterAnimSelector>()) {
      // Clearing first keeps an earlier request, such as sitting, from staying true beside the
      // walk. The fields take effect only because _changeState is raised at the end.
      anim->SetAllStateFalse();
      anim->walk = true;
      anim->NormalWalk = true;
      anim->_changeState = true;
    }
    // Two equal points would make a path without a direction to turn towards.
    if (best <= 0.0f) continue;  // already at the door
    // A two-point path, so the passenger turns to face the way it walks (yaw only).
    GetEngine().Tweens().MoveAlongPath(
        *passenger, sw::TweenPath({from, nearest->Position()}, sw::PathCurve::kStraight),
        {.orient_to_path = true, .lock_rotation = {.x = true, .z = true}},
        {.duration_s = kPassengerWalk_s,
         .delay_s = kPassengerWalkDelay_s,
         .ease = sw::EaseType::kLinear});
  }
  StartRoutine(deletechars(*side));
}

// Takes the list by value because the routine outlives its caller: the copy lives in the
// coroutine, whereas a reference would depend on the manager's list for twelve seconds. By then
// _iStationNo may have moved on, so the side could not be looked up again either. References are
// tested after the wait, when they are used.
sw::Routine GamePlayManager::deletechars(std::vector<sw::Ref<sw::SceneObject>> characters) {
  co_await sw::Wait(kPassengerRemoval_s);
  for (const sw::Ref<sw::SceneObject>& character : characters) {
    if (character) character->SetActive(false);
  }
}

// The immediate form of deletechars, used on completion. That comes six seconds after the stop,
// while the delayed removal is still waiting. It must run while _iStationNo still points at the
// last station.
void GamePlayManager::DeleteCharactersAfterDelay() {
  std::vector<sw::Ref<sw::SceneObject>>* side = CurrentStationSide();
  if (!side) return;
  for (const sw::Ref<sw::SceneObject>& character : *side) {
    if (character) character->SetActive(false);
  }
}

// Ends a station stop. The remaining stops are counted down in the level data itself: starting
// from 2, the first stop leaves 1 and driving resumes, the second leaves 0 and the level
// completes. The completing branch returns before _iStationNo is advanced, so OnLevelCompleted
// still works on the station where the train stands.
void GamePlayManager::CheckForLevelComplete() {
  LevelData* data = _scrLevelData.Get();
  if (!data) {
    sw::LogWarning("GamePlayManager: no level data to count the stop");
    return;
  }
  --data->mi_NoOfStops;
  if (data->mi_NoOfStops <= 0) {
    if (SoundController* sound = SoundController::Instance.Get()) sound->PlayLevelComplete();
    OnLevelCompleted();
    return;
  }

  if (TrainMovementScript* train = TrainMovementScript::Instance.Get()) train->CloseDoor();
  // Keeps the index of the stop just served, because the trigger and road blocker belong to it
  // while the view, time and state set further down belong to the next segment.
  const size_t served = static_cast<size_t>(_iStationNo);
  if (served < _StationTrigger.size() && _StationTrigger[served])
    _StationTrigger[served]->SetEnabled(false);
  if (served < _StationRoadBlocker.size() && _StationRoadBlocker[served])
    _StationRoadBlocker[served]->SetActive(false);
  ++_iStationNo;
  SetCameraBasedOnTag(cameraOldTag);
  if (GameTimerHandler* timer = GameTimerHandler::Instance.Get()) {
    // After the increment this is the next segment's time. If the list is too short, UpdateTime is
    // not called and the timer is left as it was.
    if (static_cast<size_t>(_iStationNo) < data->mf_TimeInSec.size()) {
      timer->UpdateTime(data->mf_TimeInSec[_iStationNo]);
    } else {
      sw::LogWarning("GamePlayManager: no segment time for stop " + std::to_string(_iStationNo));
    }
  }
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  CallLater("GoAgain", kGoAgainDelay_s);
}

void GamePlayManager::GoAgain() {
  SetWarningText(kGoAhead, kWhite, 3);
  // The stop number was advanced a second ago, so the station left behind is one lower: after the
  // first stop _iStationNo is 1 and served is 0. The trigger's parent is switched off, and with it
  // everything beneath it.
  const int32_t served = _iStationNo - 1;
  if (served < 0 || static_cast<size_t>(served) >= _StationTrigger.size()) return;
  if (sw::Collider* trigger = _StationTrigger[served].Get()) {
    if (sw::SceneObject* station = trigger->Object().Parent()) station->SetActive(false);
  }
}

void GamePlayManager::OnLevelCompleted() {
  DeleteCharactersAfterDelay();
  // Returns the star and coin writes without saving them, which allows the level unlock to join
  // the same transaction.
  sw::SaveEntries writes = calculateStarsAndCoinsGained();
  // Capped at the last level: with ten levels, completing level 10 gives min(11, 10) = 10.
  GlobalVariables::iNextLevelToUnlock =
      std::min(GlobalVariables::iCurrentLevel + 1, GlobalVariables::iTotalLevels);
  writes.emplace_back(kNextLevelKey, GlobalVariables::iNextLevelToUnlock);
  // One transaction: a crash keeps all of the completion or none, never stars without coins.
  GetEngine().Store().SetAll(writes);
  EnabledLevelCompletePopUp();
}

void GamePlayManager::EnabledLevelCompletePopUp() {
  SetVisibleLayer(_LevelCompletePopUp.Get());
  SetInviisbleLayer(_GamePlayUICanvas.Get());
  GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
  PlayShowAnimations(_LevelCompletePopUp.Get(), true);
  ExternalInterfaceHandler::Instance(GetEngine())
      .OnExternalCallFromGame(eBUTTON_CALL_STATE::SubmitScore, "", nullptr,
                              eACHIEVEMENTS_STATE::None, eADS_STATE::None);
}

// The caller must set mGameState to LevelFailed first, otherwise the call does nothing. It should
// also have settled mb_isCrashed, which is read half a second later to choose the pop-up's title.
void GamePlayManager::OnLevelFailed() {
  if (GlobalVariables::mGameState != eGAME_STATE::LevelFailed) return;
  SetCameraBasedOnTag(kCrashView);
  if (SoundController* sound = SoundController::Instance.Get()) sound->PlayLevelFailed();
  CallLater("EnableLevelFailedPopUp", kFailPopUpDelay_s);
  mb_IsBreak = true;
}

void GamePlayManager::EnableLevelFailedPopUp() {
  _LF_Title = FindNamed(kLFTitle);
  // Checked again because the state can change during the delay. LeaveLevel, for one, sets
  // InitialDelay, and the pop-up must not open then.
  if (GlobalVariables::mGameState != eGAME_STATE::LevelFailed) return;
  SetTextOf(_LF_Title.Get(), mb_isCrashed ? kCrashedTitle : kTimeOutTitle);
  SetVisibleLayer(_LevelFailedPopUp.Get());
  SetInviisbleLayer(_GamePlayUICanvas.Get());
  GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
  _ExitState = eGAME_STATE::LevelFailed;
  PlayShowAnimations(_LevelFailedPopUp.Get(), true);
}

// Sets the state before calling OnLevelFailed, which would return at once otherwise. Clearing
// mb_isCrashed makes the title "Time Out !".
void GamePlayManager::ShowFailRef() {
  GetEngine().Time().SetTimeScale(1.0f);
  GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
  mb_isCrashed = false;
  OnLevelFailed();
}

void GamePlayManager::EnablePausePopUp() {
  // Resuming schedules the hide 0.35 s ahead. If the player pauses again within that time, the old
  // call would switch off the canvas that is about to be shown.
  CancelCall("HidePausePopUp");
  GameConfigs::ShowAd(kAdPause);
  PlayShowAnimations(_PausePopUp.Get(), true);
  SetVisibleLayer(_PausePopUp.Get());
  SetInviisbleLayer(_GamePlayUICanvas.Get());
  // The 0.8 s before time stops are spent in Station: the clock, the train and the buttons
  // dispatched by state all hold.
  GlobalVariables::mGameState = eGAME_STATE::Station;
  // Read by SetDelayOnPause when the delay ends; until then it only records where the state is
  // heading.
  _ExitState = eGAME_STATE::Pause;
  CallLater("SetDelayOnPause", kPauseDelay_s);
}

void GamePlayManager::OnPauseClick() {
  EnablePausePopUp();
}

// The common end of two delays: 0.8 s after a pause and 0.2 s after a tutorial trigger. It stops
// time and enters whatever _ExitState holds at that moment, so callers set that field before
// scheduling it.
void GamePlayManager::SetDelayOnPause() {
  GetEngine().Time().SetTimeScale(0.0f);
  GlobalVariables::mGameState = _ExitState;
}

void GamePlayManager::ClosePausePopUp() {
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  GetEngine().Time().SetTimeScale(1.0f);
  SetVisibleLayer(_GamePlayUICanvas.Get());
  PlayShowAnimations(_PausePopUp.Get(), false);
  // The pop-up's canvas goes once its hide animations have played.
  CallLater("HidePausePopUp", kPopUpHide_s);
}

void GamePlayManager::HidePausePopUp() {
  SetInviisbleLayer(_PausePopUp.Get());
}

void GamePlayManager::OnNextLevelClick() {
  ++GlobalVariables::iCurrentLevel;
  // Wraps after the last level: with ten levels, 10 becomes 11 and then 1.
  if (GlobalVariables::iCurrentLevel > GlobalVariables::iTotalLevels)
    GlobalVariables::iCurrentLevel = 1;
  LeaveLevel(kTrainSelectionScene);
}

// Leaves iCurrentLevel alone, so the same level number is kept for the new run.
void GamePlayManager::OnRetryClick() {
  LeaveLevel(LevelSelectionHandler::PlayingTheme);
}

void GamePlayManager::OnHomeClick() {
  GameConfigs::ShowAd(kAdLevelComplete);
  LeaveLevel(kMenuScene);
}

void GamePlayManager::LeaveLevel(const std::string& target) {
  // Pause and tutorial steps leave the scale at 0. It belongs to the engine, not to this level, so
  // the next scene would start frozen without this.
  GetEngine().Time().SetTimeScale(1.0f);
  // The run is over: a paused or ended state must not follow the player out of the level.
  GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
  LoadThroughLoadingScene(GetEngine(), target);
}

void GamePlayManager::OnPlayOnClick() {
  if (_ExitState == eGAME_STATE::LevelFailed) {
    SetVisibleLayer(_LevelFailedPopUp.Get());
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
  } else if (_ExitState == eGAME_STATE::LevelComplete) {
    SetVisibleLayer(_LevelCompletePopUp.Get());
    GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
  }
}

void GamePlayManager::OnExitClick() {
  ExternalInterfaceHandler::Instance(GetEngine())
      .OnExternalCallFromGame(eBUTTON_CALL_STATE::Exit, "", nullptr, eACHIEVEMENTS_STATE::None,
                              eADS_STATE::None);
}

// Requests no ad itself; it only puts the state held in _ExitState back in force.
void GamePlayManager::ShowAdsOnLevelFailed() {
  GlobalVariables::mGameState = _ExitState;
}

// Stops time at once and leaves mGameState as it is, unlike SetDelayOnPause.
void GamePlayManager::makedelaypause() {
  GetEngine().Time().SetTimeScale(0.0f);
}

// Switches the Canvas component only; the object stays active. A null object is ignored, so an
// unfound pop-up can be passed in.
void GamePlayManager::SetVisibleLayer(sw::SceneObject* object) {
  if (sw::Canvas* canvas = ComponentOn<sw::Canvas>(object).Get()) canvas->SetEnabled(true);
}

void GamePlayManager::SetInviisbleLayer(sw::SceneObject* object) {
  if (sw::Canvas* canvas = ComponentOn<sw::Canvas>(object).Get()) canvas->SetEnabled(false);
}

void GamePlayManager::PlayShowAnimations(sw::SceneObject* popup, bool forwards) {
  if (popup) popup->SendMessage(forwards ? kShowAnimations : kHideAnimations);
}

// The shared step is written before the handler is told, because its method takes no argument and
// has to find the step there. Without a handler the step and IsInstructionAvlaiable still change.
void GamePlayManager::ChangeInstructionState(e_INSTRUCTION_STATE step) {
  GlobalVariables::mInsState = step;
  if (InstructionHandler* hint = InstructionHandler::Instance.Get()) hint->ChangeInstructionState();
  IsInstructionAvlaiable = step != e_INSTRUCTION_STATE::NoInstruction;
}

// The two direction steps share one card: ChangeDirection_Left is stored in mInsSubState and the
// step shown becomes ChangeDirection. The game runs on for 0.2 s before SetDelayOnPause stops time
// and enters Instruction.
void GamePlayManager::SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE step) {
  if (step == e_INSTRUCTION_STATE::ChangeDirection_Left ||
      step == e_INSTRUCTION_STATE::ChangeDirection_Right) {
    GlobalVariables::mInsSubState = step;
    step = e_INSTRUCTION_STATE::ChangeDirection;
  }
  _ExitState = eGAME_STATE::Instruction;
  ChangeInstructionState(step);
  CallLater("SetDelayOnPause", kInstructionFreezeDelay_s);
}

void GamePlayManager::OnInstructionOkButtonClick(e_INSTRUCTION_STATE next) {
  // Time restarts only when no step follows. When one card leads to another, the scale is not
  // touched, so a frozen game stays frozen between them.
  if (next == e_INSTRUCTION_STATE::NoInstruction) GetEngine().Time().SetTimeScale(1.0f);
  GlobalVariables::mInsState = next;
  ChangeInstructionState(next);
}

}  // namespace game
