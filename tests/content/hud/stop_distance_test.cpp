#include "content/hud/stop_distance.h"

#include <gtest/gtest.h>

namespace sw::test {
namespace {

struct ReadoutCase {
  float ahead_m;
  bool zone_on;
  bool in_zone;
  const char* text;
};

TEST(StopDistanceReadout, SaysHowFarToTheMarkerWhereToStopAndAMissedStop) {
  const ReadoutCase cases[] = {
      {401.0f, true, false, ""},            // not near yet
      {396.0f, true, false, "STOP 400 m"},  // far off, in tens of metres
      {143.0f, true, false, "STOP 140 m"},
      {99.6f, true, false, "STOP 100 m"},  // near, to the metre
      {37.2f, true, false, "STOP 37 m"},
      {12.0f, true, true, "STOP 12 m"},  // in the zone, short of the marker
      {4.0f, true, true, "STOP HERE"},
      {-4.0f, true, true, "STOP HERE"},
      {-20.0f, true, true, "STOP HERE"},      // past the marker, still in the zone
      {-20.0f, true, false, ""},              // behind the engine and not in it
      {-40.0f, false, false, "STOP MISSED"},  // the zone switched off behind the train
  };
  for (const ReadoutCase& c : cases) {
    SCOPED_TRACE(c.ahead_m);
    EXPECT_EQ(StopDistanceReadout::Describe(c.ahead_m, c.zone_on, c.in_zone), c.text);
  }
}

}  // namespace
}  // namespace sw::test
