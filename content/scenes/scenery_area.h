#pragma once
// What a level's scenery must keep clear of: every track of the level, and spots where a camera
// stands, an obstacle waits, a road, a river or a station lies.

#include <vector>

#include "platform/core/math.h"

namespace sw {

struct SceneryArea {
  std::vector<Vec3> track_points;  // along every track of the level, at most 5 m apart
  std::vector<Vec3> clear_spots;   // camera anchors, obstacles, roads, water, stations
};

}  // namespace sw
