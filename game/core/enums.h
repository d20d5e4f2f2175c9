/*
 * Defines the game's enumerations and converts their values to names and back. EnumNames<E>() is
 * only declared here, once per enumeration, and the two lookup templates at the end walk the table
 * it returns. A new enumeration needs its type, a declared specialization and a table definition.
 * All the types are int32_t underneath, so a value keeps its width when handled as an integer.
 */
#pragma once
// The shared vocabulary of every subsystem. Values are fixed: some components compare and store
// them as integers. EnumNames<E>() lists each enumeration's names for reports and scenario files.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace game {

// Gameplay state.
enum class eGAME_STATE : int32_t {
  InitialDelay = 0,
  GamePlay = 1,
  LevelComplete = 2,
  LevelFailed = 3,
  Pause = 4,
  Station = 5,
  Crash = 6,
  Instruction = 7,
  ExitPopUp = 8,
  Share = 9,
  ShareTrain = 10,
  Rate = 11,
  // The neutral state is 12, not 0; a zero-initialised state is InitialDelay.
  None = 12,
};

// Kind of the scene now running.
enum class eCURRENT_SCENE : int32_t {
  Menu = 0,
  TrainSelection = 1,
  LevelSelection = 2,
  GamePlay = 3,
};

// Front-end page state.
enum class eMENU_STATE : int32_t {
  Menu = 0,
  Settings = 1,
  // 2 and 3 are unassigned. Keep the explicit numbers, since closing the gap would change the
  // meaning of integers already stored.
  TrainSelection = 4,
  LevelSelection = 5,
  InititalAniamtion = 6,
  ExitPopUp = 7,
  Share = 8,
  Rate = 9,
  // 10 and 11 are unassigned too, so EnumName returns an empty name for them.
  Sharepop = 12,
  updatepop = 13,
};

// Kind of a track trigger volume.
enum class eTRIGGER_STATE : int32_t {
  None = 0,
  SpeedLimiter = 1,
  Horn = 2,
  HornGateClose = 3,
  DirectionChangeEnable = 4,
  StationStop = 5,
  DirectionChangeDisable = 6,
  AITrainStart = 7,
  AICarStart = 8,
  TrainSignalAlert = 9,
  TrainSignalAlertExit = 10,
  LeftTrainStationTrigger = 11,
  RightTrainStationTrigger = 12,
  StaticCameraEntry = 13,
  StaticCameraExit = 14,
  AICurveTrigger = 15,
};

// Gameplay camera mode.
enum class e_CAMERA_MODE : int32_t {
  None = 0,
  InitialView = 1,
  FreeHandView = 2,
  DriverView = 3,
  StationView = 4,
  CrashView = 5,
  LevelCompleteView = 6,
  BridgeView_1 = 7,
  TrainFullView = 8,
  FrontView = 9,
  BridgeView_2 = 10,
  BridgeView_3 = 11,
  // The six follow views are consecutive, 12 to 17, and come last, so a mode appended at 18 leaves
  // the existing numbers alone.
  SmoothFollow1 = 12,
  smoothfollow2 = 13,
  smoothfollow3 = 14,
  smoothfollow4 = 15,
  smoothfollow5 = 16,
  smoothfollow6 = 17,
};

// Signal aspect.
enum class e_TRAIN_SIGNAL : int32_t {
  Red = 0,
  Green = 1,
  Yellow = 2,
};

// Junction branch.
enum class eDIRECTION_TO_CHANGE : int32_t {
  None = 0,
  Left = 1,
  Right = 2,
};

// Tutorial step.
enum class e_INSTRUCTION_STATE : int32_t {
  NoInstruction = 0,
  Accelration = 1,
  Break = 2,
  CameraButton = 3,
  CameraFreeHandMode = 4,
  CameraDriverMode = 5,
  Horn = 6,
  ChangeDirection_Left = 7,
  ChangeDirection_Right = 8,
  Speed = 9,
  XpPoints = 10,
  TimeForLevels = 11,
  SpeedLimit = 12,
  ChangeDirection = 13,
  Signals = 14,
};

// Kind of a tutorial trigger volume.
enum class e_INSTRUCTION_TRIGGER : int32_t {
  SpeedTrigger = 0,
  ChangeDirectionLeft_Trigger = 1,
  ChangeDirectionRight_Trigger = 2,
  HornTrigger = 3,
  StationStopTrigger = 4,
  AITrainSignalTrigger = 5,
  // Unlike most neutral values here it is not 0, so zeroing a field does not clear it.
  NoTrigger = 6,
};

// Level-map pop-up state.
enum class e_POPUP_STATE : int32_t {
  Levels = 0,
  LevelDetails = 1,
  UnlockUsingStarsPopUp = 2,
  // Skips 3 and 4.
  ratepop = 5,
  None = 6,
};

// Train-selection page state.
enum class e_TRAINSELECTIONPAGE_sSTATE : int32_t {
  Animating = 0,
  ButtonEnabled = 1,
};

// Request kinds of the platform service gateway.
enum class eBUTTON_CALL_STATE : int32_t {
  None = 0,
  // 1 is unassigned, so no request kind lies between None and SignIn.
  SignIn = 2,
  SignOut = 3,
  // Follows a gap from 4 to 7.
  MoreGames = 8,
  ShareIt = 9,
  shareunlocktrains = 10,
  ShowLeaderboard = 11,
  ShowAchievement = 12,
  SubmitScore = 13,
  SubmitAchievement = 14,
  Rateit = 15,
  ShowFullScreenAds = 16,
  ShowPopUpAds = 17,
  Exit = 18,
};

// Ad moment passed with a gateway request.
enum class eADS_STATE : int32_t {
  None = 0,
  Menu = 1,
  GamePlay = 2,
  LevelComplete = 3,
  LevelFailed = 4,
  Instruction = 5,
};

// Achievement slot passed with a gateway request.
enum class eACHIEVEMENTS_STATE : int32_t {
  None = 0,
  Achievement1 = 1,
  Achievement2 = 2,
  Achievement3 = 3,
  Achievement4 = 4,
  Achievement5 = 5,
  Achievement6 = 6,
  Achievement7 = 7,
  Achievement8 = 8,
  Achievement9 = 9,
  Achievement10 = 10,
  Achievement11 = 11,
  Achievement12 = 12,
  Achievement13 = 13,
  Achievement14 = 14,
  Achievement15 = 15,
  Achievement16 = 16,
  Achievement17 = 17,
  Achievement18 = 18,
  Achievement19 = 19,
  Achievement20 = 20,
  Achievement21 = 21,
  Achievement22 = 22,
  Achievement23 = 23,
  Achievement24 = 24,
  Achievement25 = 25,
  Achievement26 = 26,
  Achievement27 = 27,
  Achievement28 = 28,
  Achievement29 = 29,
  Achievement30 = 30,
};

// Named achievements tested against progress.
enum class eACHIEVEMENTSTAG : int32_t {
  // 0 is a real achievement, so this type cannot express "no achievement".
  Unlock_Level_6 = 0,
  Unlock_Level_11 = 1,
  Unlock_Level_16 = 2,
  Unlock_Level_21 = 3,
  Unlock_Level_26 = 4,
  Unlock_Level_31 = 5,
  Unlock_AllTrains = 6,
  Complete_All_Levels_With_3_Stars = 7,
  Collect_50_Stars = 8,
  Collect_100_Stars = 9,
};

// One table row. The name is a view that does not own its text; the tables point it at string
// literals, which last for the whole run.
template <class E>
struct EnumEntry {
  std::string_view name;
  E value;
};

// Declared without a body on purpose of the specializations below: an enumeration that lacks a
// table fails to build instead of yielding an empty list.
template <class E>
std::span<const EnumEntry<E>> EnumNames();
// Each specialization has to be declared before its first use, so these declarations belong beside
// the primary template.
template <>
std::span<const EnumEntry<eGAME_STATE>> EnumNames<eGAME_STATE>();
template <>
std::span<const EnumEntry<eCURRENT_SCENE>> EnumNames<eCURRENT_SCENE>();
template <>
std::span<const EnumEntry<eMENU_STATE>> EnumNames<eMENU_STATE>();
template <>
std::span<const EnumEntry<eTRIGGER_STATE>> EnumNames<eTRIGGER_STATE>();
template <>
std::span<const EnumEntry<e_CAMERA_MODE>> EnumNames<e_CAMERA_MODE>();
template <>
std::span<const EnumEntry<e_TRAIN_SIGNAL>> EnumNames<e_TRAIN_SIGNAL>();
template <>
std::span<const EnumEntry<eDIRECTION_TO_CHANGE>> EnumNames<eDIRECTION_TO_CHANGE>();
template <>
std::span<const EnumEntry<e_INSTRUCTION_STATE>> EnumNames<e_INSTRUCTION_STATE>();
template <>
std::span<const EnumEntry<e_INSTRUCTION_TRIGGER>> EnumNames<e_INSTRUCTION_TRIGGER>();
template <>
std::span<const EnumEntry<e_POPUP_STATE>> EnumNames<e_POPUP_STATE>();
template <>
std::span<const EnumEntry<e_TRAINSELECTIONPAGE_sSTATE>> EnumNames<e_TRAINSELECTIONPAGE_sSTATE>();
template <>
std::span<const EnumEntry<eBUTTON_CALL_STATE>> EnumNames<eBUTTON_CALL_STATE>();
template <>
std::span<const EnumEntry<eADS_STATE>> EnumNames<eADS_STATE>();
template <>
std::span<const EnumEntry<eACHIEVEMENTS_STATE>> EnumNames<eACHIEVEMENTS_STATE>();
template <>
std::span<const EnumEntry<eACHIEVEMENTSTAG>> EnumNames<eACHIEVEMENTSTAG>();

// The name of `value`, or empty for a value outside the enumeration.
template <class E>
std::string_view EnumName(E value) {
  // A linear scan; if two rows held the same value, the first would win.
  for (const auto& entry : EnumNames<E>()) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

// The reverse of EnumName, matching the whole name with its case. E cannot be deduced from the
// argument, so callers spell it out: EnumFromName<eMENU_STATE>("updatepop") gives 13.
template <class E>
std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& entry : EnumNames<E>()) {
    if (entry.name == name) return entry.value;
  }
  // Not a default value, because 0 is a valid enumerator in every enumeration here.
  return std::nullopt;
}

}  // namespace game
