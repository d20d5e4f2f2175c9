#pragma once
// A level as data: the route from "TrainPos" (a chain of straights, arcs and slopes in world
// space), the events placed along it at distances in metres from the route start, the values of
// the level's LevelData component, its theme scene and the opening-tour viewpoints Pos1-Pos3.
// The loader fills every default and checks every rule, so a definition it returns is complete
// and consistent; the scene builder turns it into objects. The file format is docs/level-format.md.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/core/enums.h"
#include "platform/core/math.h"

namespace sw {

enum class Side { kLeft, kRight };

// Heading is the yaw about +y in degrees: 0 faces +z (kForward), 90 faces +x (kRight), so a
// right turn raises it.
struct RouteStart {
  Vec3 position{0.0f};
  float heading_deg = 0.0f;
  bool operator==(const RouteStart&) const = default;
};

struct StraightPiece {
  float length_m = 0.0f;
  bool operator==(const StraightPiece&) const = default;
};

// Level, constant radius.
struct ArcPiece {
  float radius_m = 0.0f;
  float angle_deg = 0.0f;
  Side turn = Side::kLeft;
  bool operator==(const ArcPiece&) const = default;
};

// Straight in plan; the height changes by rise_m (negative goes down) along an S-curve, so the
// grade is zero where the slope meets its neighbours. length_m is the horizontal run.
struct SlopePiece {
  float length_m = 0.0f;
  float rise_m = 0.0f;
  bool operator==(const SlopePiece&) const = default;
};

using RoutePiece = std::variant<StraightPiece, ArcPiece, SlopePiece>;

struct Route {
  RouteStart start;
  std::vector<RoutePiece> pieces;
  bool operator==(const Route&) const = default;
};

struct CameraViewpoint {
  Vec3 position{0.0f};
  Vec3 look_at{0.0f};
  bool operator==(const CameraViewpoint&) const = default;
};

// A SpeedLimiter volume across the track with its sign beside it.
struct SpeedLimitEvent {
  float at_m = 0.0f;
  int32_t limit = 0;  // in displayed-speed units
  Side sign_side = Side::kRight;
  bool operator==(const SpeedLimitEvent&) const = default;
};

// A StationStop zone from at_m to ZoneEnd_m(), its platform on `side` centred on the zone, the
// Left/RightTrainStationTrigger volume that announces the side, and the road blocker beyond.
// Passengers wait on each side (their StationCharacters lists); those on the platform side walk
// to the doors when the train stops.
struct StationEvent {
  float at_m = 0.0f;
  float zone_length_m = 0.0f;
  Side side = Side::kLeft;
  float platform_length_m = 0.0f;
  bool road_blocker = true;
  float blocker_offset_m = 0.0f;       // beyond the zone end
  float side_trigger_before_m = 0.0f;  // before the zone start
  int32_t passengers_left = 0;
  int32_t passengers_right = 0;

  float ZoneEnd_m() const { return at_m + zone_length_m; }
  float PlatformStart_m() const { return at_m + 0.5f * (zone_length_m - platform_length_m); }
  float PlatformEnd_m() const { return PlatformStart_m() + platform_length_m; }
  float SideTriggerAt_m() const { return at_m - side_trigger_before_m; }
  float BlockerAt_m() const { return ZoneEnd_m() + blocker_offset_m; }
  // Where the station's objects end along the route: the blocker, or the zone end without one.
  float End_m() const { return road_blocker ? BlockerAt_m() : ZoneEnd_m(); }
  int32_t PassengersOn(Side platform_side) const {
    return platform_side == Side::kLeft ? passengers_left : passengers_right;
  }
  bool operator==(const StationEvent&) const = default;
};

enum class ObstacleKind { kBox, kRock, kCar };

// An object tagged "Obstacle": the train crashes into it. Centred at at_m, offset_m sideways
// from the track centre (positive to the right of travel; 0 stands across the track).
struct ObstacleEvent {
  float at_m = 0.0f;
  ObstacleKind kind = ObstacleKind::kBox;
  Vec3 size_m{0.0f};  // width across the track, height, length along it
  float offset_m = 0.0f;
  bool operator==(const ObstacleEvent&) const = default;
};

// StaticCameraEntry at at_m, StaticCameraExit at at_m + length_m. The bridge views always have a
// viewpoint (the loader places one when the file gives none); the other modes have none.
struct CameraZoneEvent {
  float at_m = 0.0f;
  float length_m = 0.0f;
  game::e_CAMERA_MODE mode = game::e_CAMERA_MODE::BridgeView_1;
  std::optional<CameraViewpoint> viewpoint;
  bool operator==(const CameraZoneEvent&) const = default;
};

// A Horn volume over the track from at_m to End_m(): sounding the horn inside it pays once,
// leaving it silent costs.
struct HornZoneEvent {
  float at_m = 0.0f;
  float length_m = 0.0f;
  std::optional<size_t> crossing;  // in LevelDefinition::crossings, for a crossing's own zone

  float End_m() const { return at_m + length_m; }
  bool operator==(const HornZoneEvent&) const = default;
};

// A road across the track, its centre line meeting the track's at at_m, level at the route's
// height there. angle_deg runs from the direction of travel to the road's right-hand half (90:
// square across; less: that half points ahead). One barrier stands on each side of the track,
// across the road BarrierDistance_m() from the track along it, its lowered arm barrier_arm_m long
// and barrier_clearance_m clear of the track centre line (measured square to the track). The
// HornGateClose volume at GateCloseAt_m() lowers both. crossing_layout.h places it all.
struct LevelCrossingEvent {
  float at_m = 0.0f;
  float road_width_m = 0.0f;
  float angle_deg = 90.0f;
  float road_length_m = 0.0f;  // end to end, centred on the track
  float barrier_arm_m = 0.0f;
  float barrier_clearance_m = 0.0f;
  float gate_close_before_m = 0.0f;
  std::optional<size_t> horn_zone;  // its own zone, in LevelDefinition::horn_zones

  float GateCloseAt_m() const { return at_m - gate_close_before_m; }
  // Along the track, the road covers from RoadStart_m() to RoadEnd_m().
  float RoadHalfSpan_m() const { return 0.5f * road_width_m / std::sin(glm::radians(angle_deg)); }
  float RoadStart_m() const { return at_m - RoadHalfSpan_m(); }
  float RoadEnd_m() const { return at_m + RoadHalfSpan_m(); }
  // Along the road, from the track centre line to the line across the road where a barrier
  // stands: far enough that the whole arm keeps its clearance however the road crosses.
  float BarrierDistance_m() const {
    const float angle = glm::radians(angle_deg);
    return (barrier_clearance_m + 0.5f * road_width_m * std::abs(std::cos(angle))) /
           std::sin(angle);
  }
  bool operator==(const LevelCrossingEvent&) const = default;
};

// The fields of the level's LevelData component, under its own names.
struct LevelDataFields {
  int32_t mi_Level = 1;
  int32_t mi_NoOfStops = 1;
  std::vector<int32_t> mf_TimeInSec;  // whole seconds per segment; at least mi_NoOfStops
  int32_t _iMaximumRewards = 0;
  int32_t _iMaximumXPToGainForRewards = 1;
  bool operator==(const LevelDataFields&) const = default;
};

inline constexpr std::array<std::string_view, 5> kThemeScenes{
    "Daytheme", "GreenIland_theme", "DesertTheme2_New", "snow_theme_new", "City theme"};

struct LevelDefinition {
  std::string title;
  std::string theme;  // one of kThemeScenes
  LevelDataFields level_data;
  Route route;
  // Each list in route order; stations in stop order.
  std::vector<SpeedLimitEvent> speed_limits;
  std::vector<StationEvent> stations;
  std::vector<ObstacleEvent> obstacles;
  std::vector<CameraZoneEvent> camera_zones;
  std::array<CameraViewpoint, 3> tour;    // Pos1, Pos2, Pos3
  std::vector<HornZoneEvent> horn_zones;  // by start; a crossing's own zone among them
  std::vector<LevelCrossingEvent> crossings;

  // The crossing's own horn zone, or null when it has none.
  const HornZoneEvent* HornZoneOf(const LevelCrossingEvent& crossing) const {
    return crossing.horn_zone ? &horn_zones.at(*crossing.horn_zone) : nullptr;
  }
  // The crossing a horn zone belongs to, or null for a zone of its own.
  const LevelCrossingEvent* CrossingOf(const HornZoneEvent& zone) const {
    return zone.crossing ? &crossings.at(*zone.crossing) : nullptr;
  }
  bool operator==(const LevelDefinition&) const = default;
};

}  // namespace sw
