#include "content/scenes/track_builder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "content/scenes/scene_meshes.h"
#include "content/scenes/theme_style.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/track_segment.h"
#include "platform/physics/track_shapes.h"
#include "platform/render/mesh_renderer.h"

namespace sw {
namespace {

constexpr char kTrackSegmentPrefix[] = "Track_";
constexpr char kLeadInName[] = "Track_LeadIn";
constexpr char kLeadInBufferName[] = "Track_LeadInBuffer";
constexpr char kSleepers[] = "Sleepers";
constexpr char kTrackMeshPrefix[] = "track_";
constexpr char kFarTrackMeshPrefix[] = "track_far_";
constexpr char kSleepersMeshPrefix[] = "sleepers_";
// Far off, a segment is drawn from every kFarPointStep-th point: the shape differs by a few
// centimetres, a fraction of a pixel out there, for a quarter of the vertices.
constexpr float kFarTrackFrom_m = 250.0f;
constexpr size_t kFarPointStep = 4;
const Vec4 kBufferColor(0.75f, 0.15f, 0.1f, 1.0f);

Vec3 RailPoint(const RouteGeometry& geometry, double distance_m) {
  return geometry.PoseAt(static_cast<float>(distance_m)).position + kUp * kRailTop_m;
}

// Every kFarPointStep-th point, and the last, so that neighbouring segments still meet.
std::vector<Vec3> FarPoints(const std::vector<Vec3>& points) {
  std::vector<Vec3> far;
  for (size_t i = 0; i + 1 < points.size(); i += kFarPointStep)
    far.push_back(points[i]);
  far.push_back(points.back());
  return far;
}

// One segment's points, with what it needs from its neighbours to be drawn as one line.
struct SegmentLine {
  std::string name;
  std::string mesh_name;
  std::vector<Vec3> points;
  PathEnds ends;
  float phase_m = 0.0f;  // length of line before its first point
};

float PolylineLength_m(const std::vector<Vec3>& points) {
  float length = 0.0f;
  for (size_t i = 1; i < points.size(); ++i)
    length += glm::distance(points[i - 1], points[i]);
  return length;
}

// The direction of travel through the joint of `before` and `after`, taken as across any point
// inside a segment: from the point before the joint to the point after it.
void Join(SegmentLine& before, SegmentLine& after) {
  const Vec3 through = after.points[1] - before.points[before.points.size() - 2];
  before.ends.end_tangent = through;
  after.ends.start_tangent = through;
}

TrackSegment& MakeSegment(SceneObject& parent, SegmentLine line, LevelMeshes* meshes) {
  SceneObject& object = parent.GetScene().CreateObject(std::move(line.name), &parent);
  const Vec3 origin = line.points.front();
  object.SetPosition(origin);
  if (meshes) {
    object
        .AddComponent<MeshRenderer>(meshes->Register(kTrackMeshPrefix + line.mesh_name,
                                                     RailsMesh(line.points, origin, line.ends)))
        .SetFarMesh(meshes->Register(kFarTrackMeshPrefix + line.mesh_name,
                                     RailsMesh(FarPoints(line.points), origin, line.ends)),
                    kFarTrackFrom_m);
    SceneObject& sleepers = parent.GetScene().CreateObject(kSleepers, &object);
    sleepers.SetLayer(kNearSceneryLayerFirst);
    sleepers.AddComponent<MeshRenderer>(meshes->Register(
        kSleepersMeshPrefix + line.mesh_name, SleepersMesh(line.points, origin, line.phase_m)));
  }
  return TrackSegment::Build(object, std::move(line.points));
}

}  // namespace

LaidTrack LayTrack(SceneObject& parent, const Route& route, const RouteGeometry& geometry,
                   LevelMeshes* meshes, bool lead_in) {
  std::vector<SegmentLine> lines;
  const double route_length = geometry.Length_m();
  double piece_start = 0.0;
  Vec3 joint = RailPoint(geometry, 0.0);
  float phase_m = 0.0f;
  for (const RoutePiece& piece : route.pieces) {
    const double piece_length = PieceLength_m(piece);
    const double piece_end = std::min(route_length, piece_start + piece_length);
    // Split and spaced by the length along the rails where they are steepest: a slope is
    // longer than its run.
    const double stretched = piece_length * SteepestStretch(piece);
    const int segments = std::max(1, static_cast<int>(std::ceil(stretched / kMaxTrackSegment_m)));
    const int steps =
        std::max(1, static_cast<int>(std::ceil(stretched / segments / TrackPointSpacing_m(piece))));
    for (int s = 0; s < segments; ++s) {
      const double from = piece_start + piece_length * s / segments;
      const double to =
          s + 1 == segments ? piece_end : piece_start + piece_length * (s + 1) / segments;
      std::vector<Vec3> points{joint};
      for (int i = 1; i <= steps; ++i)
        points.push_back(RailPoint(geometry, from + (to - from) * i / steps));
      joint = points.back();
      const std::string number = std::to_string(lines.size());
      const float length_m = PolylineLength_m(points);
      lines.push_back({kTrackSegmentPrefix + number, number, std::move(points), {}, phase_m});
      phase_m += length_m;
      if (lines.size() > 1) Join(lines[lines.size() - 2], lines.back());
    }
    piece_start = piece_end;
  }
  if (lines.empty()) return {};

  // The lead-in runs straight back from the start, laid towards it so that it joins end to start.
  std::optional<SegmentLine> lead_in_line;
  if (lead_in) {
    const RoutePose start = geometry.PoseAt(0.0f);
    const Vec3 back = -HeadingDirection(start.heading_deg);
    const int steps = static_cast<int>(std::ceil(kTrackLeadIn_m / kStraightSpacing_m));
    std::vector<Vec3> points;
    for (int i = steps; i >= 0; --i)
      points.push_back(lines.front().points.front() + back * (kTrackLeadIn_m * i / steps));
    points.back() = lines.front().points.front();
    const float length_m = PolylineLength_m(points);
    lead_in_line = SegmentLine{kLeadInName, "lead_in", std::move(points), {}, -length_m};
    Join(*lead_in_line, lines.front());
  }

  LaidTrack laid;
  for (SegmentLine& line : lines) {
    TrackSegment& segment = MakeSegment(parent, std::move(line), meshes);
    if (!laid.route.empty()) TrackSegment::Connect(*laid.route.back(), segment);
    laid.route.push_back(&segment);
  }
  if (!lead_in_line) return laid;
  const Vec3 buffer_at = lead_in_line->points.front();
  const Vec3 towards = lead_in_line->points[1];
  laid.lead_in = &MakeSegment(parent, std::move(*lead_in_line), meshes);
  TrackSegment::Connect(*laid.lead_in, *laid.route.front());

  SceneObject& buffer = parent.GetScene().CreateObject(kLeadInBufferName, &parent);
  buffer.SetPosition(buffer_at + glm::normalize(buffer_at - towards) * 1.0f);
  buffer.LookAt(buffer_at);
  buffer.AddComponent<MeshRenderer>(kBufferStopMesh, Paint(kBufferColor));
  buffer.AddComponent<Collider>(Vec3(4.0f, 2.0f, 1.0f), Vec3(0.0f, 1.0f, 0.0f));
  return laid;
}

}  // namespace sw
