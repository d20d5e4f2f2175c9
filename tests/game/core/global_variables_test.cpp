/*
 * Pins the game's fixed tables, global field list and enum numbering to literal values, so a
 * change to any value listed here has to be made in the test as well. The price and gate lookups
 * are checked inside and outside their ranges, and the enum helpers in both directions between
 * name and value.
 */
#include "game/core/global_variables.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Train 1 also costs 0, so a price of 0 does not by itself mean that the id is out of range.
TEST(GlobalVariables, TrainPricesWithZeroOutsideTheRange) {
  const std::vector<std::pair<int, int>> cases{
      {0, 0},     {1, 0},     {2, 5000},   {3, 10000},   {4, 15000}, {5, 20000}, {6, 30000},
      {7, 45000}, {8, 60000}, {9, 100000}, {10, 150000}, {11, 0},    {-1, 0}};
  for (auto [id, price] : cases)
    EXPECT_EQ(GlobalVariables::TrainCost(id), price) << "train " << id;
}

TEST(GlobalVariables, GateTables) {
  const std::vector<std::tuple<int, int, int>> gates{
      {6, 12, 10000},   {11, 23, 25000},  {16, 33, 50000},  {21, 42, 100000}, {26, 52, 150000},
      {31, 65, 200000}, {36, 73, 250000}, {41, 82, 300000}, {46, 92, 350000}};
  for (auto [level, stars, coins] : gates) {
    EXPECT_TRUE(GlobalVariables::IsGateLevel(level));
    EXPECT_EQ(GlobalVariables::RequiredStarsForLevel(level), stars);
    EXPECT_EQ(GlobalVariables::RequiredCoinsForLevel(level), coins);
  }
  // Gates come every fifth level from 6 to 46. Levels 1 and 51 fit the same step but lie outside
  // that range, so a bare "level % 5 == 1" would fail here.
  for (int level : {1, 5, 7, 10, 12, 45, 47, 50, 51}) {
    EXPECT_FALSE(GlobalVariables::IsGateLevel(level)) << level;
    EXPECT_EQ(GlobalVariables::RequiredStarsForLevel(level), 0);
  }
}

TEST(GlobalVariables, FieldsAreListedInOrderWithTheirInitialValues) {
  std::vector<std::string> names;
  // The visitor is called once per field in list order; the positions checked below depend on that
  // order, and the count changes with each field added or removed.
  ForEachGlobalField([&](std::string_view name, GlobalFieldRef) { names.emplace_back(name); });
  ASSERT_EQ(names.size(), 50u);
  EXPECT_EQ(names.front(), "mGameState");
  EXPECT_EQ(names[6], "sSceneToBeLoaded");
  EXPECT_EQ(names[48], "popupRaised");
  EXPECT_EQ(names.back(), "mInsTrigger");
  EXPECT_EQ(GlobalVariables::sTotalUnlockedLevels, "UnloackedLevelsCount");
  EXPECT_EQ(GlobalVariables::sTotalCoinsAvaliable, "CoinsAvalaibleInGame");
  EXPECT_EQ(GlobalVariables::mInsSubState, e_INSTRUCTION_STATE::CameraFreeHandMode);
}

TEST(Enums, ValuesAreFixedAndNamesRoundTrip) {
  // A member inserted ahead of one of these would shift its number and fail here.
  EXPECT_EQ(static_cast<int>(eGAME_STATE::None), 12);
  EXPECT_EQ(static_cast<int>(eMENU_STATE::updatepop), 13);
  EXPECT_EQ(static_cast<int>(eTRIGGER_STATE::AICurveTrigger), 15);
  EXPECT_EQ(static_cast<int>(e_CAMERA_MODE::smoothfollow6), 17);
  EXPECT_EQ(static_cast<int>(eBUTTON_CALL_STATE::Exit), 18);
  EXPECT_EQ(static_cast<int>(eACHIEVEMENTS_STATE::Achievement30), 30);
  EXPECT_EQ(EnumName(e_CAMERA_MODE::BridgeView_1), "BridgeView_1");
  EXPECT_EQ(EnumFromName<eGAME_STATE>("Station"), eGAME_STATE::Station);
  // Lookup by name is case-sensitive and gives an empty optional on a miss, while a value without
  // a name gives an empty string.
  EXPECT_EQ(EnumFromName<eGAME_STATE>("station"), std::nullopt);
  EXPECT_EQ(EnumName(static_cast<eGAME_STATE>(99)), "");
  // Also fails if two entries share a name, because the lookup can return just one of their
  // values.
  for (const auto& entry : EnumNames<eTRIGGER_STATE>()) {
    EXPECT_EQ(EnumFromName<eTRIGGER_STATE>(entry.name), entry.value);
  }
}

}  // namespace
}  // namespace game
