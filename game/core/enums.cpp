/*
 * Supplies the name tables behind EnumName and EnumFromName, with one explicit specialization of
 * EnumNames for each enumeration. Each returns a span over a function-local static array, so the
 * view stays valid for the whole run and no call allocates. The lookups scan from the front and
 * compare, so row order does not matter to them, but an enumerator without a row has no printable
 * name and cannot be found by name. A new enumerator in the header therefore needs a row here and
 * a larger array size.
 */
#include "game/core/enums.h"

#include <array>

namespace game {

template <>
std::span<const EnumEntry<eGAME_STATE>> EnumNames<eGAME_STATE>() {
  using E = eGAME_STATE;
  // The size is written by hand. One row too many fails to compile, but a size above the row count
  // compiles and pads the table with entries of empty name and value 0.
  static constexpr std::array<EnumEntry<E>, 13> kNames{{
      {"InitialDelay", E::InitialDelay},
      {"GamePlay", E::GamePlay},
      {"LevelComplete", E::LevelComplete},
      {"LevelFailed", E::LevelFailed},
      {"Pause", E::Pause},
      {"Station", E::Station},
      {"Crash", E::Crash},
      {"Instruction", E::Instruction},
      {"ExitPopUp", E::ExitPopUp},
      {"Share", E::Share},
      {"ShareTrain", E::ShareTrain},
      {"Rate", E::Rate},
      {"None", E::None},
  }};
  // A span owns nothing, so the array has to be static; an ordinary local one would be gone once
  // the caller reads it.
  return kNames;
}

// Names are unique only within one enumeration: TrainSelection is 1 here but 4 in eMENU_STATE, so
// a lookup has to name the right type.
template <>
std::span<const EnumEntry<eCURRENT_SCENE>> EnumNames<eCURRENT_SCENE>() {
  using E = eCURRENT_SCENE;
  static constexpr std::array<EnumEntry<E>, 4> kNames{{
      {"Menu", E::Menu},
      {"TrainSelection", E::TrainSelection},
      {"LevelSelection", E::LevelSelection},
      {"GamePlay", E::GamePlay},
  }};
  return kNames;
}

// The strings repeat the enumerators letter for letter, InititalAniamtion included. Changing a
// string alone would stop text that carries the present name from resolving.
template <>
std::span<const EnumEntry<eMENU_STATE>> EnumNames<eMENU_STATE>() {
  using E = eMENU_STATE;
  // Rows cannot be indexed by value, because the numbering has gaps: the third row holds 4 and the
  // ninth, Sharepop, holds 12.
  static constexpr std::array<EnumEntry<E>, 10> kNames{{
      {"Menu", E::Menu},
      {"Settings", E::Settings},
      {"TrainSelection", E::TrainSelection},
      {"LevelSelection", E::LevelSelection},
      {"InititalAniamtion", E::InititalAniamtion},
      {"ExitPopUp", E::ExitPopUp},
      {"Share", E::Share},
      {"Rate", E::Rate},
      {"Sharepop", E::Sharepop},
      {"updatepop", E::updatepop},
  }};
  return kNames;
}

template <>
std::span<const EnumEntry<eTRIGGER_STATE>> EnumNames<eTRIGGER_STATE>() {
  using E = eTRIGGER_STATE;
  // Values run from 0 to 15 without a gap, so row index and value agree here, though the lookups
  // do not rely on it.
  static constexpr std::array<EnumEntry<E>, 16> kNames{{
      {"None", E::None},
      {"SpeedLimiter", E::SpeedLimiter},
      {"Horn", E::Horn},
      {"HornGateClose", E::HornGateClose},
      {"DirectionChangeEnable", E::DirectionChangeEnable},
      {"StationStop", E::StationStop},
      {"DirectionChangeDisable", E::DirectionChangeDisable},
      {"AITrainStart", E::AITrainStart},
      {"AICarStart", E::AICarStart},
      {"TrainSignalAlert", E::TrainSignalAlert},
      {"TrainSignalAlertExit", E::TrainSignalAlertExit},
      {"LeftTrainStationTrigger", E::LeftTrainStationTrigger},
      {"RightTrainStationTrigger", E::RightTrainStationTrigger},
      {"StaticCameraEntry", E::StaticCameraEntry},
      {"StaticCameraExit", E::StaticCameraExit},
      {"AICurveTrigger", E::AICurveTrigger},
  }};
  return kNames;
}

template <>
std::span<const EnumEntry<e_CAMERA_MODE>> EnumNames<e_CAMERA_MODE>() {
  using E = e_CAMERA_MODE;
  // Lookups are case-sensitive and the follow views differ in case: "SmoothFollow1" resolves to
  // 12, while "smoothfollow1" matches no row.
  static constexpr std::array<EnumEntry<E>, 18> kNames{{
      {"None", E::None},
      {"InitialView", E::InitialView},
      {"FreeHandView", E::FreeHandView},
      {"DriverView", E::DriverView},
      {"StationView", E::StationView},
      {"CrashView", E::CrashView},
      {"LevelCompleteView", E::LevelCompleteView},
      {"BridgeView_1", E::BridgeView_1},
      {"TrainFullView", E::TrainFullView},
      {"FrontView", E::FrontView},
      {"BridgeView_2", E::BridgeView_2},
      {"BridgeView_3", E::BridgeView_3},
      {"SmoothFollow1", E::SmoothFollow1},
      {"smoothfollow2", E::smoothfollow2},
      {"smoothfollow3", E::smoothfollow3},
      {"smoothfollow4", E::smoothfollow4},
      {"smoothfollow5", E::smoothfollow5},
      {"smoothfollow6", E::smoothfollow6},
  }};
  return kNames;
}

template <>
std::span<const EnumEntry<e_TRAIN_SIGNAL>> EnumNames<e_TRAIN_SIGNAL>() {
  using E = e_TRAIN_SIGNAL;
  // There is no neutral row: a zero-initialised signal is Red and prints as such.
  static constexpr std::array<EnumEntry<E>, 3> kNames{{
      {"Red", E::Red},
      {"Green", E::Green},
      {"Yellow", E::Yellow},
  }};
  return kNames;
}

template <>
std::span<const EnumEntry<eDIRECTION_TO_CHANGE>> EnumNames<eDIRECTION_TO_CHANGE>() {
  using E = eDIRECTION_TO_CHANGE;
  // None has a row of its own, so a missing direction prints as "None" and stays distinct from the
  // empty name EnumName gives for an unknown number.
  static constexpr std::array<EnumEntry<E>, 3> kNames{{
      {"None", E::None},
      {"Left", E::Left},
      {"Right", E::Right},
  }};
  return kNames;
}

template <>
std::span<const EnumEntry<e_INSTRUCTION_STATE>> EnumNames<e_INSTRUCTION_STATE>() {
  using E = e_INSTRUCTION_STATE;
  // Some names are prefixes of others, which is harmless because whole strings are compared: a
  // search for "ChangeDirection" passes the _Left and _Right rows and stops at the value 13.
  static constexpr std::array<EnumEntry<E>, 15> kNames{{
      {"NoInstruction", E::NoInstruction},
      {"Accelration", E::Accelration},
      {"Break", E::Break},
      {"CameraButton", E::CameraButton},
      {"CameraFreeHandMode", E::CameraFreeHandMode},
      {"CameraDriverMode", E::CameraDriverMode},
      {"Horn", E::Horn},
      {"ChangeDirection_Left", E::ChangeDirection_Left},
      {"ChangeDirection_Right", E::ChangeDirection_Right},
      {"Speed", E::Speed},
      {"XpPoints", E::XpPoints},
      {"TimeForLevels", E::TimeForLevels},
      {"SpeedLimit", E::SpeedLimit},
      {"ChangeDirection", E::ChangeDirection},
      {"Signals", E::Signals},
  }};
  return kNames;
}

template <>
std::span<const EnumEntry<e_INSTRUCTION_TRIGGER>> EnumNames<e_INSTRUCTION_TRIGGER>() {
  using E = e_INSTRUCTION_TRIGGER;
  // The neutral row is the last one, with value 6. Zero is SpeedTrigger, so a field of this type
  // has to be set to NoTrigger explicitly, as GlobalVariables does.
  static constexpr std::array<EnumEntry<E>, 7> kNames{{
      {"SpeedTrigger", E::SpeedTrigger},
      {"ChangeDirectionLeft_Trigger", E::ChangeDirectionLeft_Trigger},
      {"ChangeDirectionRight_Trigger", E::ChangeDirectionRight_Trigger},
      {"HornTrigger", E::HornTrigger},
      {"StationStopTrigger", E::StationStopTrigger},
      {"AITrainSignalTrigger", E::AITrainSignalTrigger},
      {"NoTrigger", E::NoTrigger},
  }};
  return kNames;
}

template <>
std::span<const EnumEntry<e_POPUP_STATE>> EnumNames<e_POPUP_STATE>() {
  using E = e_POPUP_STATE;
  // Values jump from 2 to 5: the fourth row, ratepop, is 5 and None is 6, so 3 and 4 have no name.
  static constexpr std::array<EnumEntry<E>, 5> kNames{{
      {"Levels", E::Levels},
      {"LevelDetails", E::LevelDetails},
      {"UnlockUsingStarsPopUp", E::UnlockUsingStarsPopUp},
      {"ratepop", E::ratepop},
      {"None", E::None},
  }};
  return kNames;
}

template <>
std::span<const EnumEntry<e_TRAINSELECTIONPAGE_sSTATE>> EnumNames<e_TRAINSELECTIONPAGE_sSTATE>() {
  using E = e_TRAINSELECTIONPAGE_sSTATE;
  // Each kNames is local to its function, so the tables can share one identifier although their
  // element types differ.
  static constexpr std::array<EnumEntry<E>, 2> kNames{{
      {"Animating", E::Animating},
      {"ButtonEnabled", E::ButtonEnabled},
  }};
  return kNames;
}

template <>
std::span<const EnumEntry<eBUTTON_CALL_STATE>> EnumNames<eBUTTON_CALL_STATE>() {
  using E = eBUTTON_CALL_STATE;
  // The numbering is sparse: SignIn is 2 and the fourth row, MoreGames, is 8. The numbers 1 and 4
  // to 7 have no row and yield an empty name.
  static constexpr std::array<EnumEntry<E>, 14> kNames{{
      {"None", E::None},
      {"SignIn", E::SignIn},
      {"SignOut", E::SignOut},
      {"MoreGames", E::MoreGames},
      {"ShareIt", E::ShareIt},
      {"shareunlocktrains", E::shareunlocktrains},
      {"ShowLeaderboard", E::ShowLeaderboard},
      {"ShowAchievement", E::ShowAchievement},
      {"SubmitScore", E::SubmitScore},
      {"SubmitAchievement", E::SubmitAchievement},
      {"Rateit", E::Rateit},
      {"ShowFullScreenAds", E::ShowFullScreenAds},
      {"ShowPopUpAds", E::ShowPopUpAds},
      {"Exit", E::Exit},
  }};
  return kNames;
}

template <>
std::span<const EnumEntry<eADS_STATE>> EnumNames<eADS_STATE>() {
  using E = eADS_STATE;
  // Shares names with eGAME_STATE and eCURRENT_SCENE but not their numbers. GamePlay is 2 here and
  // 3 as a scene, so casting a scene to this type would turn it into LevelComplete; convert by
  // name or by a switch instead.
  static constexpr std::array<EnumEntry<E>, 6> kNames{{
      {"None", E::None},
      {"Menu", E::Menu},
      {"GamePlay", E::GamePlay},
      {"LevelComplete", E::LevelComplete},
      {"LevelFailed", E::LevelFailed},
      {"Instruction", E::Instruction},
  }};
  return kNames;
}

template <>
std::span<const EnumEntry<eACHIEVEMENTS_STATE>> EnumNames<eACHIEVEMENTS_STATE>() {
  using E = eACHIEVEMENTS_STATE;
  // None plus thirty slots make 31 rows, and the number in a slot's name equals its value:
  // Achievement7 is 7.
  static constexpr std::array<EnumEntry<E>, 31> kNames{{
      {"None", E::None},
      {"Achievement1", E::Achievement1},
      {"Achievement2", E::Achievement2},
      {"Achievement3", E::Achievement3},
      {"Achievement4", E::Achievement4},
      {"Achievement5", E::Achievement5},
      {"Achievement6", E::Achievement6},
      {"Achievement7", E::Achievement7},
      {"Achievement8", E::Achievement8},
      {"Achievement9", E::Achievement9},
      {"Achievement10", E::Achievement10},
      {"Achievement11", E::Achievement11},
      {"Achievement12", E::Achievement12},
      {"Achievement13", E::Achievement13},
      {"Achievement14", E::Achievement14},
      {"Achievement15", E::Achievement15},
      {"Achievement16", E::Achievement16},
      {"Achievement17", E::Achievement17},
      {"Achievement18", E::Achievement18},
      {"Achievement19", E::Achievement19},
      {"Achievement20", E::Achievement20},
      {"Achievement21", E::Achievement21},
      {"Achievement22", E::Achievement22},
      {"Achievement23", E::Achievement23},
      {"Achievement24", E::Achievement24},
      {"Achievement25", E::Achievement25},
      {"Achievement26", E::Achievement26},
      {"Achievement27", E::Achievement27},
      {"Achievement28", E::Achievement28},
      {"Achievement29", E::Achievement29},
      {"Achievement30", E::Achievement30},
  }};
  return kNames;
}

template <>
std::span<const EnumEntry<eACHIEVEMENTSTAG>> EnumNames<eACHIEVEMENTSTAG>() {
  using E = eACHIEVEMENTSTAG;
  // Has no None row; 0 is already a real achievement. The first six rows name levels five apart,
  // so value 3 belongs to level 6 + 3 * 5 = 21.
  static constexpr std::array<EnumEntry<E>, 10> kNames{{
      {"Unlock_Level_6", E::Unlock_Level_6},
      {"Unlock_Level_11", E::Unlock_Level_11},
      {"Unlock_Level_16", E::Unlock_Level_16},
      {"Unlock_Level_21", E::Unlock_Level_21},
      {"Unlock_Level_26", E::Unlock_Level_26},
      {"Unlock_Level_31", E::Unlock_Level_31},
      {"Unlock_AllTrains", E::Unlock_AllTrains},
      {"Complete_All_Levels_With_3_Stars", E::Complete_All_Levels_With_3_Stars},
      {"Collect_50_Stars", E::Collect_50_Stars},
      {"Collect_100_Stars", E::Collect_100_Stars},
  }};
  return kNames;
}

}  // namespace game
