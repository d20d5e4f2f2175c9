/*
 * Tests the train table's parser and loader against the shipped trains.json and damaged variants
 * of it. The shipped text is read once through the loader, for the contents, and also as raw text
 * that is parsed directly or altered as JSON and parsed again. A rejected table is expected to
 * hold no models and at least one error that starts with the source name given to the parser. The
 * last test covers input that never becomes JSON: a missing file and a truncated text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "tests/content/trains/train_fixture.h"

namespace sw::test {
namespace {

using nlohmann::json;

std::string ShippedText() {
  // A file that cannot be opened yields an empty string here, and json::parse would throw on that.
  std::ifstream in(STEELWAY_ASSETS_DIR "/trains.json");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(TrainTable, TheShippedTableHoldsTheTenShowroomTrainsSlowestFirst) {
  const std::vector<TrainModel>& trains = ShippedTrains();
  ASSERT_EQ(trains.size(), kTrainCount);
  // The showroom's names and power types, in its order.
  const std::vector<std::pair<const char*, TrainKind>> showroom = {
      {"Lanceman Scot", TrainKind::kCoal},      {"Trans Riviera", TrainKind::kSteam},
      {"Maddington Rail", TrainKind::kCoal},    {"Tinyman Flight", TrainKind::kSteam},
      {"Ornish Scot", TrainKind::kElectric},    {"Cathredal Flyer", TrainKind::kSolar},
      {"Dorset Belle", TrainKind::kElectric},   {"Jetsetter Dream", TrainKind::kSolar},
      {"Highland Track", TrainKind::kElectric}, {"Lancastrian Trot", TrainKind::kSteam}};
  for (size_t i = 0; i < trains.size(); ++i) {
    SCOPED_TRACE(trains[i].name);
    EXPECT_EQ(trains[i].name, showroom[i].first);
    EXPECT_EQ(trains[i].kind, showroom[i].second);
    // The wheels' spin limit must allow the table's top speed: wheels of 0.3 m reach only 45, too
    // little for a train meant to run at 72.
    EXPECT_GE(TopSpeedOfWheels(trains[i].wheel_radius_m), trains[i].max_speed);
    // The first train has no predecessor. The comparison is strict, so two trains of equal top
    // speed fail as well.
    if (i > 0) {
      EXPECT_GT(trains[i].max_speed, trains[i - 1].max_speed);
    }
  }
  EXPECT_NEAR(trains.front().max_speed, 40.0f, 5.0f);
  EXPECT_NEAR(trains.back().max_speed, 120.0f, 10.0f);
}

TEST(TrainTable, ColoursAreReadAsHex) {
  const TrainTable table = ParseTrainTable(ShippedText(), "trains.json");
  // Errors leave the model list empty, so models[0] may be read only after this holds.
  ASSERT_TRUE(table.errors.empty());
  // "#7a1f1f"
  EXPECT_NEAR(table.models[0].colors.body.r, 0x7a / 255.0f, 1e-6f);
  // 0x1f is 31, and 31 / 255 is about 0.122.
  EXPECT_NEAR(table.models[0].colors.body.g, 0x1f / 255.0f, 1e-6f);
  // Six hex digits carry no alpha, so the colour comes out opaque.
  EXPECT_EQ(table.models[0].colors.body.a, 1.0f);
}

// One change to an otherwise valid table, with the start of the message it must cause.
struct Fault {
  const char* pointer;  // where to change the shipped table
  json value;           // what to put there; null removes it
  const char* error;    // a line the parse must report
};

TEST(TrainTable, EachFaultIsReportedWithTheFileAndTheField) {
  const std::vector<Fault> faults = {
      {"/trains/3/wheel_radius_m", nullptr, "trains.json: /trains/3/wheel_radius_m: missing"},
      {"/trains/3/wheel_radius_m", "big",
       "trains.json: /trains/3/wheel_radius_m: expected a number from 0.2 to 1.5"},
      {"/trains/0/cars", 1, "trains.json: /trains/0/cars: expected a whole number from 2 to 12"},
      {"/trains/0/cars", 2.5, "trains.json: /trains/0/cars: expected a whole number"},
      {"/trains/2/_iConstantForMoveVelocity", 3000000000LL,
       "trains.json: /trains/2/_iConstantForMoveVelocity: expected a whole number"},
      {"/trains/1/kind", "diesel", "trains.json: /trains/1/kind: expected \"steam\""},
      {"/trains/1/colors/roof", "red",
       "trains.json: /trains/1/colors/roof: expected a colour \"#rrggbb\", got \"red\""},
      {"/trains/6/f_DragSpeed", 0,
       "trains.json: /trains/6/f_DragSpeed: expected a number from 0.1 to 10"},
      {"/trains/5/top_speed", 90, "trains.json: /trains/5/top_speed: unknown field"},
      {"/trains/9/name", "Lanceman Scot",
       "trains.json: /trains/9/name: \"Lanceman Scot\" names an earlier train too"},
      // Too small a wheel for the top speed: 0.3 m at 50 rad/s reads 45.
      {"/trains/4/wheel_radius_m", 0.3,
       "trains.json: /trains/4/wheel_radius_m: 0.3 m wheels top out at speed 45, below the "
       "_fMaxSpeedOfTrain of 72"},
      {"/trains/10", json::object(), "trains.json: /trains: expected a list of 10 trains"},
      {"/format", "steelway-level", "trains.json: /format: expected \"steelway-trains\""},
      {"/version", 2, "trains.json: /version: expected a whole number from 1 to 1"},
  };
  const json shipped = json::parse(ShippedText());
  for (const Fault& fault : faults) {
    SCOPED_TRACE(std::string(fault.pointer) + " = " + fault.value.dump());
    // Each fault starts from a new copy, so that earlier changes cannot add errors of their own.
    json changed = shipped;
    const json::json_pointer at(fault.pointer);
    // Removal erases a key from its parent object: for /trains/3/wheel_radius_m the parent is
    // /trains/3. It therefore suits object fields, not list entries.
    if (fault.value.is_null()) {
      changed.at(at.parent_pointer()).erase(at.back());
    } else {
      // Indexing by pointer creates what is not there yet, so /trains/10 appends an eleventh train
      // and /trains/5/top_speed adds a field.
      changed[at] = fault.value;
    }
    const TrainTable table = ParseTrainTable(changed.dump(), "trains.json");
    // A single fault rejects the whole table, including the trains that are still valid.
    EXPECT_TRUE(table.models.empty());
    ASSERT_FALSE(table.errors.empty());
    bool found = false;
    // Other errors may accompany the expected one, in any order. Matching by prefix lets an entry
    // leave off the end of a message, such as the range after "expected a whole number".
    for (const std::string& error : table.errors)
      found |= error.starts_with(fault.error);
    EXPECT_TRUE(found) << "got: " << table.errors.front();
  }
}

TEST(TrainTable, UnreadableOrBrokenFilesAreNamedInTheLog) {
  {
    // The sink has to exist before the load to catch what it logs.
    LogSink log;
    const TrainTable table = LoadTrainTable("/no/such/trains.json");
    ASSERT_EQ(table.errors.size(), 1u);
    EXPECT_EQ(table.errors[0], "/no/such/trains.json: cannot be read");
    EXPECT_TRUE(log.Contains("/no/such/trains.json: cannot be read"));
  }
  // The text stops inside an open list, so no field can be blamed and the error points at the
  // root, "/".
  const TrainTable broken = ParseTrainTable("{\"trains\": [", "trains.json");
  ASSERT_EQ(broken.errors.size(), 1u);
  EXPECT_TRUE(broken.errors[0].starts_with("trains.json: /: not valid JSON")) << broken.errors[0];
}

}  // namespace
}  // namespace sw::test
