#pragma once
// A level as data: the route from "TrainPos" (a chain of straights, arcs and slopes in world
// space), the events placed along it at distances in metres from the route start, the values of
// the level's LevelData component, its theme scene and the opening-tour viewpoints Pos1-Pos3.
// The route is the line the level is driven on; a junction's other line and an AI train's track
// are laid from their own start, but their volumes stand on the route like every event's.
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

inline bool IsBridgeView(game::e_CAMERA_MODE mode) {
  return mode == game::e_CAMERA_MODE::BridgeView_1 || mode == game::e_CAMERA_MODE::BridgeView_2 ||
         mode == game::e_CAMERA_MODE::BridgeView_3;
}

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
// How a road car's path ends, as hoMove::LoopType: it parks at the far end (kNone), starts again
// from its start (kLoop) or drives back and forth (kPingPong).
enum class TrafficLoop { kNone, kLoop, kPingPong };

// One car of a crossing's traffic: a hoMove along the right-hand lane from the road end on
// `from` (the side of the track it starts on) to the other end. Cars from one end queue there
// in the order listed, the first nearest the track, and park in the same order at the far end.
struct RoadCar {
  static constexpr float kLength_m = 4.5f;
  static constexpr float kWidth_m = 2.0f;
  static constexpr float kHeight_m = 1.5f;
  static constexpr float kSpacing_m = 7.0f;  // front to front, queued or parked

  Side from = Side::kLeft;
  float delay_s = 0.0f;  // delaytime: from the start volume to moving
  float speed_mps = 0.0f;
  TrafficLoop loop = TrafficLoop::kNone;
  bool operator==(const RoadCar&) const = default;
};

// The cars of a crossing, standing until the engine enters the AICarStart volume
// start_before_m before the crossing.
struct RoadTraffic {
  float start_before_m = 0.0f;
  std::vector<RoadCar> cars;

  size_t CountFrom(Side side) const {
    size_t n = 0;
    for (const RoadCar& car : cars)
      n += car.from == side ? 1 : 0;
    return n;
  }
  bool operator==(const RoadTraffic&) const = default;
};

struct LevelCrossingEvent {
  float at_m = 0.0f;
  float road_width_m = 0.0f;
  float angle_deg = 90.0f;
  float road_length_m = 0.0f;  // end to end, centred on the track
  float barrier_arm_m = 0.0f;
  float barrier_clearance_m = 0.0f;
  float gate_close_before_m = 0.0f;
  std::optional<size_t> horn_zone;  // its own zone, in LevelDefinition::horn_zones
  std::optional<RoadTraffic> road_traffic;

  float GateCloseAt_m() const { return at_m - gate_close_before_m; }
  float TrafficStartAt_m() const {
    return road_traffic ? at_m - road_traffic->start_before_m : at_m;
  }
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

// A junction at at_m, a point where one segment of the route ends and the next begins. With
// must_switch the route diverges here to `side` and `track` is the line straight on, which the
// train takes unless the driver swipes; without it the route goes on and `track` is a branch
// leaving to `side` that a swipe takes the train into. Either line ends at a buffer stop tagged
// "Obstacle". The DirectionChangeEnable volume stands at ArmAt_m(), DirectionChangeDisable at
// DisarmAt_m(); between them a swipe ExpectedSwipe() switches the junction, and only then.
struct JunctionEvent {
  static constexpr float kDisarmAfter_m = 2.0f;

  float at_m = 0.0f;
  Side side = Side::kLeft;  // mDirection, the lamp that blinks
  bool must_switch = true;
  std::vector<RoutePiece> track;  // laid from the route's pose at at_m
  std::optional<Side> fake_direction;
  float arm_before_m = 0.0f;

  float ArmAt_m() const { return at_m - arm_before_m; }
  float DisarmAt_m() const { return at_m + kDisarmAfter_m; }
  Side ExpectedSwipe() const { return fake_direction.value_or(side); }
  bool operator==(const JunctionEvent&) const = default;
};

// A signal beside the track at at_m, its TrainSignalAlertExit volume there and its
// TrainSignalAlert volume (with the TrainSignalController) at AlertAt_m(). The engine entering the
// alert turns it red; it turns green when more than wait_s seconds of game time have passed
// (mf_TargetTime). Passing it red costs XP; what it guards is the danger.
struct SignalEvent {
  float at_m = 0.0f;
  float alert_before_m = 0.0f;
  float wait_s = 0.0f;
  Side side = Side::kRight;  // of the post

  float AlertAt_m() const { return at_m - alert_before_m; }
  bool operator==(const SignalEvent&) const = default;
};

// How an AI train moves: as one object along waypoints (AIWayPointMovement, started by an
// AITrainStart volume), each car along one path (a hoMove per car, the engine's with Isengine;
// AITrainStart), or on its wheels over its track (Train_ai, switched on by an AICurveTrigger
// volume, until the "RoadBlockers_Ai" at its track's end stops it).
enum class AiTrainMover { kWaypoints, kPath, kPhysics };

// Another train on a track of its own, laid in world space like the route, standing at the
// track's start (the engine at the front, facing along it) until the player's engine enters its
// start volume on the route at at_m. It carries the tag "Obstacle": touching it is a crash.
struct AiTrainEvent {
  float at_m = 0.0f;
  AiTrainMover mover = AiTrainMover::kPath;
  Route track;
  int32_t look = 0;        // the train table entry it looks like
  int32_t cars = 0;        // the engine included
  float speed_mps = 0.0f;  // a physics train's top speed: its wheels turn no faster
  int32_t torque_nm = 0;   // physics: _iConstantForMoveVelocity, per wheel
  bool operator==(const AiTrainEvent&) const = default;
};

// The fields of the level's LevelData component, under its own names.
// A tutorial volume across the track at at_m: when the engine passes it, the hint for `hint`
// shows and the game freezes until the player dismisses it. It fires once.
struct TutorialEvent {
  float at_m = 0.0f;
  game::e_INSTRUCTION_TRIGGER hint = game::e_INSTRUCTION_TRIGGER::NoTrigger;

  bool operator==(const TutorialEvent&) const = default;
};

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

// The light a level is played in: its world's own, or the low sun of a morning or an evening.
enum class TimeOfDay { kDay, kMorning, kEvening };

struct LevelDefinition {
  std::string title;
  std::string objective;  // one line telling the player what the level asks
  std::string theme;      // one of kThemeScenes
  TimeOfDay light = TimeOfDay::kDay;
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
  std::vector<JunctionEvent> junctions;
  std::vector<SignalEvent> signals;
  std::vector<AiTrainEvent> ai_trains;
  std::vector<TutorialEvent> tutorials;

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

inline game::eDIRECTION_TO_CHANGE DirectionOf(Side side) {
  return side == Side::kLeft ? game::eDIRECTION_TO_CHANGE::Left : game::eDIRECTION_TO_CHANGE::Right;
}

}  // namespace sw
