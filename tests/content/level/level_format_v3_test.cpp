// What version 3 of the level format adds: junctions, signals, the road traffic of a crossing and
// AI trains; and that the files of earlier versions read as they always did.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/level/level_loader.h"
#include "content/level/route_geometry.h"
#include "tests/content/level/level_test_files.h"

namespace sw {
namespace {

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

const std::string kExampleV3 = std::string(STEELWAY_LEVEL_TESTS_DIR) + "/example_level_v3.json";

std::string ExampleV3Text() {
  return test::ReadText(kExampleV3);
}

// The minimal level (stations at 300 and 700 m on a straight kilometre) in version 3.
json V3Level() {
  json doc = MinimalLevel();
  doc["version"] = 3;
  return doc;
}

// Adds a 100 m straight track unless the body brings its own, so a row gives only the keys it is
// about. The body is taken by value, so filling it in leaves a json shared between rows unchanged.
json Junction(float at_m, json body) {
  // A braced list of key and value pairs makes an object, so the extra pair of braces after
  // "pieces" is what makes it an array holding one piece. Dropping it would change the shape of
  // the file.
  if (!body.contains("track")) body["track"] = {{"pieces", {{{"straight", {{"length_m", 100}}}}}}};
  return {{"at_m", at_m}, {"junction", body}};
}

// The default track is 500 m long, ample for the default three cars: four need 72 m, which is 18 m
// each. A track given by the row replaces this one whole, its start included.
json AiTrain(float at_m, json body) {
  if (!body.contains("track")) {
    body["track"] = {{"start", {{"position", {20, 0, 0}}}},
                     {"pieces", {{{"straight", {{"length_m", 500}}}}}}};
  }
  return {{"at_m", at_m}, {"ai_train", body}};
}

TEST(LevelFormatV3, ExampleReadsIntoTheModel) {
  const LevelLoadResult result = LoadLevelFile(kExampleV3);
  ASSERT_TRUE(result.level) << Listing(result);
  EXPECT_TRUE(result.warnings.empty()) << Listing(result);
  const LevelDefinition& level = *result.level;

  ASSERT_EQ(level.signals.size(), 1u);
  EXPECT_EQ(level.signals[0], (SignalEvent{360.0f, 180.0f, 30.0f, Side::kRight}));
  // The alert lies ahead of the signal by its second value: 360 - 180 = 180 m.
  EXPECT_EQ(level.signals[0].AlertAt_m(), 180.0f);

  ASSERT_EQ(level.crossings.size(), 1u);
  // Has to stop the test, because the next line dereferences the optional.
  ASSERT_TRUE(level.crossings[0].road_traffic);
  const RoadTraffic& traffic = *level.crossings[0].road_traffic;
  EXPECT_EQ(traffic.start_before_m, 260.0f);
  // The crossing's place less the 260 m of start_before_m, so it stands at 440 m. Moving the
  // crossing or the signal in the example without adjusting these distances would part the two
  // volumes.
  EXPECT_EQ(level.crossings[0].TrafficStartAt_m(), 180.0f) << "with the signal's alert";
  EXPECT_EQ(traffic.cars, (std::vector<RoadCar>{{Side::kLeft, 0.0f, 8.0f, TrafficLoop::kNone},
                                                {Side::kLeft, 2.0f, 8.0f, TrafficLoop::kNone},
                                                {Side::kRight, 4.0f, 8.0f, TrafficLoop::kNone}}));
  EXPECT_EQ(traffic.CountFrom(Side::kLeft), 2u);

  // One junction to take, then a trap whose lamp shows the branch and that wants the other way.
  ASSERT_EQ(level.junctions.size(), 2u);
  const JunctionEvent& take = level.junctions[0];
  EXPECT_TRUE(take.must_switch);
  EXPECT_EQ(take.side, Side::kLeft);
  EXPECT_EQ(take.ExpectedSwipe(), Side::kLeft);
  EXPECT_EQ(take.ArmAt_m(), 650.0f);
  // A junction is disarmed 2 m after its own place. This one therefore stands at 800 m and is
  // armed 150 m ahead of it.
  EXPECT_EQ(take.DisarmAt_m(), 802.0f);
  EXPECT_EQ(take.track, (std::vector<RoutePiece>{StraightPiece{200.0f}}));
  const JunctionEvent& trap = level.junctions[1];
  EXPECT_FALSE(trap.must_switch);
  EXPECT_EQ(trap.side, Side::kRight);
  // At a trap the expected swipe is away from the branch: the side is right, the swipe left. At a
  // junction to be taken, as above, side and swipe agree.
  EXPECT_EQ(trap.ExpectedSwipe(), Side::kLeft);
  EXPECT_EQ(trap.ArmAt_m(), 1180.0f);
  // Converted from the side of the branch and not from the expected swipe, which here points the
  // other way.
  EXPECT_EQ(DirectionOf(trap.side), game::eDIRECTION_TO_CHANGE::Right);

  ASSERT_EQ(level.ai_trains.size(), 1u);
  const AiTrainEvent& train = level.ai_trains[0];
  EXPECT_EQ(train.at_m, 100.0f);
  EXPECT_EQ(train.mover, AiTrainMover::kPath);
  // An AI train's track stands by itself and so has its own start, here beside and behind the
  // origin. A junction's track takes no start; the key is rejected there as unknown.
  EXPECT_EQ(train.track.start, (RouteStart{Vec3(-14.0f, 0.0f, -60.0f), 0.0f}));
  EXPECT_EQ(train.look, 3);
  EXPECT_EQ(train.cars, 4);
  EXPECT_EQ(train.speed_mps, 20.0f);

  EXPECT_EQ(level.camera_zones[0].mode, game::e_CAMERA_MODE::smoothfollow3);
}

TEST(LevelFormatV3, DocumentationShowsTheExample) {
  const std::string page = test::ReadText(std::string(STEELWAY_DOCS_DIR) + "/level-format.md");
  // The page must hold this text whole and unchanged within its fence, so the example and the page
  // have to be edited together.
  EXPECT_NE(page.find("```json\n" + ExampleV3Text() + "```"), std::string::npos)
      << "docs/level-format.md shows " << kExampleV3 << " as its version 3 example";
}

TEST(LevelFormatV3, DefaultsFillWhatTheFileLeavesOut) {
  json doc = V3Level();
  // Each index allows for the events inserted before it, so the list stays in route order: limit
  // at 20, AI train at 30, stations at 300 and 700, with the signal at 400, the junction at 500
  // and the crossing at 600 between them. Changing the order of these inserts would misplace the
  // later ones.
  doc["events"].insert(doc["events"].begin() + 1, AiTrain(30, json::object()));
  doc["events"].insert(doc["events"].begin() + 3, json{{"at_m", 400}, {"signal", json::object()}});
  doc["events"].insert(doc["events"].begin() + 4,
                       Junction(500, {{"side", "left"}, {"switch", true}}));
  doc["events"].insert(
      doc["events"].begin() + 5,
      json{{"at_m", 600},
           {"level_crossing", {{"road_traffic", {{"cars", {{{"from", "right"}}}}}}}}});
  // The junction's default track runs straight along a straight route, so the lines never part.
  // That draws a warning but not an error, which is why this test looks only at the level and not
  // at the warnings.
  const LevelLoadResult result = ParseJson(doc);
  ASSERT_TRUE(result.level) << Listing(result);
  const LevelDefinition& level = *result.level;
  // Both default distances count back from the event: the alert falls at 400 - 200 = 200 m, and
  // the cars below start at 600 - 250 = 350 m.
  EXPECT_EQ(level.signals[0], (SignalEvent{400.0f, 200.0f, 100.0f, Side::kRight}));
  EXPECT_EQ(level.junctions[0].arm_before_m, 150.0f);
  // Stays unset when the file names no direction; a given one has to be left or right.
  EXPECT_FALSE(level.junctions[0].fake_direction);
  const RoadTraffic& traffic = *level.crossings[0].road_traffic;
  EXPECT_EQ(traffic.start_before_m, 250.0f);
  // The file names only the end this car comes from; its other three values are defaults.
  EXPECT_EQ(traffic.cars, (std::vector<RoadCar>{{Side::kRight, 0.0f, 8.0f, TrafficLoop::kNone}}));
  const AiTrainEvent& train = level.ai_trains[0];
  EXPECT_EQ(train.mover, AiTrainMover::kPath);
  EXPECT_EQ(train.look, 0);
  EXPECT_EQ(train.cars, 3);
  EXPECT_EQ(train.speed_mps, 12.0f);
}

// The base declares version 2, the last one without these additions. Three of the rows are refused
// at the event's kind, but road traffic is refused one level deeper, at its own key, because
// version 2 already knows the level_crossing around it.
TEST(LevelFormatV3, EarlierVersionsCannotUseTheAdditions) {
  json v2 = MinimalLevel();
  v2["version"] = 2;
  const std::vector<IssueCase> cases{
      {"junction", InsertEvent(2, Junction(500, {{"side", "left"}, {"switch", true}})),
       "/events/2/junction", "junction needs version 3 of the format; this file is version 2"},
      {"signal", InsertEvent(2, {{"at_m", 500}, {"signal", json::object()}}), "/events/2/signal",
       "signal needs version 3"},
      {"AI train", InsertEvent(1, AiTrain(50, json::object())), "/events/1/ai_train",
       "ai_train needs version 3"},
      {"road traffic",
       InsertEvent(2, {{"at_m", 500},
                       {"level_crossing", {{"road_traffic", {{"cars", {{{"from", "left"}}}}}}}}}),
       "/events/2/level_crossing/road_traffic", "road_traffic needs version 3"},
  };
  ExpectErrors(v2, cases);
}

TEST(LevelFormatV3, EarlierFilesReadTheSameAsVersionThree) {
  // The first text jumps from version 1 to 3, the second moves from 2 to 3; the number is the only
  // thing changed between the two loads.
  for (const std::string& text : {test::ExampleV1Text(), test::ExampleV2Text()}) {
    json doc = json::parse(text);
    const LevelLoadResult before = ParseJson(doc);
    ASSERT_TRUE(before.level) << Listing(before);
    doc["version"] = 3;
    const LevelLoadResult after = ParseJson(doc);
    ASSERT_TRUE(after.level) << Listing(after);
    EXPECT_EQ(*after.level, *before.level);
    // Equality alone would not notice an event wrongly added to both loads, so the new lists are
    // also checked to be empty.
    EXPECT_TRUE(after.level->junctions.empty() && after.level->signals.empty() &&
                after.level->ai_trains.empty());
  }
}

// Most places are the key at fault, but a rule about where an event stands points at its at_m.
// Inserted events are given the index that keeps route order, so that a row fails for the rule it
// names and not for its position in the list.
TEST(LevelFormatV3, BrokenRulesNameThePlaceAndTheFault) {
  // Events of V3Level(): 0 limit at 20, 1 station at 300, 2 station at 700; the route is 1000 m.
  const json left = {{"side", "left"}, {"switch", true}};
  // The slope lies between 400 and 600 m, so a junction at 500 m stands in the middle of it. The
  // three pieces still add up to 1000 m, which keeps the stations at 300 and 700 m on the route.
  const json slope_route = {{"pieces",
                             {{{"straight", {{"length_m", 400}}}},
                              {{"slope", {{"length_m", 200}, {"rise_m", 3}}}},
                              {{"straight", {{"length_m", 400}}}}}}};
  // By default a junction is armed 150 m ahead and it is disarmed 2 m after. Of the pair at 450
  // and 550 m, the second would thus be armed at 400 m, before the first is disarmed at 452 m. The
  // pair at 450 and 470 m arms the second only 5 m ahead, at 465 m, so that rule is kept and the
  // spacing of 20 m is left as the fault. A junction at 980 m has 1000 - 980 = 20 m of route after
  // it where 30 m are needed.
  const std::vector<IssueCase> cases{
      {"junction without its side", InsertEvent(2, Junction(500, {{"switch", true}})),
       "/events/2/junction/side", "required key is missing"},
      {"junction without switch", InsertEvent(2, Junction(500, {{"side", "left"}})),
       "/events/2/junction/switch", "required key is missing"},
      {"junction's track with a start",
       InsertEvent(2, Junction(500, {{"side", "left"},
                                     {"switch", true},
                                     {"track",
                                      {{"start", {{"heading_deg", 10}}},
                                       {"pieces", {{{"straight", {{"length_m", 100}}}}}}}}})),
       "/events/2/junction/track/start", "unknown key"},
      {"junction's fake direction",
       InsertEvent(2,
                   Junction(500, {{"side", "left"}, {"switch", true}, {"fake_direction", "none"}})),
       "/events/2/junction/fake_direction", "expected \"left\" or \"right\", got \"none\""},
      {"junction on a slope", Then(Set("/route", slope_route), InsertEvent(2, Junction(500, left))),
       "/events/2/at_m", "stands on a slope"},
      {"junction near the route end", InsertEvent(3, Junction(980, left)), "/events/3/at_m",
       "a junction needs 30 m of route after it; the route ends 20 m after this one"},
      {"junction armed before the start",
       InsertEvent(1, Junction(100, {{"side", "left"}, {"switch", true}, {"arm_before_m", 150}})),
       "/events/1/junction/arm_before_m", "would be at -50 m, before the route start"},
      {"junction's track too short",
       InsertEvent(2,
                   Junction(500, {{"side", "left"},
                                  {"switch", true},
                                  {"track", {{"pieces", {{{"straight", {{"length_m", 20}}}}}}}}})),
       "/events/2/junction/track", "is 20 m long; it must be at least 30 m"},
      {"junctions armed together",
       Then(InsertEvent(2, Junction(450, left)), InsertEvent(3, Junction(550, left))),
       "/events/3/junction/arm_before_m", "before the junction at /events/2 is disarmed at 452 m"},
      {"junctions too close",
       Then(InsertEvent(2, Junction(450, left)),
            InsertEvent(3,
                        Junction(470, {{"side", "left"}, {"switch", true}, {"arm_before_m", 5}}))),
       "/events/3/at_m", "stands 20 m after the junction at /events/2"},
      {"signal's alert before the start",
       InsertEvent(1, {{"at_m", 100}, {"signal", {{"alert_before_m", 150}}}}),
       "/events/1/signal/alert_before_m", "the alert volume would be at -50 m"},
      {"signal beyond the end", InsertEvent(3, {{"at_m", 1200}, {"signal", json::object()}}),
       "/events/3/at_m", "the signal at 1200 m lies beyond the route end"},
      {"signal's negative wait", InsertEvent(2, {{"at_m", 500}, {"signal", {{"wait_s", -1}}}}),
       "/events/2/signal/wait_s", "must be at least 0"},
      {"road traffic as an event",
       InsertEvent(2, {{"at_m", 500}, {"road_traffic", json::object()}}), "/events/2/road_traffic",
       "put \"road_traffic\" inside the level_crossing"},
      {"crossing with no cars",
       InsertEvent(
           2, {{"at_m", 500}, {"level_crossing", {{"road_traffic", {{"cars", json::array()}}}}}}),
       "/events/2/level_crossing/road_traffic/cars", "1 to 20 cars, got 0"},
      {"car of an unknown loop",
       InsertEvent(2, {{"at_m", 500},
                       {"level_crossing",
                        {{"road_traffic", {{"cars", {{{"from", "left"}, {"loop", "random"}}}}}}}}}),
       "/events/2/level_crossing/road_traffic/cars/0/loop",
       "expected one of \"none\", \"loop\", \"pingPong\""},
      {"too many cars for the road",
       InsertEvent(2, {{"at_m", 500},
                       {"level_crossing",
                        {{"road_traffic",
                          {{"cars",
                            {{{"from", "right"}},
                             {{"from", "right"}},
                             {{"from", "right"}},
                             {{"from", "right"}},
                             {{"from", "right"}}}}}}}}}),
       "/events/2/level_crossing/road_traffic/cars",
       "5 cars queue from the right end of a road 58 m long, so the first would stand inside the "
       "barrier"},
      {"traffic started before the route start",
       InsertEvent(
           1, {{"at_m", 200},
               {"level_crossing",
                {{"horn_zone", false},
                 {"road_traffic", {{"start_before_m", 300}, {"cars", {{{"from", "left"}}}}}}}}}),
       "/events/1/level_crossing/road_traffic/start_before_m",
       "the AICarStart volume would be at -100 m"},
      {"AI train of an unknown mover", InsertEvent(1, AiTrain(50, {{"mover", "rails"}})),
       "/events/1/ai_train/mover", "expected one of \"waypoints\", \"path\", \"physics\""},
      {"AI train without a track", InsertEvent(1, {{"at_m", 50}, {"ai_train", {{"cars", 2}}}}),
       "/events/1/ai_train/track", "required key is missing"},
      {"AI train looking like no train", InsertEvent(1, AiTrain(50, {{"look", 10}})),
       "/events/1/ai_train/look", "must be at most 9"},
      {"AI train too long for its track",
       InsertEvent(1, AiTrain(50, {{"cars", 4},
                                   {"track", {{"pieces", {{{"straight", {{"length_m", 60}}}}}}}}})),
       "/events/1/ai_train/track", "too short for a train of 4 cars (72 m) to stand on"},
      {"AI train started beyond the end", InsertEvent(3, AiTrain(1100, json::object())),
       "/events/3/at_m", "the AI train's start volume at 1100 m lies beyond the route end"},
  };
  // The remaining figures work the same way: cars starting 300 m before a crossing at 200 m would
  // need a volume at -100 m, and an alert 150 m before a signal at 100 m one at -50 m. The 58 m
  // road reaches 29 m to each side and its barrier stands 4 m from the track, which leaves 25 m
  // for a queue, too little for five cars. Four train cars need 72 m, more than the 60 m of track
  // given.
  ExpectErrors(V3Level(), cases);
}

// These values can be built and so must load, but each suggests a slip in the level. The base
// level itself has to stay free of warnings, or the single one expected per row would be joined by
// another.
TEST(LevelFormatV3, DoubtfulValuesLoadWithAWarning) {
  // What has to leave to the junction's side depends on "switch". When it is true, the route
  // itself turns off and the junction's track is the straight-on line; here both are straight, so
  // they are 0 m apart after 100 m. When it is false, the track is the branch, and an arc to the
  // left contradicts a side of right. In the signal row a wait of 100 s exceeds the 60 s limit.
  // The torque row names no mover, so the train gets the default path mover, which no torque
  // drives.
  const std::vector<IssueCase> cases{
      {"junction whose lines do not part",
       InsertEvent(2, Junction(500, {{"side", "left"}, {"switch", true}})),
       "/events/2/junction/side",
       "the route does not part to the left of the straight-on track: 100 m on, it is 0 m to that "
       "side"},
      {"trap branch leaving the other way",
       InsertEvent(
           2,
           Junction(500,
                    {{"side", "right"},
                     {"switch", false},
                     {"track",
                      {{"pieces",
                        {{{"arc", {{"radius_m", 200}, {"angle_deg", 30}, {"turn", "left"}}}}}}}}})),
       "/events/2/junction/side", "the branch does not leave to the right"},
      {"signal held longer than the time allows",
       InsertEvent(1, {{"at_m", 250}, {"signal", {{"wait_s", 100}}}}), "/events/1/signal/wait_s",
       "more than the segment's time limit of 60 s"},
      {"torque on a train without physics", InsertEvent(1, AiTrain(50, {{"torque_nm", 1000}})),
       "/events/1/ai_train/torque_nm", "only a physics train is driven by a torque"},
  };
  ExpectOneWarning(V3Level(), cases);
}

}  // namespace
}  // namespace sw
