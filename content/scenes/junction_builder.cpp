/*
 * Prepares a level's route for its junctions and builds the objects of each one. The level's
 * breaks are computed first, the route is split at them and laid, and BuildJunction is then called
 * with the laid track. It places the sign, volumes and lamps by distance along the route, lays the
 * junction's own line and connects it to the route segment that ends at the junction point. Last,
 * it gathers the route's next segments in a group and hands both groups to the handler as the
 * current and the new track.
 */
#include "content/scenes/junction_builder.h"

#include <algorithm>
#include <array>
#include <string>

#include "content/scenes/level_objects.h"
#include "content/scenes/scene_meshes.h"
#include "content/scenes/theme_style.h"
#include "content/scenes/track_object_meshes.h"
#include "game/train/track_change_handler.h"
#include "game/train/track_changer_indicator.h"
#include "game/train/trigger_properties_for_train.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/track_segment.h"
#include "platform/physics/track_shapes.h"
#include "platform/render/mesh_renderer.h"

namespace sw {
namespace {

using game::eTRIGGER_STATE;

constexpr char kJunctionPrefix[] = "Junction_";
constexpr char kJunctionSign[] = "JunctionSign";
constexpr char kEnable[] = "DirectionChangeEnable";
constexpr char kDisable[] = "DirectionChangeDisable";
constexpr char kLamps[] = "JunctionLamps";
constexpr char kLampPrefix[] = "Lamp";
constexpr char kLine[] = "Line";
constexpr char kRouteTrack[] = "RouteTrack";
constexpr char kLineBuffer[] = "LineBuffer";

constexpr float kSignBefore_m = 60.0f;
constexpr float kSignOffset_m = 3.4f;
// The board stands a little past the enable volume, where the driver reads it as the junction
// arms, yet never closer to the points than this.
constexpr float kLampsAfterArm_m = 15.0f;
constexpr float kLampsBefore_m = 25.0f;
constexpr float kLampsOffset_m = 3.6f;
// Across the board, seen from the cab: straight on in the middle, left to the left.
constexpr std::array<float, 3> kLampAcross_m{0.0f, kLampBoardPitch_m, -kLampBoardPitch_m};
constexpr float kJointTolerance_m = 0.05f;
// Cuts this close to the start or end of a piece are dropped, so that no sliver of track is made
// there.
constexpr float kCutMargin_m = 1e-3f;
const Vec4 kBufferColor(0.75f, 0.15f, 0.1f, 1.0f);
constexpr Vec3 kBufferSize_m{4.0f, 2.0f, 1.0f};

const Material kLampRed{Vec4(0.55f, 0.05f, 0.05f, 1.0f), "", Vec4(0.35f, 0.02f, 0.02f, 1.0f)};
const Material kLampGreen{Vec4(0.2f, 1.0f, 0.3f, 1.0f), "", Vec4(0.05f, 0.45f, 0.1f, 1.0f)};
constexpr Vec4 kBlinkBright{0.3f, 1.0f, 0.4f, 1.0f};
constexpr Vec4 kBlinkDim{0.05f, 0.3f, 0.08f, 1.0f};

// Scales a piece's length and keeps its kind. A part of a slope is an S-curve of its own: half of
// 10 m over 100 m is 5 m over 50 m, level at both ends, which is not the shape of the original
// there. Heights must therefore come from the uncut route's geometry.
RoutePiece Part(const RoutePiece& piece, float fraction) {
  if (const auto* arc = std::get_if<ArcPiece>(&piece))
    return ArcPiece{arc->radius_m, arc->angle_deg * fraction, arc->turn};
  if (const auto* slope = std::get_if<SlopePiece>(&piece))
    return SlopePiece{slope->length_m * fraction, slope->rise_m * fraction};
  return StraightPiece{std::get<StraightPiece>(piece).length_m * fraction};
}

// The route's segment that starts at `point`.
size_t SegmentFrom(const LaidTrack& track, Vec3 point) {
  // The search starts at 1 because the caller joins the junction's line to the segment before the
  // one found.
  for (size_t i = 1; i < track.route.size(); ++i) {
    if (glm::length(track.route[i]->Points().front() - point) < kJointTolerance_m) return i;
  }
  ReportProgrammingError("the route was not laid split at a junction");
  return 0;
}

void AddLamps(SceneObject& junction, const JunctionEvent& event, const RouteGeometry& geometry,
              game::TrackChangerIndicator& indicator) {
  // For a junction at 500 m that arms at 400 m the board stands at 415 m; if it arms at 470 m, the
  // second term holds the board at 475 m. Near the start of the route the result can be negative
  // and is raised to 0 below.
  const float at_m = std::min(event.ArmAt_m() + kLampsAfterArm_m, event.at_m - kLampsBefore_m);
  const RoutePose at = geometry.PoseAt(std::max(0.0f, at_m));
  SceneObject& board = MakeAt(junction, kLamps, at, SideSign(event.side) * kLampsOffset_m);
  // Local x along the track, so that the lit lamp stands out towards the train.
  board.SetRotation(EulerDegrees({0.0f, at.heading_deg - 90.0f, 0.0f}));
  board.AddComponent<MeshRenderer>(kJunctionLampBoardMesh);
  for (size_t i = 0; i < kLampAcross_m.size(); ++i) {
    // The lamp's name, its place in kLampAcross_m and its slots in the indicator's arrays share
    // the index i, so reordering one means reordering them all.
    SceneObject& lamp = junction.GetScene().CreateObject(kLampPrefix + std::to_string(i), &board);
    lamp.SetLocalPosition({0.0f, kLampBoardHeight_m, kLampAcross_m[i]});
    // Each lamp starts red; the indicator gets both materials.
    lamp.AddComponent<MeshRenderer>(kJunctionLampMesh, kLampRed);
    indicator._PathIndicator[i] = &lamp;
    indicator._RedMaterial[i] = kLampRed;
    indicator._GreenMaterial[i] = kLampGreen;
  }
  indicator._color1 = kBlinkBright;
  indicator._color2 = kBlinkDim;
}

}  // namespace

std::vector<float> JunctionBreaks_m(const LevelDefinition& level) {
  std::vector<float> breaks;
  for (const JunctionEvent& junction : level.junctions) {
    // The bound is inclusive because three segments need four ends: a junction at 200 m gives
    // breaks at 200, 210, 220 and 230 m.
    for (int i = 0; i <= kJunctionSplitSegments; ++i)
      breaks.push_back(junction.at_m + kJunctionSplitSegment_m * static_cast<float>(i));
  }
  return breaks;
}

Route SplitForLaying(const Route& route, std::span<const float> breaks_m) {
  Route out{route.start, {}};
  float start_m = 0.0f;
  for (const RoutePiece& piece : route.pieces) {
    const float length_m = PieceLength_m(piece);
    float from_m = start_m;
    // The breaks must be in ascending order: from_m moves up to each cut made, and a smaller one
    // coming later in the list would be skipped.
    for (float cut : breaks_m) {
      // For a piece from 100 m to 150 m with breaks at 120, 130 and 200 m, the parts are 0.4, 0.2
      // and a remaining 0.4 of it; 200 m is left for a later piece. A piece of zero length lets no
      // cut past this test, so the division by length_m is not reached.
      if (cut <= from_m + kCutMargin_m || cut >= start_m + length_m - kCutMargin_m) continue;
      out.pieces.push_back(Part(piece, (cut - from_m) / length_m));
      from_m = cut;
    }
    // A piece without cuts is copied as it is, which keeps its values free of rounding.
    out.pieces.push_back(from_m == start_m ? piece
                                           : Part(piece, (start_m + length_m - from_m) / length_m));
    start_m += length_m;
  }
  return out;
}

SceneObject& BuildJunction(SceneObject& parent, const JunctionEvent& event, int number,
                           const RouteGeometry& geometry, const LaidTrack& route_track,
                           LevelMeshes* meshes, std::vector<Vec3>& line_points) {
  Scene& scene = parent.GetScene();
  const RoutePose pose = geometry.PoseAt(event.at_m);
  // Unturned: the track it holds is drawn in the world's axes.
  SceneObject& junction = scene.CreateObject(kJunctionPrefix + std::to_string(number), &parent);
  junction.SetPosition(pose.position);
  auto& handler = junction.AddComponent<game::TrackChangeHandler>();

  // Made before the junction's other objects, which is what makes it the first child.
  SceneObject& sign =
      MakeAt(junction, kJunctionSign, geometry.PoseAt(std::max(0.0f, event.at_m - kSignBefore_m)),
             SideSign(event.side) * kSignOffset_m);
  sign.AddComponent<MeshRenderer>(event.side == Side::kLeft ? kJunctionSignLeftMesh
                                                            : kJunctionSignRightMesh);

  auto& enable = MakeVolume(junction, kEnable, geometry.PoseAt(event.ArmAt_m()), kVolumeDepth_m,
                            eTRIGGER_STATE::DirectionChangeEnable);
  enable.mDirection = DirectionOf(event.side);
  // The flag records whether a fake direction was given; without one mFakeDirection keeps its
  // default.
  enable.mb_IsFakeDirectionAvalaiable = event.fake_direction.has_value();
  if (event.fake_direction) enable.mFakeDirection = DirectionOf(*event.fake_direction);
  // The indicator sits on the enable volume's own object, while the lamps it holds pointers to
  // hang under the board.
  AddLamps(junction, event, geometry, enable.Object().AddComponent<game::TrackChangerIndicator>());
  MakeVolume(junction, kDisable, geometry.PoseAt(event.DisarmAt_m()), kVolumeDepth_m,
             eTRIGGER_STATE::DirectionChangeDisable)
      .mDirection = DirectionOf(event.side);

  // The line starts from the route's pose at the junction, so its geometry is in world space and
  // its distances count from 0 at the junction point.
  const Route shape = RouteFrom(pose, event.track);
  const RouteGeometry line_geometry(shape);
  std::vector<float> cuts;
  // Counting starts at 1 because the line already begins at the junction point. Cuts at 10, 20 and
  // 30 m give the three short segments, and any beyond the end of a shorter line are ignored.
  for (int i = 1; i <= kJunctionSplitSegments; ++i)
    cuts.push_back(kJunctionSplitSegment_m * static_cast<float>(i));
  SceneObject& line_group = scene.CreateObject(kLine, &junction);
  // The split route sets where segments end, while line_geometry, built from the uncut shape, goes
  // along to give the true curve. The line needs at least one segment, as its first is read below.
  const LaidTrack line =
      LayTrack(line_group, SplitForLaying(shape, cuts), line_geometry, meshes, false);
  // The line's first point is the junction point, so this finds the route segment leaving it; the
  // one before ends there and is what the line connects to.
  const size_t first = SegmentFrom(route_track, line.route.front()->Points().front());
  TrackSegment::Connect(*route_track.route[first - 1], *line.route.front());
  for (const RoutePose& p : line_geometry.Sample(kStraightSpacing_m))
    line_points.push_back(p.position);

  SceneObject& route_group = scene.CreateObject(kRouteTrack, &junction);
  // Stops at the end of the route, so a junction close to it moves fewer than three segments.
  for (size_t i = first; i < first + kJunctionSplitSegments && i < route_track.route.size(); ++i)
    route_track.route[i]->Object().SetParent(&route_group);

  // On a line shorter than 5 m the distance is negative and PoseAt clamps it to the line's start.
  const RoutePose end = line_geometry.PoseAt(line_geometry.Length_m() - kLineBufferBeforeEnd_m);
  SceneObject& buffer = MakeAt(junction, kLineBuffer, end, 0.0f, kRailTop_m);
  // The half turn makes the buffer face back along the line, towards an arriving train.
  buffer.SetRotation(EulerDegrees({0.0f, end.heading_deg + 180.0f, 0.0f}));
  buffer.SetTag(kObstacleTag);
  buffer.AddComponent<MeshRenderer>(kBufferStopMesh, Paint(kBufferColor));
  AddSolidBox(buffer, kBufferSize_m);

  handler._CurrentTrack = event.must_switch ? &line_group : &route_group;
  handler._NewTrack = event.must_switch ? &route_group : &line_group;
  return junction;
}

}  // namespace sw
