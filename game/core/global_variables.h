#pragma once
// The one record of state shared by every scene for the whole run of the process. Initialised
// before first use and never reset; whatever must survive a restart goes to the save store under
// the key names held here.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "game/core/enums.h"

namespace game {

struct GlobalVariables {
  static inline eGAME_STATE mGameState = eGAME_STATE::InitialDelay;
  static inline eCURRENT_SCENE mCurrentScene = eCURRENT_SCENE::GamePlay;
  static inline e_CAMERA_MODE mCameraMode = e_CAMERA_MODE::FreeHandView;
  static inline eMENU_STATE mMenuState = eMENU_STATE::Menu;
  static inline e_INSTRUCTION_STATE mInsState = e_INSTRUCTION_STATE::NoInstruction;
  static inline e_INSTRUCTION_STATE mInsSubState = e_INSTRUCTION_STATE::CameraFreeHandMode;
  static inline std::string sSceneToBeLoaded = "MenuScene";
  static inline std::string sSoundsString = "CheckForSounds";
  static inline int32_t iInvisibleLayer = 31;
  static inline std::string sTotalUnlockedLevels = "UnloackedLevelsCount";
  static inline int32_t iNextLevelToUnlock = 0;
  static inline int32_t iCurrentLevel = 1;
  static inline int32_t iTotalLevels = 50;
  static inline std::string sTotalTrainsUnlocked = "UnlockedTrainCount";
  static inline std::string sTrainsUnlockedString = "UnlockedTrainString";
  static inline int32_t iTotalTrainsAvalaiable = 10;
  static inline int32_t i_CurrentTrainSelected = 0;
  static inline int32_t iTrain1Cost = 0;
  static inline int32_t iTrain2Cost = 5000;
  static inline int32_t iTrain3Cost = 10000;
  static inline int32_t iTrain4Cost = 15000;
  static inline int32_t iTrain5Cost = 20000;
  static inline int32_t iTrain6Cost = 30000;
  static inline int32_t iTrain7Cost = 45000;
  static inline int32_t iTrain8Cost = 60000;
  static inline int32_t iTrain9Cost = 100000;
  static inline int32_t iTrain10Cost = 150000;
  static inline std::string sTotalCoinsAvaliable = "CoinsAvalaibleInGame";
  static inline std::string sTotalStarsGained = "TotalStarsGainedInAllLevels";
  static inline std::string sStarsGainedInEachLevel = "StarsGainedInEachLevel";
  static inline int32_t iRequiredStarsForLevel6 = 12;
  static inline int32_t iRequiredStarsForLevel11 = 23;
  static inline int32_t iRequiredStarsForLevel16 = 33;
  static inline int32_t iRequiredStarsForLevel21 = 42;
  static inline int32_t iRequiredStarsForLevel26 = 52;
  static inline int32_t iRequiredStarsForLevel31 = 65;
  static inline int32_t iRequiredStarsForLevel36 = 73;
  static inline int32_t iRequiredStarsForLevel41 = 82;
  static inline int32_t iRequiredStarsForLevel46 = 92;
  static inline int32_t iRequiredCoinsForLevel6 = 10000;
  static inline int32_t iRequiredCoinsForLevel11 = 25000;
  static inline int32_t iRequiredCoinsForLevel16 = 50000;
  static inline int32_t iRequiredCoinsForLevel21 = 100000;
  static inline int32_t iRequiredCoinsForLevel26 = 150000;
  static inline int32_t iRequiredCoinsForLevel31 = 200000;
  static inline int32_t iRequiredCoinsForLevel36 = 250000;
  static inline int32_t iRequiredCoinsForLevel41 = 300000;
  static inline int32_t iRequiredCoinsForLevel46 = 350000;
  static inline std::string popupRaised = "popupRaised";
  // Which tutorial volume raised the current card; the speed card picks its shorter text by it.
  static inline e_INSTRUCTION_TRIGGER mInsTrigger = e_INSTRUCTION_TRIGGER::NoTrigger;

  // Coin price of train id 1..10; 0 for any other id.
  static int32_t TrainCost(int32_t train_id);
  // Gate levels 6, 11, ..., 46: the stars that open one for free and its coin price; 0 for any
  // other level.
  static bool IsGateLevel(int32_t level);
  static int32_t RequiredStarsForLevel(int32_t level);
  static int32_t RequiredCoinsForLevel(int32_t level);
};

// A view of one field for reports and scenario files: its name and a reference to it.
using GlobalFieldRef =
    std::variant<int32_t*, std::string*, eGAME_STATE*, eCURRENT_SCENE*, e_CAMERA_MODE*,
                 eMENU_STATE*, e_INSTRUCTION_STATE*, e_INSTRUCTION_TRIGGER*>;
// Every field in declaration order.
void ForEachGlobalField(const std::function<void(std::string_view, GlobalFieldRef)>& visit);

}  // namespace game
