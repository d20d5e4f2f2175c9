// What version 5 of the level format adds: the level's objective line, and the light it asks
// for (its world's own by default, or a morning or an evening).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/level/level_loader.h"
#include "tests/content/level/level_test_files.h"

namespace sw {
namespace {

using test::ExpectErrors;
using test::IssueCase;
using test::json;
using test::Listing;
using test::MinimalLevel;
using test::ParseJson;
using test::Set;

// The objective is part of the base, so lowering the version to 4 is enough to make it a fault.
// The light case that does the same leaves the objective in as well.
json V5Level() {
  json doc = MinimalLevel();
  doc["version"] = 5;
  doc["objective"] = "Serve both stations before the clock runs out.";
  return doc;
}

TEST(LevelFormatV5, TheObjectiveReadsAsWrittenAndDefaultsToEmpty) {
  const LevelLoadResult result = ParseJson(V5Level());
  ASSERT_TRUE(result.level) << Listing(result);
  EXPECT_EQ(result.level->objective, "Serve both stations before the clock runs out.");
  // The plain minimal level is parsed without V5Level's additions, which pins the empty string as
  // the value of an objective that was left out.
  const LevelLoadResult older = ParseJson(MinimalLevel());
  ASSERT_TRUE(older.level) << Listing(older);
  EXPECT_EQ(older.level->objective, "");
}

TEST(LevelFormatV5, BrokenObjectivesNameThePlaceAndTheFault) {
  // The limit is 200 characters, so 201 is the shortest text that must be refused.
  const std::vector<IssueCase> cases{
      {"not a string", [](json& doc) { doc["objective"] = 3; }, "/objective", "expected a string"},
      {"too long", [](json& doc) { doc["objective"] = std::string(201, 'x'); }, "/objective",
       "at most 200 characters long"},
      {"in a version 4 file", [](json& doc) { doc["version"] = 4; }, "/objective",
       "objective needs version 5 of the format; this file is version 4"},
  };
  ExpectErrors(V5Level(), cases);
}

TEST(LevelLight, ReadsTheTimeOfDayAndDefaultsToTheWorldsOwn) {
  // A null text stands for a file without the key. That row and "day" both expect kDay, so the
  // model does not tell a default from a written day.
  const struct {
    const char* written;
    TimeOfDay light;
  } cases[] = {{nullptr, TimeOfDay::kDay},
               {"day", TimeOfDay::kDay},
               {"morning", TimeOfDay::kMorning},
               {"evening", TimeOfDay::kEvening}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written ? c.written : "left out");
    json doc = V5Level();
    // The key is added only for rows with text, so the first row tests a missing key and not a
    // null value.
    if (c.written) doc["light"] = c.written;
    const LevelLoadResult result = ParseJson(doc);
    ASSERT_TRUE(result.level) << Listing(result);
    EXPECT_TRUE(result.warnings.empty()) << Listing(result);
    EXPECT_EQ(result.level->light, c.light);
  }
}

TEST(LevelLight, BrokenLightsNameThePlaceAndTheFault) {
  // A number gets the same message as an unknown word, where a number for the objective is told
  // that a string was expected.
  const std::vector<IssueCase> cases{
      {"unknown light", Set("/light", "night"), "/light", "expected one of \"day\""},
      {"not a string", Set("/light", 3), "/light", "expected one of \"day\""},
      {"in a version 4 file",
       [](json& doc) {
         doc["version"] = 4;
         doc["light"] = "evening";
       },
       "/light", "light needs version 5 of the format; this file is version 4"},
  };
  ExpectErrors(V5Level(), cases);
}

}  // namespace
}  // namespace sw
