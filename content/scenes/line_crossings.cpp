/*
 * Plans where the line is carried over water or a gully, then builds the bridges, the water and
 * the strips kept free of scenery. PlanLineCrossings picks the places from the level's events and
 * gives each a channel; ChannelsOf collects the channels for the ground, and BuildLineCrossings
 * reads the ground back to find how long each bridge must be. The ground passed to it must
 * therefore already have the channels cut. Points in plan are Vec2 values whose y holds the
 * world's z.
 */
#include "content/scenes/line_crossings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "content/scenes/scene_meshes.h"
#include "content/scenes/track_builder.h"
#include "content/scenes/water_surface.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"

namespace sw {
namespace {

constexpr char kBridgePrefix[] = "Bridge_";
constexpr char kBridgeMeshPrefix[] = "bridge_";
constexpr char kWater[] = "Water";
constexpr Vec2 kDrift{0.03f, 0.05f};  // ripple tiles a second
constexpr char kWaterMeshPrefix[] = "water_";
// The gully: its bed this far under the rails (and under the ground away from the line), its
// floor this wide, its banks this steep; the water this deep in it.
constexpr float kBedUnderRails_m = 7.0f;
constexpr float kBedUnderGround_m = 2.5f;
constexpr float kBedBelowSea_m = 1.5f;
constexpr float kChannelHalfWidth_m = 10.0f;
constexpr float kBankSlope = 0.35f;
constexpr float kWaterDepth_m = 1.6f;
// The channel runs this far out each side (past the ground's edge) in steps, bending gently.
constexpr float kChannelReach_m = kGroundExtent_m + 100.0f;
constexpr float kChannelStep_m = 20.0f;
constexpr float kBendAmplitude_m = 24.0f;
// Divides the distance inside the sine without a factor of 2 pi, so one full bend takes about 565
// m.
constexpr float kBendWavelength_m = 90.0f;
// Stations, crossings, junctions, signals and obstacles keep a bridge this far off, and so do the
// route's start (the standing train and its lead-in) and end. A river keeps away from other
// crossings of the line, and from stretches of line it would pass under.
constexpr float kStationClear_m = 40.0f;
constexpr float kEventClear_m = 60.0f;
constexpr float kJunctionClear_m = 120.0f;
constexpr float kStartClear_m = 200.0f;
constexpr float kEndClear_m = 80.0f;
constexpr float kRiverApart_m = 250.0f;
// Route points nearer than this along the line are the crossing's own track and must not count as
// another stretch, or they would block the channel at its centre.
constexpr float kOwnStretch_m = 150.0f;
constexpr float kRouteSample_m = 10.0f;
// The bridge: it spans where the ground under the rails has fallen this far; girders each side
// of the ballast, a deck under it, piers down to the bed every so often.
constexpr float kSpanDrop_m = 0.9f;
constexpr float kSpanSearch_m = 150.0f;
constexpr float kDeckStep_m = 2.0f;
constexpr float kGirderInner_m = 2.25f;
constexpr float kGirderOuter_m = 2.65f;
// This and the next three are heights from the route point, negative below it.
constexpr float kGirderBottom_m = -1.9f;
constexpr float kParapetTop_m = 0.95f;
constexpr float kDeckTop_m = -0.7f;
constexpr float kDeckBottom_m = -1.1f;
constexpr float kPierSpacing_m = 18.0f;
constexpr Vec3 kPierSize_m{5.6f, 1.0f, 1.6f};
constexpr float kPierFooting_m = 0.5f;
constexpr float kClearSpacing_m = 8.0f;

struct Interval {
  float from_m, to_m;
};

// Collects the stretches where no bridge may stand. They may overlap and are not sorted;
// Clearance_m looks at each one. On a route of 280 m or less the start and end stretches cover
// everything, so no crossing is planned.
std::vector<Interval> BusyStretches(const LevelDefinition& level, float length_m) {
  std::vector<Interval> busy{{0.0f, kStartClear_m}, {length_m - kEndClear_m, length_m}};
  for (const StationEvent& station : level.stations) {
    busy.push_back(
        {std::min(station.PlatformStart_m(), station.SideTriggerAt_m()) - kStationClear_m,
         std::max(station.PlatformEnd_m(), station.End_m()) + kStationClear_m});
  }
  const auto around = [&busy](float at_m, float clear_m) {
    busy.push_back({at_m - clear_m, at_m + clear_m});
  };
  for (const LevelCrossingEvent& crossing : level.crossings)
    around(crossing.at_m, kEventClear_m);
  for (const SignalEvent& signal : level.signals)
    around(signal.at_m, kEventClear_m);
  for (const ObstacleEvent& obstacle : level.obstacles)
    around(obstacle.at_m, kEventClear_m);
  for (const JunctionEvent& junction : level.junctions)
    around(junction.at_m, kJunctionClear_m);
  for (const AiTrainEvent& train : level.ai_trains)
    around(train.at_m, kEventClear_m);
  return busy;
}

// How far `at_m` is from the nearest busy stretch (negative inside one).
float Clearance_m(const std::vector<Interval>& busy, float at_m) {
  float clearance = std::numeric_limits<float>::infinity();
  // With a stretch from 0 to 200 m, 230 m gives max(-230, 30) = 30 and 150 m gives max(-150, -50)
  // = -50.
  for (const Interval& stretch : busy)
    clearance = std::min(clearance, std::max(stretch.from_m - at_m, at_m - stretch.to_m));
  return clearance;
}

// The channel across the line at `at_m`, bending either way as it goes out, cut short where it
// would come under another stretch of the line.
GroundChannel ChannelAcross(const RouteGeometry& geometry, float at_m, float bed_m) {
  const RoutePose pose = geometry.PoseAt(at_m);
  const Vec2 centre(pose.position.x, pose.position.z);
  const Vec2 across(pose.right.x, pose.right.z);
  const Vec3 ahead3 = HeadingDirection(pose.heading_deg);
  const Vec2 ahead(ahead3.x, ahead3.z);
  // Half the channel's width at the top of its banks plus 10 m to spare: a bed 7 m under the route
  // point gives 10 + 20 + 10 = 40 m.
  const float reach = kChannelHalfWidth_m + (pose.position.y - bed_m) / kBankSlope + 10.0f;
  std::vector<Vec2> others;
  for (float s = 0.0f; s <= geometry.Length_m(); s += kRouteSample_m) {
    if (std::abs(s - at_m) < kOwnStretch_m) continue;
    const Vec3 p = geometry.PoseAt(s).position;
    others.emplace_back(p.x, p.z);
  }
  const auto clear = [&](Vec2 p) {
    return std::none_of(others.begin(), others.end(),
                        [&](Vec2 o) { return glm::distance(o, p) < reach; });
  };
  std::array<std::vector<Vec2>, 2> sides;
  for (const float side : {-1.0f, 1.0f}) {
    std::vector<Vec2>& out = sides[side < 0.0f ? 0 : 1];
    for (float s = 0.0f; s <= kChannelReach_m; s += kChannelStep_m) {
      // The sine is zero at the line and changes sign across it, so the channel passes through the
      // crossing point and first swings ahead on one side and back on the other.
      const Vec2 p = centre + across * (side * s) +
                     ahead * (kBendAmplitude_m * std::sin(side * s / kBendWavelength_m));
      // Stopping at the first blocked point, rather than skipping it, keeps the side one unbroken
      // run outward from the line.
      if (!clear(p)) break;
      out.push_back(p);
    }
  }
  GroundChannel channel;
  channel.bed_m = bed_m;
  channel.half_width_m = kChannelHalfWidth_m;
  channel.bank_slope = kBankSlope;
  // The left side is reversed so that the points run from far left to far right. Both sides begin
  // with the centre point, so the second copy is dropped; if the centre is blocked, both sides are
  // empty and so is the line.
  channel.line.assign(sides[0].rbegin(), sides[0].rend());
  if (!sides[1].empty())
    channel.line.insert(channel.line.end(), sides[1].begin() + 1, sides[1].end());
  return channel;
}

LineCrossing CrossingAt(const RouteGeometry& geometry, const ThemeStyle& style, float at_m,
                        float outer_m) {
  const float rails_m = geometry.PoseAt(at_m).position.y + kRailTop_m;
  const bool sea = style.sea_drop_m > 0.0f;
  // Without a sea, rails at 10 m and outer ground at 6 m give a bed at min(3, 3.5) = 3 m and water
  // at 4.6 m; with outer ground at 0 m the bed drops to -2.5 m.
  const float bed_m = sea ? outer_m - kBedBelowSea_m
                          : std::min(rails_m - kBedUnderRails_m, outer_m - kBedUnderGround_m);
  return {at_m, ChannelAcross(geometry, at_m, bed_m),
          sea ? outer_m + style.sea_drop_m - kSeaUnderFlatGround_m : bed_m + kWaterDepth_m};
}

// The route points every kDeckStep_m from `from_m` to `to_m`, their last exactly at `to_m`.
std::vector<Vec3> RoutePoints(const RouteGeometry& geometry, float from_m, float to_m,
                              Vec3 origin) {
  std::vector<Vec3> points;
  // Rounding up shortens the step to fit: 7 m makes 4 steps of 1.75 m. At least one step keeps the
  // division below from being by zero.
  const int steps = std::max(1, static_cast<int>(std::ceil((to_m - from_m) / kDeckStep_m)));
  for (int i = 0; i <= steps; ++i)
    points.push_back(geometry.PoseAt(from_m + (to_m - from_m) * i / steps).position - origin);
  return points;
}

// A closed rectangle across the line, x from `x0` to `x1` and y from `y0` to `y1`.
std::array<Vec2, 5> Section(float x0, float x1, float y0, float y1) {
  return {Vec2(x0, y0), Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1), Vec2(x0, y0)};
}

// Builds girders, deck and piers as one mesh relative to `origin`, which must be the position the
// bridge object is given.
MeshData BridgeMesh(const RouteGeometry& geometry, const GroundGrid& ground, float from_m,
                    float to_m, Vec3 origin) {
  const std::vector<Vec3> deck = RoutePoints(geometry, from_m, to_m, origin);
  MeshData mesh;
  for (const auto& section :
       {Section(-kGirderOuter_m, -kGirderInner_m, kGirderBottom_m, kParapetTop_m),
        Section(kGirderInner_m, kGirderOuter_m, kGirderBottom_m, kParapetTop_m),
        Section(-kGirderInner_m, kGirderInner_m, kDeckBottom_m, kDeckTop_m)})
    mesh.Append(ExtrudeMesh(deck, section));
  // Piers are tried at both ends and evenly between: 60 m rounds to 3 gaps of 20 m, so 4 places.
  const int piers = std::max(1, static_cast<int>(std::round((to_m - from_m) / kPierSpacing_m)));
  for (int i = 0; i <= piers; ++i) {
    const RoutePose pose = geometry.PoseAt(from_m + (to_m - from_m) * i / piers);
    const float top = pose.position.y + kGirderBottom_m;
    const float bottom = ground.HeightAt(pose.position.x, pose.position.z) - kPierFooting_m;
    // The pier's foot goes 0.5 m into the ground, so this leaves out piers where less than 0.5 m
    // would show between ground and girder.
    if (top - bottom < 2.0f * kPierFooting_m) continue;
    const Vec3 at(pose.position.x, 0.5f * (top + bottom), pose.position.z);
    mesh.Append(BoxMesh({kPierSize_m.x, top - bottom, kPierSize_m.z}),
                Placement(at - origin, {0.0f, pose.heading_deg, 0.0f}));
  }
  return mesh;
}

// Where the bridge ends on each side of `at_m`: where the ground under the rails comes back up.
Interval Span(const RouteGeometry& geometry, const GroundGrid& ground, float at_m) {
  const auto dropped = [&](float s) {
    const Vec3 p = geometry.PoseAt(s).position;
    return ground.HeightAt(p.x, p.z) < p.y + kRailTop_m - kGroundUnderRails_m - kSpanDrop_m;
  };
  float from = at_m, to = at_m;
  while (from > at_m - kSpanSearch_m && from > 0.0f && dropped(from))
    from -= 1.0f;
  while (to < at_m + kSpanSearch_m && to < geometry.Length_m() && dropped(to))
    to += 1.0f;
  // Each end goes 2 m further to reach past the edge of the drop. Where the ground has not dropped
  // at `at_m` itself, this leaves a bridge of 4 m at most.
  return {std::max(0.0f, from - 2.0f), std::min(geometry.Length_m(), to + 2.0f)};
}

}  // namespace

std::vector<LineCrossing> PlanLineCrossings(const LevelDefinition& level,
                                            const RouteGeometry& geometry, const ThemeStyle& style,
                                            float outer_m) {
  const float length = geometry.Length_m();
  const std::vector<Interval> busy = BusyStretches(level, length);
  std::vector<LineCrossing> crossings;
  for (const CameraZoneEvent& zone : level.camera_zones) {
    const float middle = zone.at_m + 0.5f * zone.length_m;
    if (IsBridgeView(zone.mode) && Clearance_m(busy, middle) > 0.0f)
      crossings.push_back(CrossingAt(geometry, style, middle, outer_m));
  }
  if (!style.river) return crossings;
  // Starting at 60 m makes the river need more than that beyond the busy stretches, so over 120 m
  // from a signal, whose own stretch already reaches 60 m.
  float best_at = -1.0f, best = kEventClear_m;
  for (float at = 0.0f; at <= length; at += kRouteSample_m) {
    float clearance = Clearance_m(busy, at);
    // Crossings already planned count with 250 m taken off: one at 1000 m gives 50 at 1300 m,
    // which is refused, and 70 at 1320 m, which can win.
    for (const LineCrossing& crossing : crossings)
      clearance = std::min(clearance, std::abs(crossing.at_m - at) - kRiverApart_m);
    if (clearance > best) {
      best = clearance;
      best_at = at;
    }
  }
  if (best_at >= 0.0f) crossings.push_back(CrossingAt(geometry, style, best_at, outer_m));
  return crossings;
}

std::vector<GroundChannel> ChannelsOf(const std::vector<LineCrossing>& crossings) {
  std::vector<GroundChannel> channels;
  for (const LineCrossing& crossing : crossings)
    channels.push_back(crossing.channel);
  return channels;
}

void BuildLineCrossings(SceneObject& parent, const std::vector<LineCrossing>& crossings,
                        const RouteGeometry& geometry, const GroundGrid& ground,
                        const ThemeStyle& style, LevelMeshes& meshes, SceneryArea& area) {
  Scene& scene = parent.GetScene();
  for (size_t i = 0; i < crossings.size(); ++i) {
    const LineCrossing& crossing = crossings[i];
    const std::string number = std::to_string(i + 1);
    const Vec3 origin = geometry.PoseAt(crossing.at_m).position;
    const Interval span = Span(geometry, ground, crossing.at_m);
    SceneObject& bridge = scene.CreateObject(kBridgePrefix + number, &parent);
    bridge.SetPosition(origin);
    bridge.AddComponent<MeshRenderer>(
        meshes.Register(kBridgeMeshPrefix + number,
                        BridgeMesh(geometry, ground, span.from_m, span.to_m, origin)),
        Paint(style.bridge_color));

    const GroundChannel& channel = crossing.channel;
    // A line cut to fewer than two points has no segment to clear or flood; its bridge has been
    // built by now.
    if (channel.line.size() < 2) continue;
    // The water's edge lies where the bank reaches its level, and 1 m more tucks the ribbon into
    // the bank: for a river 10 + 1.6 / 0.35 + 1 is about 15.6 m.
    const float wet_half_m =
        channel.half_width_m + (crossing.water_m - channel.bed_m) / channel.bank_slope + 1.0f;
    for (size_t k = 0; k + 1 < channel.line.size(); ++k) {
      const Vec2 a = channel.line[k], b = channel.line[k + 1];
      // Perpendicular to the segment in plan. Neighbouring points are at least 20 m apart, so
      // neither this nor the step along the segment below divides by zero.
      const Vec2 side = glm::normalize(Vec2(a.y - b.y, b.x - a.x));
      for (float across = -wet_half_m; across <= wet_half_m; across += kClearSpacing_m) {
        for (float t = 0.0f; t < 1.0f; t += kClearSpacing_m / glm::distance(a, b)) {
          const Vec2 p = a + (b - a) * t + side * across;
          area.clear_spots.emplace_back(p.x, crossing.water_m, p.y);
        }
      }
    }
    if (style.sea_drop_m > 0.0f) continue;  // the sea fills it
    const Vec3 surface(origin.x, crossing.water_m, origin.z);
    std::vector<Vec3> path;
    for (const Vec2 p : channel.line)
      path.push_back(Vec3(p.x, crossing.water_m, p.y) - surface);
    AddWater(
        scene, &parent,
        meshes.Register(kWaterMeshPrefix + number, WaterMesh(RibbonMesh(path, 2.0f * wet_half_m))),
        surface, style);
  }
}

SceneObject& AddWater(Scene& scene, SceneObject* parent, const std::string& mesh, Vec3 position,
                      const ThemeStyle& style) {
  // Colour and drift are set here so that each caller's water looks and moves alike.
  SceneObject& water = AddWaterSurface(scene, parent, kWater, mesh, style.water_color, kDrift);
  water.SetPosition(position);
  return water;
}

}  // namespace sw
