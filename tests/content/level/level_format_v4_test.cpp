// What version 4 of the level format adds: tutorial volumes.

#include <gtest/gtest.h>

#include <vector>

#include "content/level/level_loader.h"
#include "tests/content/level/level_test_files.h"

namespace sw {
namespace {

using game::e_INSTRUCTION_TRIGGER;
using test::ExpectErrors;
using test::InsertEvent;
using test::IssueCase;
using test::json;
using test::Listing;
using test::MinimalLevel;
using test::ParseJson;
using test::Set;

// Only the version differs from the minimal level, which has a speed limit first, then stations at
// 300 m and 700 m on a 1000 m route.
json V4Level() {
  json doc = MinimalLevel();
  doc["version"] = 4;
  return doc;
}

// The inner double braces matter: a list holding one key-value pair becomes a JSON object, while
// {"hint", hint} alone would become an array of two strings.
json Tutorial(float at_m, const char* hint) {
  return {{"at_m", at_m}, {"tutorial", {{"hint", hint}}}};
}

TEST(LevelFormatV4, TutorialVolumesReadInRouteOrderWithTheirHints) {
  json doc = V4Level();
  auto& events = doc["events"];
  // Events must stand in route order, so the first five go between the speed limit and the station
  // at 300 m. Each insert goes one place after the last, which keeps 100, 200, 210, 250 and 260 m
  // ascending; 900 m goes at the end, past both stations.
  events.insert(events.begin() + 1, Tutorial(100, "speed_limit"));
  events.insert(events.begin() + 2, Tutorial(200, "junction_left"));
  events.insert(events.begin() + 3, Tutorial(210, "junction_right"));
  events.insert(events.begin() + 4, Tutorial(250, "horn"));
  events.insert(events.begin() + 5, Tutorial(260, "station_brake"));
  events.push_back(Tutorial(900, "signal"));
  const LevelLoadResult result = ParseJson(doc);
  ASSERT_TRUE(result.level) << Listing(result);
  EXPECT_TRUE(result.warnings.empty()) << Listing(result);
  const std::vector<TutorialEvent> expected{
      {100.0f, e_INSTRUCTION_TRIGGER::SpeedTrigger},
      {200.0f, e_INSTRUCTION_TRIGGER::ChangeDirectionLeft_Trigger},
      {210.0f, e_INSTRUCTION_TRIGGER::ChangeDirectionRight_Trigger},
      {250.0f, e_INSTRUCTION_TRIGGER::HornTrigger},
      {260.0f, e_INSTRUCTION_TRIGGER::StationStopTrigger},
      {900.0f, e_INSTRUCTION_TRIGGER::AITrainSignalTrigger}};
  // Comparing whole vectors checks the count and the order as well as the positions and triggers.
  EXPECT_EQ(result.level->tutorials, expected);
}

TEST(LevelFormatV4, BrokenTutorialVolumesNameThePlaceAndTheFault) {
  const std::vector<IssueCase> cases{
      {"unknown hint", InsertEvent(1, Tutorial(100, "brake")), "/events/1/tutorial/hint",
       "expected one of \"speed_limit\""},
      {"no hint", InsertEvent(1, {{"at_m", 100}, {"tutorial", json::object()}}),
       "/events/1/tutorial/hint", "required key is missing"},
      {"hint typo", InsertEvent(1, {{"at_m", 100}, {"tutorial", {{"hnit", "horn"}}}}),
       "/events/1/tutorial/hnit", "did you mean \"hint\"?"},
      {"beyond the route end", InsertEvent(3, Tutorial(1200, "signal")), "/events/3/at_m",
       "the tutorial volume at 1200 m lies beyond the route end at 1000 m"},
      {"in a version 3 file",
       [](json& doc) {
         // The version drops below the 4 that V4Level set, so a hint that loads in the test above
         // is refused here. The error points at the tutorial key, not at the hint inside it.
         doc["version"] = 3;
         doc["events"].insert(doc["events"].begin() + 1, Tutorial(100, "horn"));
       },
       "/events/1/tutorial", "tutorial needs version 4 of the format; this file is version 3"},
  };
  ExpectErrors(V4Level(), cases);
}

}  // namespace
}  // namespace sw
