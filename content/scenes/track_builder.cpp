#include "content/scenes/track_builder.h"

#include <algorithm>
#include <cmath>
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

TrackSegment& MakeSegment(SceneObject& parent, std::string name, std::vector<Vec3> points,
                          const std::string& mesh_name, LevelMeshes* meshes) {
  SceneObject& object = parent.GetScene().CreateObject(std::move(name), &parent);
  const Vec3 origin = points.front();
  object.SetPosition(origin);
  if (meshes) {
    object
        .AddComponent<MeshRenderer>(
            meshes->Register(kTrackMeshPrefix + mesh_name, RailsMesh(points, origin)))
        .SetFarMesh(
            meshes->Register(kFarTrackMeshPrefix + mesh_name, RailsMesh(FarPoints(points), origin)),
            kFarTrackFrom_m);
    SceneObject& sleepers = parent.GetScene().CreateObject(kSleepers, &object);
    sleepers.SetLayer(kNearSceneryLayerFirst);
    sleepers.AddComponent<MeshRenderer>(
        meshes->Register(kSleepersMeshPrefix + mesh_name, SleepersMesh(points, origin)));
  }
  return TrackSegment::Build(object, std::move(points));
}

}  // namespace

LaidTrack LayTrack(SceneObject& parent, const Route& route, const RouteGeometry& geometry,
                   LevelMeshes* meshes, bool lead_in) {
  LaidTrack laid;
  const double route_length = geometry.Length_m();
  double piece_start = 0.0;
  Vec3 joint = RailPoint(geometry, 0.0);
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
      const std::string number = std::to_string(laid.route.size());
      TrackSegment& segment =
          MakeSegment(parent, kTrackSegmentPrefix + number, std::move(points), number, meshes);
      if (!laid.route.empty()) TrackSegment::Connect(*laid.route.back(), segment);
      laid.route.push_back(&segment);
    }
    piece_start = piece_end;
  }
  if (laid.route.empty() || !lead_in) return laid;

  // The lead-in runs straight back from the start, laid towards it so that it joins end to start.
  const RoutePose start = geometry.PoseAt(0.0f);
  const Vec3 back = -HeadingDirection(start.heading_deg);
  const int steps = static_cast<int>(std::ceil(kTrackLeadIn_m / kStraightSpacing_m));
  std::vector<Vec3> points;
  for (int i = steps; i >= 0; --i)
    points.push_back(laid.route.front()->Points().front() + back * (kTrackLeadIn_m * i / steps));
  points.back() = laid.route.front()->Points().front();
  laid.lead_in = &MakeSegment(parent, kLeadInName, points, "lead_in", meshes);
  TrackSegment::Connect(*laid.lead_in, *laid.route.front());

  SceneObject& buffer = parent.GetScene().CreateObject(kLeadInBufferName, &parent);
  buffer.SetPosition(points.front() + back * 1.0f);
  buffer.LookAt(points.front());
  buffer.AddComponent<MeshRenderer>(kBufferStopMesh, Paint(kBufferColor));
  buffer.AddComponent<Collider>(Vec3(4.0f, 2.0f, 1.0f), Vec3(0.0f, 1.0f, 0.0f));
  return laid;
}

}  // namespace sw
