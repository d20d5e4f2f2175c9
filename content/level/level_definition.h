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
struct StationEvent {
  float at_m = 0.0f;
  float zone_length_m = 0.0f;
  Side side = Side::kLeft;
  float platform_length_m = 0.0f;
  bool road_blocker = true;
  float blocker_offset_m = 0.0f;       // beyond the zone end
  float side_trigger_before_m = 0.0f;  // before the zone start

  float ZoneEnd_m() const { return at_m + zone_length_m; }
  float SideTriggerAt_m() const { return at_m - side_trigger_before_m; }
  float BlockerAt_m() const { return ZoneEnd_m() + blocker_offset_m; }
  // Where the station's objects end along the route: the blocker, or the zone end without one.
  float End_m() const { return road_blocker ? BlockerAt_m() : ZoneEnd_m(); }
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
  std::array<CameraViewpoint, 3> tour;  // Pos1, Pos2, Pos3
  bool operator==(const LevelDefinition&) const = default;
};

}  // namespace sw
