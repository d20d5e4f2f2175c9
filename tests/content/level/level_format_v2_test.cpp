// What version 2 of the level format adds: horn zones, level crossings and the passengers of a
// station; and that a version 1 file still reads as it always did.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/level/level_loader.h"
#include "tests/content/level/level_test_files.h"

namespace sw {
namespace {

using test::CrossingLevel;
using test::Erase;
using test::ExpectErrors;
using test::ExpectOneWarning;
using test::InsertEvent;
using test::IssueCase;
using test::json;
using test::Listing;
using test::MinimalLevel;
using test::ParseJson;
using test::Set;
using test::Then;

const std::string kExampleV2 = std::string(STEELWAY_LEVEL_TESTS_DIR) + "/example_level_v2.json";

// The minimal level in version 2 with `events` added in route order.
json LevelWith(const std::vector<json>& events) {
  json doc = MinimalLevel();
  doc["version"] = 2;
  for (const json& event : events)
    doc["events"].push_back(event);
  // The added events were appended after the last station, so they still have to move to their
  // places along the route. Being stable, the sort keeps events with the same at_m in the order
  // they were given, the level's own first.
  std::stable_sort(doc["events"].begin(), doc["events"].end(),
                   [](const json& a, const json& b) { return a["at_m"] < b["at_m"]; });
  return doc;
}

TEST(LevelFormatV2, ExampleReadsIntoTheModel) {
  const LevelLoadResult result = LoadLevelFile(kExampleV2);
  ASSERT_TRUE(result.level) << Listing(result);
  EXPECT_TRUE(result.warnings.empty()) << Listing(result);
  const LevelDefinition& level = *result.level;

  // Beside its additions, the example is the version 1 example.
  const LevelLoadResult v1 = ParseLevel(test::ExampleV1Text(), "example_level.json");
  ASSERT_TRUE(v1.level) << Listing(v1);
  // A copy, so the full level stays intact for the checks that follow. With the two lists cleared
  // and the passengers set to zero, the rest must equal the version 1 level, so a change to any
  // other value in just one of the examples fails here.
  LevelDefinition without_additions = level;
  without_additions.horn_zones.clear();
  without_additions.crossings.clear();
  for (StationEvent& station : without_additions.stations)
    station.passengers_left = station.passengers_right = 0;
  EXPECT_EQ(without_additions, *v1.level);

  // The passengers are read both through PassengersOn and straight from the fields, with a
  // different side filled at each station, so that mixed-up sides would show.
  EXPECT_EQ(level.stations[0].PassengersOn(Side::kLeft), 12);
  EXPECT_EQ(level.stations[0].PassengersOn(Side::kRight), 0);
  EXPECT_EQ(level.stations[1].passengers_left, 0);
  EXPECT_EQ(level.stations[1].passengers_right, 25);

  // The horn_zone event, then the second crossing's own zone: 160 m before it, 120 m long.
  EXPECT_EQ(level.horn_zones, (std::vector<HornZoneEvent>{{440.0f, 90.0f, std::nullopt},
                                                          {720.0f, 120.0f, size_t{1}}}));
  // Guards the fixed indexes below, and agrees with the index 1 by which the second horn zone
  // above names its crossing.
  ASSERT_EQ(level.crossings.size(), 2u);
  const LevelCrossingEvent& oblique = level.crossings[0];
  EXPECT_EQ(oblique.at_m, 560.0f);
  EXPECT_EQ(oblique.road_width_m, 6.0f);
  EXPECT_EQ(oblique.angle_deg, 60.0f);
  EXPECT_EQ(oblique.barrier_arm_m, 3.0f);
  EXPECT_EQ(oblique.barrier_clearance_m, 4.0f);
  EXPECT_EQ(oblique.gate_close_before_m, 80.0f);
  // At 60 degrees the arm's near end leans towards the track: (4 + 3 cos 60) / sin 60.
  EXPECT_NEAR(oblique.BarrierDistance_m(), 6.3509f, 1e-3f);
  // The road reaches 25 m past the barriers at both ends, which comes to about 62.7 m here.
  EXPECT_NEAR(oblique.road_length_m, 2.0f * (6.3509f + 25.0f), 1e-3f);
  // Half the 6 m width, measured along the track that cuts the road at a slant: 3 / sin 60 =
  // 3.4641 m before the centre.
  EXPECT_NEAR(oblique.RoadStart_m(), 560.0f - 3.4641f, 1e-3f);
  // The horn zone from 440 to 530 m lies in front of this crossing at 560 m but does not belong to
  // it, so neither lookup links the two.
  EXPECT_EQ(level.HornZoneOf(oblique), nullptr);
  EXPECT_EQ(level.CrossingOf(level.horn_zones[0]), nullptr);

  const LevelCrossingEvent& square = level.crossings[1];
  EXPECT_EQ(square.road_width_m, 7.0f);
  EXPECT_EQ(square.angle_deg, 90.0f);
  EXPECT_EQ(square.barrier_arm_m, 7.0f) << "an arm as long as the road is wide";
  // At 90 degrees nothing leans, so the barriers stand just their clearance of 4 m away: 2 * (4 +
  // 25) = 58 m.
  EXPECT_EQ(square.road_length_m, 58.0f);
  // 5 s at the limit of 80, which the speed read-out shows at 20 m/s.
  EXPECT_NEAR(square.gate_close_before_m, 100.0f, 1e-3f);
  // Comparing addresses shows that the lookups return the level's own elements and not equal
  // copies. Such pointers last only until the vectors are resized.
  EXPECT_EQ(level.HornZoneOf(square), &level.horn_zones[1]);
  EXPECT_EQ(level.CrossingOf(level.horn_zones[1]), &square);
}

TEST(LevelFormatV2, DocumentationShowsTheExample) {
  const std::string page = test::ReadText(std::string(STEELWAY_DOCS_DIR) + "/level-format.md");
  ASSERT_FALSE(page.empty());
  // The example is searched for as one unbroken text with the closing fence straight after it, so
  // an edit to the file, even of its spacing, has to be repeated on the page.
  EXPECT_NE(page.find("```json\n" + test::ExampleV2Text() + "```"), std::string::npos)
      << "docs/level-format.md shows " << kExampleV2 << " as its complete example";
}

// A round trip: load the example, write the values of version 2 out of the model, load them again
// and compare. A key read into the wrong field would bring back a different level; the first
// crossing's 6 m road and 3 m arm, for instance, could not be swapped unseen.
TEST(LevelFormatV2, EveryValueReadsFromItsOwnKey) {
  json doc = json::parse(test::ExampleV2Text());
  const LevelLoadResult first = ParseJson(doc);
  ASSERT_TRUE(first.level) << Listing(first);
  const LevelDefinition& level = *first.level;
  // Write every value out, defaults included, and read it back.
  size_t station = 0, crossing = 0;
  // The two counters advance with the events, which relies on the model keeping its stations and
  // crossings in the order of the file.
  for (json& event : doc["events"]) {
    if (event.contains("station")) {
      const StationEvent& s = level.stations[station++];
      event["station"]["passengers"] = {{"left", s.passengers_left}, {"right", s.passengers_right}};
    } else if (event.contains("level_crossing")) {
      const LevelCrossingEvent& c = level.crossings[crossing++];
      json body = {{"road_width_m", c.road_width_m},
                   {"angle_deg", c.angle_deg},
                   {"road_length_m", c.road_length_m},
                   {"barrier_arm_m", c.barrier_arm_m},
                   {"barrier_clearance_m", c.barrier_clearance_m},
                   {"gate_close_before_m", c.gate_close_before_m},
                   {"horn_zone", c.horn_zone.has_value()}};
      // Distances for a zone that does not exist would draw a warning that they are ignored, so
      // they are written only for a crossing with a zone of its own.
      if (const HornZoneEvent* zone = level.HornZoneOf(c)) {
        // The model holds the zone's place along the route, while the file wants its distance
        // before the crossing: for the zone at 720 m and the crossing at 880 m that is 160 m.
        body["horn_zone_before_m"] = c.at_m - zone->at_m;
        body["horn_zone_length_m"] = zone->length_m;
      }
      // Replaces the whole body instead of adding to it, so the second load sees no crossing
      // values but these.
      event["level_crossing"] = body;
    }
  }
  const LevelLoadResult second = ParseJson(doc);
  ASSERT_TRUE(second.level) << Listing(second);
  EXPECT_EQ(*second.level, level);
}

TEST(LevelFormatV2, VersionOneFilesMeanWhatTheyMeant) {
  json doc = json::parse(test::ExampleV1Text());
  const LevelLoadResult v1 = ParseJson(doc);
  ASSERT_TRUE(v1.level) << Listing(v1);
  EXPECT_TRUE(v1.level->horn_zones.empty());
  EXPECT_TRUE(v1.level->crossings.empty());
  for (const StationEvent& station : v1.level->stations)
    EXPECT_EQ(station.passengers_left + station.passengers_right, 0);
  // Only the number changes, so any difference in the second load comes from the version alone.
  // The count of warnings is compared too, which catches a rule that starts complaining about an
  // old file.
  doc["version"] = 2;
  const LevelLoadResult v2 = ParseJson(doc);
  ASSERT_TRUE(v2.level) << Listing(v2);
  EXPECT_EQ(*v2.level, *v1.level) << "declaring version 2 changes nothing";
  EXPECT_EQ(v2.warnings.size(), v1.warnings.size());
}

struct GateCase {
  const char* name;
  std::vector<json> events;
  float gate_close_before_m;
};

// A crossing that gives no gate_close_before_m gets the distance a train covers in five seconds,
// each stretch taken at the limit in force there. The rows cover a single limit, a change of limit
// on the way, a change that comes too late to matter, and a route start that cuts the distance
// short.
TEST(LevelFormatV2, BarriersCloseInTimeAtTheSpeedLimits) {
  auto limit = [](float at_m, int limit) {
    return json{{"at_m", at_m}, {"speed_limit", {{"limit", limit}}}};
  };
  // Leaving out its own horn zone lets a crossing stand at 40 m: by default the zone begins 150 m
  // before the crossing, which would be ahead of the route start.
  auto crossing = [](float at_m) {
    return json{{"at_m", at_m}, {"level_crossing", {{"horn_zone", false}}}};
  };
  // The read-out shows |v|^2 / 5: a limit of 30 is 12.25 m/s, 80 is 20 m/s, 180 is 30 m/s.
  const float at_30 = std::sqrt(150.0f);
  // In the second row the last 50 m at 20 m/s take 2.5 s, and the remaining 2.5 s at 12.25 m/s add
  // 30.6 m, which makes 80.6 m. In the fourth the stretch from 25 to 40 m takes only 0.5 s at 30
  // m/s and the start is reached before the five seconds are used up, so the distance is the
  // crossing's own 40 m.
  const std::vector<GateCase> cases{
      {"five seconds at the limit", {crossing(550)}, 5 * at_30},
      {"a faster limit on the way",
       {limit(500, 80), crossing(550)},
       50.0f + (5.0f - 50.0f / 20.0f) * at_30},
      {"a limit beyond the crossing does not count", {limit(600, 180), crossing(550)}, 5 * at_30},
      // From the start the train takes less than 5 s at the limits: the gate is at the start.
      {"near the start", {limit(25, 180), crossing(40)}, 40.0f},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // LevelWith sorts by place, so a row may list its events in any order, as the third does with
    // 600 before 550.
    const LevelLoadResult result = ParseJson(LevelWith(c.events));
    ASSERT_TRUE(result.level) << Listing(result);
    ASSERT_EQ(result.level->crossings.size(), 1u);
    EXPECT_NEAR(result.level->crossings[0].gate_close_before_m, c.gate_close_before_m, 1e-3f);
  }
}

TEST(LevelFormatV2, VersionOneFilesCannotUseTheAdditions) {
  // The place named is the key that is too new: the kind of event, or passengers alone where the
  // station around it is already known to version 1. The junction row first raises the file to
  // version 2 and is still refused, so declaring a version admits only what that version knows.
  const std::vector<IssueCase> cases{
      {"horn zone", InsertEvent(2, {{"at_m", 450}, {"horn_zone", {{"length_m", 50}}}}),
       "/events/2/horn_zone", "horn_zone needs version 2 of the format; this file is version 1"},
      {"level crossing", InsertEvent(2, {{"at_m", 450}, {"level_crossing", json::object()}}),
       "/events/2/level_crossing", "level_crossing needs version 2"},
      {"passengers", Set("/events/1/station/passengers", {{"left", 3}}),
       "/events/1/station/passengers", "passengers needs version 2"},
      {"a kind of version 3",
       Then(Set("/version", 2), InsertEvent(1, {{"at_m", 50}, {"junction", json::object()}})),
       "/events/1/junction", "junction needs version 3 of the format; this file is version 2"},
      {"a kind of version 4", InsertEvent(1, {{"at_m", 50}, {"tutorial", {{"hint", "horn"}}}}),
       "/events/1/tutorial", "tutorial needs version 4 of the format; this file is version 1"},
  };
  ExpectErrors(MinimalLevel(), cases);
}

// Each row breaks a rule by a small edit and gives the place and the words of the error. Where two
// zones or roads get in each other's way, the place is the at_m of the one that starts later;
// where a value of the crossing is at fault, it is that value's own key.
TEST(LevelFormatV2, BrokenRulesNameThePlaceAndTheFault) {
  auto horn_zone = [](float at_m, float length_m) {
    return json{{"at_m", at_m}, {"horn_zone", {{"length_m", length_m}}}};
  };
  // Index 2 holds only while nothing is inserted ahead of the crossing. A horn zone put in at
  // index 2 moves it to /events/3, which is how the message of that row names it.
  const std::string crossing = "/events/2/level_crossing";
  // Events of CrossingLevel(): 0 limit at 20, 1 station at 300, 2 crossing at 550, 3 station.
  const std::vector<IssueCase> cases{
      {"horn zone of no length", InsertEvent(3, horn_zone(600, 0)), "/events/3/horn_zone/length_m",
       "must be greater than 0"},
      {"horn zone without a length", InsertEvent(3, {{"at_m", 600}, {"horn_zone", json::object()}}),
       "/events/3/horn_zone/length_m", "required key is missing"},
      {"horn zone beyond the end", InsertEvent(4, horn_zone(980, 50)), "/events/4/at_m",
       "the horn zone's end at 1030 m lies beyond the route end at 1000 m"},
      {"horn zones overlap",
       Then(InsertEvent(1, horn_zone(100, 100)), InsertEvent(2, horn_zone(150, 50))),
       "/events/2/at_m",
       "the horn zone at /events/2 overlaps the horn zone at /events/1, which runs from 100 to "
       "200 m"},
      {"a zone inside a long one, after another",
       Then(InsertEvent(1, horn_zone(100, 180)),
            Then(InsertEvent(2, horn_zone(150, 10)), InsertEvent(3, horn_zone(200, 10)))),
       "/events/3/at_m", "overlaps the horn zone at /events/1"},
      {"horn zones too close for the engine",
       Then(InsertEvent(1, horn_zone(100, 50)), InsertEvent(2, horn_zone(160, 20))),
       "/events/2/at_m",
       "starts 10 m after the horn zone at /events/1 ends; the engine must have left one"},
      {"a horn zone event over a crossing's own", InsertEvent(2, horn_zone(420, 60)),
       "/events/2/at_m",
       "overlaps the horn zone of the crossing at /events/3, which runs from 400 to 550 m; to let "
       "the horn_zone event serve the crossing, give the crossing \"horn_zone\": false"},
      {"own horn zone before the start", Set(crossing + "/horn_zone_before_m", 600),
       crossing + "/horn_zone_before_m",
       "the horn zone of the crossing at /events/2 would start at -50 m, before the route start"},
      {"own horn zone past the crossing", Set(crossing + "/horn_zone_length_m", 200),
       crossing + "/horn_zone_length_m", "so it runs past the crossing"},
      {"gate-close volume before the start", Set(crossing + "/gate_close_before_m", 600),
       crossing + "/gate_close_before_m", "would be at -50 m, before the route start"},
      {"road beyond the end", InsertEvent(4, {{"at_m", 998}, {"level_crossing", json::object()}}),
       "/events/4/at_m", "the road's far edge at 1001.5 m lies beyond the route end"},
      {"road through a stop zone", Set("/events/2/at_m", 320), "/events/2/at_m",
       "the road crosses the station at /events/1, whose stop zone and platform run from 300 to "
       "340 m"},
      {"road through a platform beyond its zone",
       Then(Set("/events/1/station/platform_length_m", 100), Set("/events/2/at_m", 360)),
       "/events/2/at_m", "platform run from 270 to 370 m"},
      {"crossings overlap",
       InsertEvent(3, {{"at_m", 553}, {"level_crossing", {{"horn_zone", false}}}}),
       "/events/3/at_m", "the road overlaps the road of the crossing at /events/2"},
      {"too many passengers", Set("/events/1/station/passengers", {{"left", 1001}}),
       "/events/1/station/passengers/left", "must be at most 1000, got 1001"},
      {"negative passengers", Set("/events/1/station/passengers", {{"right", -1}}),
       "/events/1/station/passengers/right", "must be at least 0"},
      {"part of a passenger", Set("/events/1/station/passengers", {{"left", 2.5}}),
       "/events/1/station/passengers/left", "expected a whole number"},
      {"passengers on a third side", Set("/events/1/station/passengers", {{"front", 3}}),
       "/events/1/station/passengers/front", "unknown key; expected \"left\" or \"right\""},
      {"passengers as a number", Set("/events/1/station/passengers", 5),
       "/events/1/station/passengers", "expected an object"},
      {"road too wide", Set(crossing + "/road_width_m", 40), crossing + "/road_width_m",
       "must be at most 30"},
      {"crossing too shallow", Set(crossing + "/angle_deg", 20), crossing + "/angle_deg",
       "must be at least 30"},
      {"arm past the road's edge", Set(crossing + "/barrier_arm_m", 9), crossing + "/barrier_arm_m",
       "an arm of 9 m reaches past the edge of a road 7 m wide"},
      {"arm in the train's way", Set(crossing + "/barrier_clearance_m", 1.5),
       crossing + "/barrier_clearance_m", "must be at least 2"},
      {"road too short for its barriers", Set(crossing + "/road_length_m", 6),
       crossing + "/road_length_m",
       "the barriers stand 4 m from the track along the road, but the road reaches only 3 m"},
      {"crossing key typo", Set(crossing + "/gate_close_befor_m", 50),
       crossing + "/gate_close_befor_m", "did you mean \"gate_close_before_m\"?"},
      {"horn zone as a word", Set(crossing + "/horn_zone", "yes"), crossing + "/horn_zone",
       "expected true or false"},
  };
  // The road figures in the table come from half the 7 m width: a crossing at 998 m ends at 1001.5
  // m, and those at 550 and 553 m overlap between 549.5 and 553.5 m. A 100 m platform is centred
  // on its stop zone of 300 to 340 m, so it spans 270 to 370 m and catches a road at 360 m that
  // the zone alone would let through. A 6 m road reaches 3 m to each side, short of barriers at 4
  // m.
  ExpectErrors(CrossingLevel(), cases);
}

// These levels are odd but playable, so they must load. Each edit has to raise its one doubt
// without causing a second, which is why some rows combine several changes.
TEST(LevelFormatV2, DoubtfulCrossingsAndPassengersLoadWithAWarning) {
  const std::string crossing = "/events/2/level_crossing";
  const auto no_own_zone = Set(crossing + "/horn_zone", false);
  const auto horn_zone = [](size_t index, float at_m, float length_m) {
    return InsertEvent(index, {{"at_m", at_m}, {"horn_zone", {{"length_m", length_m}}}});
  };
  // A horn zone from 100 to 150 m ends 400 m short of the crossing and does not count as in front
  // of it. The one from 420 to 520 m does, and keeps the row about ignored keys from drawing a
  // second warning. A gate-close distance of 5 m lasts 5 / 12.25 = 0.41 s at a limit of 30, less
  // than the 1 s the barriers need.
  const std::vector<IssueCase> cases{
      {"crossing without a horn zone", no_own_zone, crossing, "no horn zone in front"},
      {"horn zone far ahead of the crossing", Then(no_own_zone, horn_zone(1, 100, 50)),
       "/events/3/level_crossing", "no horn zone in front"},
      {"horn zone keys without the zone",
       Then(Then(no_own_zone, Set(crossing + "/horn_zone_before_m", 100)), horn_zone(2, 420, 100)),
       "/events/3/level_crossing/horn_zone_before_m", "this is ignored"},
      {"barriers still moving as the train passes", Set(crossing + "/gate_close_before_m", 5),
       crossing + "/gate_close_before_m",
       "the barriers take 1 s to come down, but at the speed limits the train reaches the "
       "crossing 0.41 s after the gate-close volume"},
      {"passengers where there is no platform", Set("/events/1/station/passengers", {{"right", 1}}),
       "/events/1/station/passengers/right",
       "1 passenger waits on the right, but the platform and the doors are on the left; they "
       "never board"},
  };
  ExpectOneWarning(CrossingLevel(), cases);
}

}  // namespace
}  // namespace sw
