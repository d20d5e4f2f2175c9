#pragma once
// The controller of one level run, one per gameplay scene, reached through Instance. It finds the
// HUD and pop-ups by name at start-up, spawns the chosen train at "TrainPos", runs the gameplay
// state machine in GlobalVariables::mGameState (opening tour, driving, station, completion,
// failure, pause) and the scene exits, reads the HUD controls every frame, dispatches gameplay
// buttons by name, selects camera views and keeps the score.
//
// One class, several files: game_play_manager.cpp (start-up, states, stations, completion,
// failure, pause, exits), game_play_manager_hud.cpp (per-frame HUD, warnings, dispatcher, camera
// views and zones), game_play_manager_scoring.cpp (XP, stars, coins). The tutorial steps it
// shows are drawn by the InstructionHandler, when the scene has one.

#include <string>
#include <vector>

#include "game/core/enums.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/storage/save_store.h"

namespace sw {
class Collider;
class Image;
class Slider;
class Text;
}  // namespace sw

namespace game {

class LevelData;

// The passengers of one station, by platform side.
struct StationCharacters {
  std::vector<sw::Ref<sw::SceneObject>> _characterInStationLeftSide;
  std::vector<sw::Ref<sw::SceneObject>> _characterInStationRightSide;
};

class GamePlayManager : public sw::Behaviour<GamePlayManager> {
 public:
  static inline sw::Ref<GamePlayManager> Instance;
  static inline bool IsInstructionAvlaiable = false;
  // Read by the service gateway's exit request; nothing sets it, so it stays false.
  static inline bool InPlayArea = false;
  static inline bool goingSlow = false;
  static inline bool goingSpeed = false;
  static inline bool crowdSnd = false;

  // Set with the scene.
  std::vector<sw::Ref<sw::SceneObject>> _DiffTrains;   // train models by train index
  std::vector<sw::Ref<sw::Collider>> _StationTrigger;  // by stop number
  std::vector<sw::Ref<sw::SceneObject>> _StationRoadBlocker;
  std::vector<StationCharacters> _StationCharacters;
  sw::Vec4 _cColorForNormalText{1.0f, 1.0f, 1.0f, 1.0f};
  sw::Vec4 _cColorForWaringText{1.0f, 0.2f, 0.2f, 1.0f};
  std::vector<std::string> _SoundImgs{"icon_sound_on", "icon_sound_off"};

  // Found at start-up.
  sw::Ref<sw::Slider> _gAccelSlider;
  sw::Ref<sw::Slider> _gDirectionChangeSlider;
  sw::Ref<sw::Text> _gSpeed;
  sw::Ref<sw::Text> _SpeedLimitText;
  sw::Ref<sw::Text> _WarningText;
  sw::Ref<sw::Image> _SoundBtn;
  sw::Ref<sw::Text> _XPText;
  sw::Ref<sw::SceneObject> _star1, _star2, _star3;
  sw::Ref<sw::SceneObject> _LC_S1, _LC_S2, _LC_S3;
  sw::Ref<sw::SceneObject> _LC_XP, _LC_Rewards;
  sw::Ref<sw::SceneObject> _LC_XP1, _LC_XP2, _LC_XP3;
  sw::Ref<sw::SceneObject> _LC_LevelNo, _LF_LevelNo, _LF_Title, _CurrentLevel;
  sw::Ref<sw::SceneObject> _LevelCompletePopUp, _LevelFailedPopUp, _PausePopUp;
  sw::Ref<sw::SceneObject> _GamePlayUICanvas;
  sw::Ref<sw::SceneObject> _TrainPos;

  // Run state.
  int32_t _iStationNo = 0;
  bool mb_IsStationLeftSide = true;
  int32_t cameraOldTag = 0;
  bool mb_isCrashed = false;
  eGAME_STATE _ExitState = eGAME_STATE::Pause;
  sw::Ref<LevelData> _scrLevelData;
  sw::Ref<sw::SceneObject> _CurrentTrainObject;

  // Controls and HUD.
  float f_DiffInSpeed = 0.0f;
  bool mb_IsBreak = false;
  eDIRECTION_TO_CHANGE mDirectionToChange = eDIRECTION_TO_CHANGE::None;
  sw::Ref<sw::SceneObject> PathChanger_obj;
  int32_t iCameraCurrentView = 0;
  bool isStaticCamera = false;
  float OnWarningTextYPosition = 0.0f;
  bool isLightsOn = false;

  // Score.
  int32_t mi_XPPoint = 0;
  float mf_TimerToCalculateXP = 0.0f;
  float mf_TimerTargetToCalculateXP = 1.0f;
  int32_t requiredXP1 = 0, requiredXP2 = 0, requiredXP3 = 0;
  int32_t unlockedStars = 0;
  int32_t previousStarsCount = 0;
  bool mb_HornEnabled = false;
  int32_t coinsColledted = 0;

  static void BindMethods(sw::MethodTable<GamePlayManager>& table);

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  // Start-up, states and stations.
  void SetDataOnStart();
  void StartGamePlayAfterInitialCameraPos();
  void OnStationStop();
  void OnStationReacheStartAniamtion();
  sw::Routine deletechars(std::vector<sw::Ref<sw::SceneObject>> characters);
  void DeleteCharactersAfterDelay();
  void CheckForLevelComplete();
  void GoAgain();
  void OnLevelCompleted();
  void EnabledLevelCompletePopUp();
  void OnLevelFailed();
  void EnableLevelFailedPopUp();
  void ShowFailRef();
  void EnablePausePopUp();
  void OnPauseClick();
  void SetDelayOnPause();
  void ClosePausePopUp();
  void HidePausePopUp();
  void OnNextLevelClick();
  void OnRetryClick();
  void OnHomeClick();
  void OnPlayOnClick();
  void OnExitClick();
  void ShowAdsOnLevelFailed();
  void makedelaypause();
  void SetVisibleLayer(sw::SceneObject* object);
  void SetInviisbleLayer(sw::SceneObject* object);

  // HUD, controls and camera views.
  void OnAccelerometerSlider();
  void OnAccelSliderClick();
  void OnDirectionChangeSlider();
  void OnDirectionChnageSliderClick();
  void CalculateDirectionChange(eDIRECTION_TO_CHANGE dir);
  void ResetDirectionChangeValue(eDIRECTION_TO_CHANGE dir);
  void SetSpeedLimit(int32_t limit);
  void SetWarningText(const std::string& text, sw::Vec4 color, int32_t delay);
  void disableWaringingText();
  void OnButtonClick(const std::string& name);
  void OnChangeCameraButtonClick();
  void SetCameraBasedOnTag(int32_t view);
  void OnStaticCameraEntry(sw::SceneObject* place, e_CAMERA_MODE mode);
  void OnStaticCameraExit();
  void CheckSoundImage();

  // Tutorial steps.
  void ChangeInstructionState(e_INSTRUCTION_STATE step);
  void SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE step);
  void OnInstructionOkButtonClick(e_INSTRUCTION_STATE next);

  // Score.
  void OnUpdatedXPValues();
  void OnResetHornBool(bool entering);
  void OnHornClick();
  void OnSignalBroke();
  void calculateStarsCountInUpdate();
  // The completion's star and coin writes, in save order, for the caller to commit as one.
  sw::SaveEntries calculateStarsAndCoinsGained();
  void SetXPandStarsCount();

 private:
  // An active object by name; a missing one writes one log line.
  sw::SceneObject* FindNamed(const char* name) const;
  void FindHudAndPopUps();
  // Time running again, the state back to a level's start, and on to `target` through the
  // loading screen.
  void LeaveLevel(const std::string& target);
  void SpawnTrain();
  std::vector<sw::Ref<sw::SceneObject>>* CurrentStationSide();
  void PlayShowAnimations(sw::SceneObject* popup, bool forwards);
  static void SetTextOf(sw::SceneObject* object, const std::string& text);
  static void SetImageShown(sw::SceneObject* object, bool shown);

  // Per-frame HUD.
  void UpdateEngineSound();
  void UpdateSpeedText();
  void ResetWarningPosition();

  // Dispatcher actions; the tutorial gates are checked inside.
  void OnCameraButtonCommand();
  void OnHornCommand();
  void OnPauseCommand();
  void OnLightCommand();
  void AdvanceInstructionCard();
  void DismissInstruction();
  void ToggleSound();
  void RequestMoreGames();
  void PlayClick();

  // Score.
  void TakeXP(int32_t amount);
  void ShowHudStars(int32_t stars);
};

}  // namespace game
