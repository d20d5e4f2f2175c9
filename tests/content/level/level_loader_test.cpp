/*
 * Checks that good level files become exact model values, with defaults filled in, and that bad
 * ones give issues with the right place and wording. Many tests take MinimalLevel, edit its JSON
 * and parse it again; tables of such edits go to ExpectErrors when the level must be refused, or
 * to ExpectOneWarning when it must still load. Faults that a json value cannot hold, such as
 * broken syntax or a doubled key, are written as raw text. Many expected messages carry positions
 * worked out from the minimal level, so changing that level means changing them too.
 */
#include "content/level/level_loader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "content/level/auto_viewpoints.h"
#include "content/level/route_geometry.h"
#include "platform/core/log.h"
#include "tests/content/level/level_test_files.h"

namespace sw {
namespace {

using game::e_CAMERA_MODE;
using test::Erase;
using test::ExpectErrors;
using test::ExpectOneWarning;
using test::InsertEvent;
using test::IssueCase;
using test::json;
using test::Listing;
using test::MinimalLevel;
using test::ParseJson;
using test::Rename;
using test::Set;

// The directory comes from a macro that must be defined when this is compiled. It is a different
// one from the test directory that the fuzz tests read.
const std::filesystem::path kExampleLevel =
    std::filesystem::path(STEELWAY_LEVELS_DIR) / "example_level.json";

// The expected values repeat what the example file says, so an edit to that file needs the same
// edit here.
TEST(LevelLoader, ExampleFileReadsIntoTheModel) {
  const LevelLoadResult result = LoadLevelFile(kExampleLevel);
  // Stops the test here on failure, since the next lines dereference the optional level.
  ASSERT_TRUE(result.level) << Listing(result);
  EXPECT_TRUE(result.warnings.empty()) << Listing(result);
  const LevelDefinition& level = *result.level;

  EXPECT_EQ(level.title, "Two stops through the dunes");
  EXPECT_EQ(level.theme, "DesertTheme2_New");
  EXPECT_EQ(level.level_data, (LevelDataFields{1, 2, {90, 120}, 100, 1000}));
  // The pieces come to about 1336 m: 400 + 300 * pi / 4 (about 236) + 200 + 500. This leaves room
  // for the last obstacle at 1100 m.
  const Route route{{{0.0f, 0.0f, 0.0f}, 0.0f},
                    {StraightPiece{400.0f}, ArcPiece{300.0f, 45.0f, Side::kRight},
                     SlopePiece{200.0f, 6.0f}, StraightPiece{500.0f}}};
  EXPECT_EQ(level.route, route);
  EXPECT_EQ(level.speed_limits,
            (std::vector<SpeedLimitEvent>{{40.0f, 50, Side::kLeft}, {600.0f, 80, Side::kRight}}));
  // The first station takes every default: platform as long as the zone, a blocker 30 m on,
  // its side announced 30 m before.
  EXPECT_EQ(level.stations,
            (std::vector<StationEvent>{{300.0f, 40.0f, Side::kLeft, 40.0f, true, 30.0f, 30.0f},
                                       {1000.0f, 50.0f, Side::kRight, 70.0f, true, 15.0f, 40.0f}}));
  // Neither obstacle may raise the warning about a blocked track, as the warnings were found empty
  // above. The rock at 800 m comes before the last station but stands 6 m to the side; the box is
  // on the track, but at 1100 m it lies beyond that station.
  EXPECT_EQ(level.obstacles,
            (std::vector<ObstacleEvent>{{800.0f, ObstacleKind::kRock, {3.0f, 2.0f, 3.0f}, 6.0f},
                                        {1100.0f, ObstacleKind::kBox, {3.0f, 2.0f, 2.0f}, 0.0f}}));

  // Built from the expected route, so the automatic viewpoints below do not depend on the route
  // the loader read.
  const RouteGeometry geometry(route);
  // The size is asserted because element 0 is used right after.
  ASSERT_EQ(level.camera_zones.size(), 1u);
  const CameraZoneEvent& zone = level.camera_zones[0];
  EXPECT_EQ(zone.at_m, 420.0f);
  EXPECT_EQ(zone.length_m, 120.0f);
  EXPECT_EQ(zone.mode, e_CAMERA_MODE::BridgeView_2);
  ASSERT_TRUE(zone.viewpoint);
  EXPECT_EQ(zone.viewpoint->position, Vec3(40.0f, 12.0f, 470.0f));
  // The target is compared with the one computed for this zone, not with fixed numbers, so it
  // follows any change in how automatic viewpoints are placed.
  EXPECT_EQ(zone.viewpoint->look_at, AutoZoneViewpoint(geometry, zone).look_at);

  // Pos1 as written; Pos2 and Pos3 placed from the route.
  const auto automatic = AutoTourViewpoints(geometry, level);
  EXPECT_EQ(level.tour[0], (CameraViewpoint{{10.0f, 30.0f, 90.0f}, {0.0f, 1.5f, 0.0f}}));
  EXPECT_EQ(level.tour[1], automatic[1]);
  EXPECT_EQ(level.tour[2], automatic[2]);
}

TEST(LevelLoader, DefaultsFillWhatTheFileLeavesOut) {
  json doc = MinimalLevel();
  // Both events go after the station at 700 m, which keeps route order and keeps the car, on the
  // track by default, out of the way of the last stop.
  doc["events"].push_back({{"at_m", 800}, {"obstacle", {{"kind", "car"}}}});
  doc["events"].push_back(
      {{"at_m", 850}, {"camera_zone", {{"length_m", 50}, {"mode", "BridgeView_1"}}}});
  // Only the third viewpoint is written, and without look_at, so one file covers both a missing
  // viewpoint and a half-written one.
  doc["tour"] = {{"Pos3", {{"position", {0, 8, -20}}}}};
  const LevelLoadResult result = ParseJson(doc);
  ASSERT_TRUE(result.level) << Listing(result);
  const LevelDefinition& level = *result.level;
  EXPECT_EQ(level.title, "");
  EXPECT_EQ(level.route.start, RouteStart{});
  EXPECT_EQ(level.level_data.mi_NoOfStops, 2) << "one stop per station";
  EXPECT_EQ(level.speed_limits[0].sign_side, Side::kRight);
  // This size belongs to the kind "car"; the event gives no size of its own.
  EXPECT_EQ(level.obstacles[0].size_m, Vec3(2.0f, 1.5f, 4.5f));
  EXPECT_EQ(level.obstacles[0].offset_m, 0.0f);
  const RouteGeometry geometry(level.route);
  // Without a written viewpoint the loader stores the automatic one in the zone, so the model
  // holds a viewpoint for this bridge view either way.
  EXPECT_EQ(level.camera_zones[0].viewpoint, AutoZoneViewpoint(geometry, level.camera_zones[0]));
  const auto automatic = AutoTourViewpoints(geometry, level);
  EXPECT_EQ(level.tour[0], automatic[0]);
  EXPECT_EQ(level.tour[1], automatic[1]);
  EXPECT_EQ(level.tour[2], (CameraViewpoint{{0.0f, 8.0f, -20.0f}, {0.0f, kTrainEyeHeight_m, 0.0f}}))
      << "a written viewpoint without look_at looks at the train";
}

TEST(LevelLoader, IssueTextNamesFileLinePlaceAndFault) {
  const std::string text = R"({
  "format": "steelway-level",
  "version": 1,
  "theme": "Daytheme",
  "level_data": { "mi_Level": 3, "mf_TimeInSec": [60],
                  "_iMaximumRewards": 10, "_iMaximumXPToGainForRewards": 10 },
  "route": { "pieces": [ { "straight": { "length_m": 500 } } ] },
  "events": [
    { "at_m": 20, "speed_limit": { "limit": 30 } },
    { "at_m": 300,
      "station": { "zone_length_m": 40,
                   "side": "up" } }
  ]
})";
  const LevelLoadResult result = ParseLevel(text, "level2.json");
  // The wrong side must be the only fault, so the rest of this small level has to stay valid: one
  // segment time for its one station, whose zone ends at 340 m on a 500 m route.
  ASSERT_EQ(result.errors.size(), 1u) << Listing(result);
  EXPECT_EQ(result.errors[0].Text(),
            R"(level2.json:12: /events/1/station/side: expected "left" or "right", got "up")");
  EXPECT_FALSE(result.level);

  // A missing key is reported at the line of the object that lacks it.
  const LevelLoadResult missing = ParseLevel(
      text.substr(0, text.find(",\n                   \"side\"")) + " } }\n  ]\n}", "level2.json");
  ASSERT_EQ(missing.errors.size(), 1u) << Listing(missing);
  EXPECT_EQ(missing.errors[0].Text(),
            "level2.json:11: /events/1/station/side: required key is missing");
}

// Gives a single slope piece, meant to be put in place of a piece already in the route. The
// steepest grade is 1.5 times the average: a rise of -70 m over 100 m is reported as 105%.
json SlopeThenStraight(double length_m, double rise_m) {
  return {{"slope", {{"length_m", length_m}, {"rise_m", rise_m}}}};
}

// Nearly full turns of a small radius: 360 points each (one a degree), in next to no length.
json TightLoopsThen(int loops, const json& last) {
  // One loop is only about 3.1 m long, so 600 of them add up to under 1900 m. The route therefore
  // stays far below the 100000 m limit, and the number of points is what fails.
  json pieces = json::array();
  // With 360 points a loop, 555 loops need 199800 points and still fit in 200000. The next one, at
  // index 555, brings the sum to 200160, which is the place and number the error must give.
  for (int i = 0; i < loops; ++i)
    pieces.push_back({{"arc", {{"radius_m", 0.5}, {"angle_deg", 359.5}, {"turn", "left"}}}});
  // The last piece comes after the limit is already passed when 600 loops are asked for, so the
  // error names a loop and not this piece.
  pieces.push_back(last);
  return pieces;
}

// Covers faults of structure, type, range and spelling, and those that show only when events are
// set against each other or against the route.
TEST(LevelLoader, MalformedFilesNameThePlaceAndTheFault) {
  // A row gives a name, an edit, the pointer of the expected error and a part of its message.
  // Positions follow from the minimal level. The first station's reach is 300 + 40 (zone) + 30
  // (blocker) = 370 m. Moving the second to 990 m puts its zone end at 1030 m, and a blocker
  // offset of 400 puts its blocker at 700 + 40 + 400 = 1140 m. A side trigger 400 m before 300 m
  // would lie at -100 m.
  const std::vector<IssueCase> cases{
      {"not an object", [](json& doc) { doc = json::array(); }, "", "expected an object"},
      {"wrong format", Set("/format", "steelway-levels"), "/format", "expected \"steelway-level\""},
      {"newer version", Set("/version", 6), "/version", "up to version 5; this one is version 6"},
      {"no version", Erase("", "version"), "/version", "required key is missing"},
      {"unknown top-level key", Set("/horn_zones", json::array()), "/horn_zones", "unknown key"},
      {"top-level typo", Rename("", "events", "evnts"), "/evnts", "did you mean \"events\"?"},
      {"unknown theme", Set("/theme", "Desert"), "/theme", "expected one of \"Daytheme\""},
      {"level 0", Set("/level_data/mi_Level", 0), "/level_data/mi_Level",
       "must be at least 1, got 0"},
      {"level 51", Set("/level_data/mi_Level", 51), "/level_data/mi_Level", "must be at most 50"},
      {"fractional level", Set("/level_data/mi_Level", 2.5), "/level_data/mi_Level",
       "expected a whole number, got 2.5"},
      {"level as text", Set("/level_data/mi_Level", "2"), "/level_data/mi_Level",
       "expected a whole number, got \"2\""},
      {"derived field given", Set("/level_data/mi_CoinReward1", 5), "/level_data/mi_CoinReward1",
       "unknown key"},
      {"more stops than stations", Set("/level_data/mi_NoOfStops", 3), "/level_data/mi_NoOfStops",
       "asks for 3 stops but the route has 2 stations"},
      {"fewer times than stops", Set("/level_data/mf_TimeInSec", {60}), "/level_data/mf_TimeInSec",
       "has 1 segment time for 2 stops"},
      {"fractional seconds", Set("/level_data/mf_TimeInSec/1", 80.5), "/level_data/mf_TimeInSec/1",
       "expected a whole number"},
      {"negative seconds", Set("/level_data/mf_TimeInSec/0", -5), "/level_data/mf_TimeInSec/0",
       "must be at least 1"},
      {"reward no balance could pay", Set("/level_data/_iMaximumRewards", 2147483647),
       "/level_data/_iMaximumRewards", "must be at most 42949672, got 2147483647"},
      {"negative reward", Set("/level_data/_iMaximumRewards", -1), "/level_data/_iMaximumRewards",
       "must be at least 0"},
      {"no XP", Set("/level_data/_iMaximumXPToGainForRewards", 0),
       "/level_data/_iMaximumXPToGainForRewards", "must be at least 1"},
      {"no pieces", Set("/route/pieces", json::array()), "/route/pieces", "at least one piece"},
      {"rise beyond the run", Set("/route/pieces/0", SlopeThenStraight(1, 100000)),
       "/route/pieces/0/slope/rise_m",
       "a slope rises at most its length: 100000 m over a run of 1 m"},
      {"grade no train climbs", Set("/route/pieces/0", SlopeThenStraight(100, -70)),
       "/route/pieces/0/slope",
       "the grade reaches 105% at the middle of the slope; no train climbs"},
      {"too many track points",
       Set("/route/pieces", TightLoopsThen(600, {{"straight", {{"length_m", 1000}}}})),
       "/route/pieces/555", "needs 200160 points to lay up to here; at most 200000"},
      {"negative length", Set("/route/pieces/0/straight/length_m", -5),
       "/route/pieces/0/straight/length_m", "must be greater than 0, got -5"},
      {"huge length", Set("/route/pieces/0/straight/length_m", 1e300),
       "/route/pieces/0/straight/length_m", "must be at most 100000, got 1e+300"},
      {"null length", Set("/route/pieces/0/straight/length_m", nullptr),
       "/route/pieces/0/straight/length_m", "expected a number, got null"},
      {"route too long",
       Set("/route/pieces", json::array({{{"straight", {{"length_m", 60000}}}},
                                         {{"straight", {{"length_m", 60000}}}}})),
       "/route/pieces", "the route is 120000 m long"},
      {"two kinds in a piece",
       Set("/route/pieces/0/arc", {{"radius_m", 50}, {"angle_deg", 90}, {"turn", "left"}}),
       "/route/pieces/0", "names two kinds, \"arc\" and \"straight\""},
      {"unknown piece kind", Rename("/route/pieces/0", "straight", "curve"),
       "/route/pieces/0/curve", "unknown route piece kind"},
      {"arc over a full turn",
       Set("/route/pieces/0", {{"arc", {{"radius_m", 50}, {"angle_deg", 400}, {"turn", "left"}}}}),
       "/route/pieces/0/arc/angle_deg", "must be at most 360"},
      {"start position of two numbers", Set("/route/start/position", {0, 0}),
       "/route/start/position", "expected [x, y, z], an array of 3 numbers, got an array of 2"},
      {"events not a list", Set("/events", json::object()), "/events",
       "expected an array of events"},
      {"event kind typo", Rename("/events/0", "speed_limit", "speed_limt"), "/events/0/speed_limt",
       "did you mean \"speed_limit\"?"},
      {"event without kind", Erase("/events/0", "speed_limit"), "/events/0", "names no event kind"},
      {"key typo in a station", Rename("/events/1/station", "side", "sdie"),
       "/events/1/station/sdie", "did you mean \"side\"?"},
      {"station side", Set("/events/1/station/side", "up"), "/events/1/station/side",
       "expected \"left\" or \"right\", got \"up\""},
      {"no at_m", Erase("/events/1", "at_m"), "/events/1/at_m", "required key is missing"},
      {"negative zone", Set("/events/1/station/zone_length_m", -40),
       "/events/1/station/zone_length_m", "must be greater than 0"},
      {"events out of order", Set("/events/2/at_m", 250), "/events/2/at_m",
       "events are listed in route order; 250 m comes after 300 m at /events/1"},
      {"no speed limit", [](json& doc) { doc["events"].erase(0); }, "/events", "no speed limit"},
      {"first speed limit too late",
       [](json& doc) {
         // At 150 m the limit comes too late for the train's start, yet it is still ahead of the
         // first station.
         doc["events"][0]["at_m"] = 150;
         // The station stays beyond the moved limit, so route order holds and the late limit is
         // the fault under test.
         doc["events"][1]["at_m"] = 300;
       },
       "/events/0/at_m",
       "the first speed limit is at 150 m; the train keeps its start limit of 10"},
      {"no station",
       [](json& doc) {
         // The higher index goes first; erasing event 1 first would move the second station down
         // to index 1 and leave nothing at index 2.
         doc["events"].erase(2);
         doc["events"].erase(1);
       },
       "/events", "at least one station"},
      {"station beyond the end", Set("/events/2/at_m", 990), "/events/2/at_m",
       "the stop zone's end at 1030 m lies beyond the route end at 1000 m"},
      {"blocker beyond the end", Set("/events/2/station/blocker_offset_m", 400), "/events/2/at_m",
       "the road blocker at 1140 m lies beyond the route end"},
      {"side trigger before the start", Set("/events/1/station/side_trigger_before_m", 400),
       "/events/1/at_m", "before the route start"},
      {"stations overlap", Set("/events/2/at_m", 320), "/events/2/at_m",
       "overlaps the station at /events/1: that one reaches to 370 m"},
      {"speed limit beyond the end",
       InsertEvent(3, {{"at_m", 1200}, {"speed_limit", {{"limit", 30}}}}), "/events/3/at_m",
       "lies beyond the route end"},
      {"obstacle kind", InsertEvent(3, {{"at_m", 900}, {"obstacle", {{"kind", "tree"}}}}),
       "/events/3/obstacle/kind", "expected one of \"box\", \"rock\", \"car\", got \"tree\""},
      {"zero obstacle size",
       InsertEvent(3, {{"at_m", 900}, {"obstacle", {{"kind", "box"}, {"size_m", {1, 0, 1}}}}}),
       "/events/3/obstacle/size_m/1", "must be greater than 0"},
      {"unknown camera mode",
       InsertEvent(3,
                   {{"at_m", 800}, {"camera_zone", {{"length_m", 50}, {"mode", "BridgeView_9"}}}}),
       "/events/3/camera_zone/mode", "unknown camera mode \"BridgeView_9\"; did you mean"},
      {"camera mode without a zone behaviour",
       InsertEvent(3, {{"at_m", 800}, {"camera_zone", {{"length_m", 50}, {"mode", "CrashView"}}}}),
       "/events/3/camera_zone/mode", "\"CrashView\" is not a camera-zone mode"},
      {"camera zones overlap",
       [](json& doc) {
         // This zone covers 800 to 850 m, so the next one, starting at 820 m, begins inside it.
         // The modes differ, which keeps the rule of one zone per bridge view out of this case.
         doc["events"].push_back(
             {{"at_m", 800}, {"camera_zone", {{"length_m", 50}, {"mode", "DriverView"}}}});
         doc["events"].push_back(
             {{"at_m", 820}, {"camera_zone", {{"length_m", 50}, {"mode", "BridgeView_1"}}}});
       },
       "/events/4/at_m", "overlaps the camera zone at /events/3, which ends at 850 m"},
      {"one anchor per bridge view",
       [](json& doc) {
         // The zones cover 800 to 850 m and 900 to 950 m and do not overlap, so the repeated mode
         // is what the error has to be about.
         doc["events"].push_back(
             {{"at_m", 800}, {"camera_zone", {{"length_m", 50}, {"mode", "BridgeView_3"}}}});
         doc["events"].push_back(
             {{"at_m", 900}, {"camera_zone", {{"length_m", 50}, {"mode", "BridgeView_3"}}}});
       },
       "/events/4/camera_zone/mode", "already used by the zone at /events/3"},
      {"viewpoint looking at itself",
       Set("/tour", {{"Pos1", {{"position", {1, 2, 3}}, {"look_at", {1, 2, 3}}}}}),
       "/tour/Pos1/look_at", "must differ from the position"},
      {"fourth tour viewpoint", Set("/tour", {{"Pos4", {{"position", {1, 2, 3}}}}}), "/tour/Pos4",
       "did you mean \"Pos1\"?"},
      {"viewpoint without position", Set("/tour", {{"Pos2", {{"look_at", {1, 2, 3}}}}}),
       "/tour/Pos2/position", "required key is missing"},
  };
  ExpectErrors(MinimalLevel(), cases);
}

TEST(LevelLoader, DoubtfulValuesLoadWithAWarning) {
  // These rows have the same shape as the error rows, but the level must still load. In the slope
  // row, 8 m over 100 m averages 8% and peaks at 12%, which is steep but allowed; its pieces still
  // add up to 1000 m, so the stations stay on the route. The box at 500 m stands between the two
  // stations with no offset, and so blocks the way to the second.
  const std::vector<IssueCase> cases{
      {"limit without a sign face", Set("/events/0/speed_limit/limit", 40),
       "/events/0/speed_limit/limit", "the sign has no face for 40"},
      {"stations never served",
       [](json& doc) {
         // The stop count and the list of times shrink together. With one stop and two times left,
         // the warning about unused segment times would apply as well.
         doc["level_data"]["mi_NoOfStops"] = 1;
         doc["level_data"]["mf_TimeInSec"] = {60};
       },
       "/level_data/mi_NoOfStops", "completes after 1 of its 2 stations"},
      {"unused segment times", Set("/level_data/mf_TimeInSec", {60, 80, 90}),
       "/level_data/mf_TimeInSec", "the extra ones are unused"},
      {"steep slope",
       Set("/route/pieces", json::array({{{"slope", {{"length_m", 100}, {"rise_m", 8}}}},
                                         {{"straight", {{"length_m", 900}}}}})),
       "/route/pieces/0/slope", "the grade reaches 12%"},
      {"viewpoint a mode does not use",
       InsertEvent(3, {{"at_m", 800},
                       {"camera_zone",
                        {{"length_m", 50},
                         {"mode", "smoothfollow3"},
                         {"viewpoint", {{"position", {5, 5, 5}}}}}}}),
       "/events/3/camera_zone/viewpoint", "do not use a viewpoint; it is ignored"},
      {"obstacle blocks the way", InsertEvent(2, {{"at_m", 500}, {"obstacle", {{"kind", "box"}}}}),
       "/events/2/obstacle", "stands on the track at 500 m, before the last station"},
  };
  ExpectOneWarning(MinimalLevel(), cases);
  // The table looks at the warning; this part looks at the model. A written viewpoint on a mode
  // that does not use one must be gone after loading, so later code cannot pick it up by mistake.
  json doc = MinimalLevel();
  doc["events"].push_back(
      {{"at_m", 800},
       {"camera_zone",
        {{"length_m", 50}, {"mode", "DriverView"}, {"viewpoint", {{"position", {5, 5, 5}}}}}}});
  const LevelLoadResult result = ParseJson(doc);
  ASSERT_TRUE(result.level) << Listing(result);
  EXPECT_FALSE(result.level->camera_zones[0].viewpoint) << "the ignored viewpoint is dropped";
}

// One broken text with the place and wording expected for it. The texts are raw because a json
// value cannot hold a syntax error.
struct SyntaxCase {
  const char* name;
  std::string text;
  // Lines count from 1. An empty file has no place to point at, so it expects 0 for both line and
  // column.
  int line;
  // Columns count from 1 too. For the missing comma it is the last character of the unexpected
  // token: two spaces and the nine characters of "version" with its quotes give 11. For the number
  // that overflows it is the first digit, 14.
  int column;
  // Only a part of the message is compared, so the wording around it may change without breaking
  // the test.
  const char* fragment;
};

TEST(LevelLoader, SyntaxErrorsGiveLineAndColumn) {
  const std::vector<SyntaxCase> cases{
      {"missing comma", "{\n  \"format\": \"steelway-level\"\n  \"version\": 1\n}", 3, 11,
       "syntax error while parsing object"},
      {"truncated", "{\n  \"format\": \"steelway-level\",\n  \"version\": ", 3, 13,
       "unexpected end of input"},
      {"NaN literal", "{\n  \"version\": NaN\n}", 2, 14, "invalid literal"},
      {"number beyond double", "{\n  \"format\": \"steelway-level\",\n  \"version\": 1e999\n}", 3,
       14, "number overflow parsing '1e999'"},
      {"deep nesting", "{\"a\":\n" + std::string(40, '['), 2, 32, "nested deeper than 32 levels"},
      {"bad UTF-8", "{\"title\": \"\xff\"}", 1, 12, "ill-formed UTF-8"},
      {"empty", " \n ", 0, 0, "the file is empty"},
      {"string cut by a line break", "{\n  \"title\": \"Snow\n\"}", 2, 17,
       "control character U+000A (LF) must be escaped"},
  };
  for (const SyntaxCase& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelLoadResult result = ParseLevel(c.text, "broken.json");
    // A syntax error ends the reading, so one error is expected with no follow-up complaints about
    // missing keys.
    ASSERT_EQ(result.errors.size(), 1u) << Listing(result);
    const LevelIssue& e = result.errors[0];
    EXPECT_EQ(e.line, c.line) << e.Text();
    EXPECT_EQ(e.column, c.column) << e.Text();
    EXPECT_NE(e.message.find(c.fragment), std::string::npos) << e.Text();
    // A match at position 0 means that the text starts with the file name.
    EXPECT_EQ(e.Text().rfind("broken.json:", 0), 0u) << e.Text();
  }
}

TEST(LevelLoader, DuplicateKeysAreCaught) {
  const std::string text = MinimalLevel().dump(2);
  // A json object keeps one value per key, so the second theme has to be added to the text: the
  // final brace is cut off, and the extra key and a new brace are put in its place.
  const std::string doubled = text.substr(0, text.rfind('}')) + ",\n  \"theme\": \"Daytheme\"\n}";
  const LevelLoadResult result = ParseLevel(doubled, "level2.json");
  // The number of errors is left open; only the first one has to be about the doubled key.
  ASSERT_FALSE(result.errors.empty());
  EXPECT_EQ(result.errors[0].pointer, "/theme");
  EXPECT_NE(result.errors[0].message.find("appears twice"), std::string::npos);
  EXPECT_GT(result.errors[0].line, 1);
}

TEST(LevelLoader, ErrorsStopAtAHundred) {
  json doc = MinimalLevel();
  // Each of these events has text where the limit needs a number, so 300 of them give far more
  // faults than the cap allows.
  for (int i = 0; i < 300; ++i)
    doc["events"].push_back({{"at_m", 900}, {"speed_limit", {{"limit", "fast"}}}});
  const LevelLoadResult result = ParseJson(doc);
  // The closing notice counts towards the hundred, so 99 faults are listed before it.
  ASSERT_EQ(result.errors.size(), 100u);
  EXPECT_NE(result.errors.back().message.find("too many errors"), std::string::npos);
}

TEST(LevelLoader, LoadingAFileLogsItsIssues) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  // The process id in the name keeps test processes that run at the same time from using the same
  // file.
  const std::filesystem::path path =
      dir / ("sw_level_test_" + std::to_string(::getpid()) + ".json");
  json doc = MinimalLevel();
  // A limit of 40 has no sign face and gives a warning, while the unknown theme gives an error.
  // One load thus shows that both kinds are logged, and that warnings are still reported when the
  // level is refused.
  doc["events"][0]["speed_limit"]["limit"] = 40;
  doc["theme"] = "Moon";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded.
  std::ofstream(path) << doc.dump(2);

  // The sink has to exist before the load, or the lines logged during it would be missed.
  LogSink sink;
  const LevelLoadResult result = LoadLevelFile(path);
  // Removed before the first ASSERT, so a failing check does not leave the file behind.
  std::filesystem::remove(path);
  ASSERT_EQ(result.errors.size(), 1u) << Listing(result);
  // A level read from disk names its issues by the full path, where ParseLevel uses the name it is
  // given.
  EXPECT_EQ(result.errors[0].source, path.string());
  EXPECT_TRUE(sink.Contains(result.errors[0].Text()));
  ASSERT_EQ(result.warnings.size(), 1u) << Listing(result);
  EXPECT_TRUE(sink.Contains(result.warnings[0].Text()));

  // A file that cannot be opened comes back as an ordinary error in the result, so callers handle
  // it like a bad level.
  const LevelLoadResult missing = LoadLevelFile(dir / "sw_no_such_level.json");
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_NE(missing.errors[0].Text().find("sw_no_such_level.json: cannot open the file"),
            std::string::npos);
  EXPECT_EQ(LoadLevelFile(dir).errors.size(), 1u) << "a directory is not a level";
}

}  // namespace
}  // namespace sw
