/*
 * Answers price and gate questions by number from the separately named fields of GlobalVariables,
 * and lists those fields by name. The lookups build a small array of field addresses, check the
 * number and read through the pointer, so a field changed at run time counts from the next call.
 */
#include "game/core/global_variables.h"

namespace game {
namespace {

// Gates run from 6 to 46 in steps of 5, which makes (46 - 6) / 5 + 1 = 9 of them. The star and
// coin arrays below must keep that length and order.
constexpr int32_t kFirstGate = 6;
constexpr int32_t kGateSpacing = 5;
constexpr int32_t kLastGate = 46;

// Position of a gate level in those arrays, or -1 for any other level: 21 gives (21 - 6) / 5 = 3,
// while 22 leaves a remainder and gives -1.
int32_t GateIndex(int32_t level) {
  if (level < kFirstGate || level > kLastGate || (level - kFirstGate) % kGateSpacing != 0) {
    return -1;
  }
  return (level - kFirstGate) / kGateSpacing;
}

}  // namespace

int32_t GlobalVariables::TrainCost(int32_t train_id) {
  const std::array<int32_t*, 10> costs{&iTrain1Cost, &iTrain2Cost, &iTrain3Cost, &iTrain4Cost,
                                       &iTrain5Cost, &iTrain6Cost, &iTrain7Cost, &iTrain8Cost,
                                       &iTrain9Cost, &iTrain10Cost};
  // Ids count from 1 and the array from 0; the range check must come before the subtraction and
  // the cast to an unsigned index.
  if (train_id < 1 || train_id > static_cast<int32_t>(costs.size())) return 0;
  return *costs[static_cast<size_t>(train_id - 1)];
}

bool GlobalVariables::IsGateLevel(int32_t level) {
  return GateIndex(level) >= 0;
}

int32_t GlobalVariables::RequiredStarsForLevel(int32_t level) {
  const std::array<int32_t*, 9> stars{
      &iRequiredStarsForLevel6,  &iRequiredStarsForLevel11, &iRequiredStarsForLevel16,
      &iRequiredStarsForLevel21, &iRequiredStarsForLevel26, &iRequiredStarsForLevel31,
      &iRequiredStarsForLevel36, &iRequiredStarsForLevel41, &iRequiredStarsForLevel46};
  const int32_t index = GateIndex(level);
  // With the initial values level 16 has index 2 and needs 33 stars. A result of 0 means no gate,
  // so the index is tested before use.
  return index < 0 ? 0 : *stars[static_cast<size_t>(index)];
}

int32_t GlobalVariables::RequiredCoinsForLevel(int32_t level) {
  const std::array<int32_t*, 9> coins{
      &iRequiredCoinsForLevel6,  &iRequiredCoinsForLevel11, &iRequiredCoinsForLevel16,
      &iRequiredCoinsForLevel21, &iRequiredCoinsForLevel26, &iRequiredCoinsForLevel31,
      &iRequiredCoinsForLevel36, &iRequiredCoinsForLevel41, &iRequiredCoinsForLevel46};
  const int32_t index = GateIndex(level);
  // Uses the same index as the stars, so level 16 reads 50000 coins initially.
  return index < 0 ? 0 : *coins[static_cast<size_t>(index)];
}

void ForEachGlobalField(const std::function<void(std::string_view, GlobalFieldRef)>& visit) {
  using G = GlobalVariables;
// Passes the field's own spelling as its name, so renaming a field also renames it for visitors.
// The fields are static, so the address is an ordinary pointer whose type selects the variant
// alternative.
#define STEELWAY_GLOBAL(field) visit(#field, &G::field)
  // The list is kept by hand: a field added to the struct is not visited until it gets a line
  // here, at its place in the declaration order.
  STEELWAY_GLOBAL(mGameState);
  STEELWAY_GLOBAL(mCurrentScene);
  STEELWAY_GLOBAL(mCameraMode);
  STEELWAY_GLOBAL(mMenuState);
  STEELWAY_GLOBAL(mInsState);
  STEELWAY_GLOBAL(mInsSubState);
  STEELWAY_GLOBAL(sSceneToBeLoaded);
  STEELWAY_GLOBAL(sSoundsString);
  STEELWAY_GLOBAL(iInvisibleLayer);
  STEELWAY_GLOBAL(sTotalUnlockedLevels);
  STEELWAY_GLOBAL(iNextLevelToUnlock);
  STEELWAY_GLOBAL(iCurrentLevel);
  STEELWAY_GLOBAL(iTotalLevels);
  STEELWAY_GLOBAL(sTotalTrainsUnlocked);
  STEELWAY_GLOBAL(sTrainsUnlockedString);
  STEELWAY_GLOBAL(iTotalTrainsAvalaiable);
  STEELWAY_GLOBAL(i_CurrentTrainSelected);
  STEELWAY_GLOBAL(iTrain1Cost);
  STEELWAY_GLOBAL(iTrain2Cost);
  STEELWAY_GLOBAL(iTrain3Cost);
  STEELWAY_GLOBAL(iTrain4Cost);
  STEELWAY_GLOBAL(iTrain5Cost);
  STEELWAY_GLOBAL(iTrain6Cost);
  STEELWAY_GLOBAL(iTrain7Cost);
  STEELWAY_GLOBAL(iTrain8Cost);
  STEELWAY_GLOBAL(iTrain9Cost);
  STEELWAY_GLOBAL(iTrain10Cost);
  STEELWAY_GLOBAL(sTotalCoinsAvaliable);
  STEELWAY_GLOBAL(sTotalStarsGained);
  STEELWAY_GLOBAL(sStarsGainedInEachLevel);
  STEELWAY_GLOBAL(iRequiredStarsForLevel6);
  STEELWAY_GLOBAL(iRequiredStarsForLevel11);
  STEELWAY_GLOBAL(iRequiredStarsForLevel16);
  STEELWAY_GLOBAL(iRequiredStarsForLevel21);
  STEELWAY_GLOBAL(iRequiredStarsForLevel26);
  STEELWAY_GLOBAL(iRequiredStarsForLevel31);
  STEELWAY_GLOBAL(iRequiredStarsForLevel36);
  STEELWAY_GLOBAL(iRequiredStarsForLevel41);
  STEELWAY_GLOBAL(iRequiredStarsForLevel46);
  STEELWAY_GLOBAL(iRequiredCoinsForLevel6);
  STEELWAY_GLOBAL(iRequiredCoinsForLevel11);
  STEELWAY_GLOBAL(iRequiredCoinsForLevel16);
  STEELWAY_GLOBAL(iRequiredCoinsForLevel21);
  STEELWAY_GLOBAL(iRequiredCoinsForLevel26);
  STEELWAY_GLOBAL(iRequiredCoinsForLevel31);
  STEELWAY_GLOBAL(iRequiredCoinsForLevel36);
  STEELWAY_GLOBAL(iRequiredCoinsForLevel41);
  STEELWAY_GLOBAL(iRequiredCoinsForLevel46);
  STEELWAY_GLOBAL(popupRaised);
  STEELWAY_GLOBAL(mInsTrigger);
#undef STEELWAY_GLOBAL
}

}  // namespace game
