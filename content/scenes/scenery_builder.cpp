#include "content/scenes/scenery_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/scenes/level_builder.h"
#include "content/scenes/name_boards.h"
#include "content/scenes/scene_meshes.h"
#include "content/scenes/track_builder.h"
#include "content/trains/train_builder.h"
#include "game/effects/rotate_object.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/texture_library.h"

namespace sw {
namespace {

constexpr char kChunkPrefix[] = "Scenery_";
constexpr char kChunkMeshPrefix[] = "scenery_";
// Near pieces stand this far out from the line (plus their own size); landmarks further.
constexpr float kNearMin_m = 10.0f;
constexpr float kNearMax_m = 60.0f;
constexpr float kFarMin_m = 90.0f;
constexpr float kFarMax_m = 300.0f;
constexpr float kSpotClearance_m = 6.0f;
constexpr int kTriesPerPiece = 3;
constexpr char kWindmill[] = "Windmill";
constexpr char kWindmillRotor[] = "WindmillRotor";
constexpr float kWindmillSpacing_m = 450.0f;
constexpr float kWindmillMin_m = 30.0f;
constexpr float kWindmillMax_m = 80.0f;
constexpr float kWindmillFootprint_m = 4.0f;
constexpr float kRotorTurn_degps = 50.0f;
constexpr Vec4 kWindmillColor{0.92f, 0.93f, 0.95f, 1.0f};
constexpr Vec4 kWhite{1.0f};
// Pieces sink a little into the ground, so that none floats on a slope.
constexpr float kSink_m = 0.3f;
// Stations: the building this far behind the platform (behind the station camera too); a name board
// near each end of a long platform (one in the middle of a short one), on posts at its back edge,
// facing the track.
constexpr char kStationBuilding[] = "StationBuilding";
constexpr char kStationBuildingMesh[] = "station_buildings";
constexpr char kNameBoard[] = "NameBoard";
constexpr char kNameBoardFace[] = "NameBoardFace";
constexpr float kBuildingBehind_m = 12.0f;
constexpr float kCameraRoom_m = 3.0f;
constexpr float kBoardFromEnd_m = 7.0f;
constexpr float kBoardInsideBack_m = 0.5f;
constexpr float kShortPlatform_m = 30.0f;
// Walls: either side of the line over the middle of the route, broken where stations,
// crossings, junctions and bridges are.
constexpr char kWalls[] = "Walls";
constexpr char kWallsMesh[] = "walls";
constexpr Vec4 kWallColor{0.58f, 0.38f, 0.3f, 1.0f};
constexpr float kWallFrom = 0.3f;  // of the route's length
constexpr float kWallTo = 0.6f;
constexpr float kWallStep_m = 2.0f;
// Where the line runs straight, steps merge into pieces up to this long: as many vertices as a
// curve needs, and close enough for the fog and the lamps, worked out at the vertices.
constexpr float kWallPiece_m = 20.0f;
constexpr float kWallStraight_m = 0.02f;  // off the straight between a piece's ends
constexpr float kWallMinRun_m = 40.0f;
constexpr float kWallInner_m = 4.4f;
constexpr float kWallOuter_m = 5.0f;
constexpr float kWallBottom_m = -1.0f;
constexpr float kWallTop_m = 4.2f;
constexpr float kWallKeepOff_m = 40.0f;
constexpr float kWallKeepOffJunction_m = 120.0f;
// The horizon: pieces every so often round the level's bounding box, pushed out a little.
constexpr char kHorizon[] = "Horizon";
constexpr char kHorizonMesh[] = "horizon";
constexpr float kHorizonStep_m = 130.0f;
constexpr float kHorizonJitter_m = 60.0f;
// The harbour: a pier from where the land beside the last station meets the sea, boats beside.
constexpr char kHarbour[] = "Harbour";
constexpr char kHarbourMesh[] = "harbour";
constexpr float kShoreSearchFrom_m = 20.0f;
constexpr float kShoreSearchTo_m = 320.0f;
constexpr float kShoreStep_m = 5.0f;
constexpr float kPierOnLand_m = 15.0f;
constexpr float kPierOut_m = 70.0f;
constexpr float kPierWidth_m = 6.0f;
constexpr float kPierDeck_m = 1.4f;  // above the sea
constexpr Vec4 kPierColor{0.55f, 0.42f, 0.3f, 1.0f};
constexpr Vec4 kPileColor{0.38f, 0.3f, 0.22f, 1.0f};
constexpr Vec4 kWarehouseColor{0.75f, 0.72f, 0.62f, 1.0f};
constexpr std::array<Vec4, 3> kBoatColors{
    Vec4(0.85f, 0.2f, 0.15f, 1.0f), Vec4(0.15f, 0.35f, 0.7f, 1.0f), Vec4(0.95f, 0.8f, 0.2f, 1.0f)};

// SplitMix64: the same numbers on every platform and standard library.
class Dice {
 public:
  explicit Dice(uint64_t seed) : state_(seed) {}
  float Unit() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
  }
  float Between(float lo, float hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint64_t state_;
};

const SceneryKind& Pick(const std::vector<SceneryKind>& kinds, Dice& dice) {
  float total = 0.0f;
  for (const SceneryKind& kind : kinds)
    total += kind.weight;
  float roll = dice.Unit() * total;
  for (const SceneryKind& kind : kinds) {
    if (roll < kind.weight) return kind;
    roll -= kind.weight;
  }
  return kinds.back();
}

// `count` pieces thinned to `share` of them, to the nearest whole one.
int Thinned(int count, float share) {
  return static_cast<int>(std::lround(static_cast<float>(count) * std::clamp(share, 0.0f, 1.0f)));
}

float HorizontalDistanceSquared(Vec3 a, Vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

bool KeepsClear(Vec3 spot, float footprint_m, const SceneryArea& area) {
  const float track_gap = kSceneryClearance_m + footprint_m;
  for (const Vec3& point : area.track_points) {
    if (HorizontalDistanceSquared(spot, point) < track_gap * track_gap) return false;
  }
  const float spot_gap = kSpotClearance_m + footprint_m;
  for (const Vec3& point : area.clear_spots) {
    if (HorizontalDistanceSquared(spot, point) < spot_gap * spot_gap) return false;
  }
  return true;
}

// What one chunk has gathered so far: a mesh per layer, in the chunk's frame.
struct Chunk {
  Vec3 origin{0.0f};
  std::map<int, MeshData> layers;
};

// Places up to `count` pieces of `kinds` beside the chunk [from, to), `min_m`..`max_m` out.
void Scatter(Chunk& chunk, const std::vector<SceneryKind>& kinds, int count, float from, float to,
             float min_m, float max_m, const RouteGeometry& geometry, const GroundGrid& ground,
             const SceneryArea& area, Dice& dice) {
  if (kinds.empty()) return;
  for (int i = 0; i < count; ++i) {
    const SceneryKind& kind = Pick(kinds, dice);
    const Vec3 scale{dice.Between(kind.min_scale.x, kind.max_scale.x),
                     dice.Between(kind.min_scale.y, kind.max_scale.y),
                     dice.Between(kind.min_scale.z, kind.max_scale.z)};
    const float footprint = 0.5f * std::max(scale.x, scale.z);
    for (int attempt = 0; attempt < kTriesPerPiece; ++attempt) {
      const RoutePose pose = geometry.PoseAt(dice.Between(from, to));
      const float side = dice.Unit() < 0.5f ? -1.0f : 1.0f;
      const float out = dice.Between(min_m, max_m) + footprint;
      Vec3 spot = pose.position + pose.right * (side * out);
      spot.y = ground.HeightAt(spot.x, spot.z) - kSink_m;
      const float yaw = dice.Between(0.0f, 360.0f);
      if (!KeepsClear(spot, footprint, area)) continue;
      Mat4 transform = glm::translate(Mat4(1.0f), spot - chunk.origin);
      transform = glm::rotate(transform, glm::radians(yaw), kUp);
      chunk.layers[kind.layer].Append(SceneryPieceMesh(kind), glm::scale(transform, scale));
      break;
    }
  }
}

// Rows of pieces standing square to the track, `row_m` out (plus their own depth).
void Line(Chunk& chunk, const std::vector<SceneryKind>& kinds, int count, float from, float to,
          float row_m, const RouteGeometry& geometry, const GroundGrid& ground,
          const SceneryArea& area, Dice& dice) {
  if (kinds.empty() || count <= 0) return;
  for (const float side : {-1.0f, 1.0f}) {
    for (int i = 0; i < count; ++i) {
      const SceneryKind& kind = Pick(kinds, dice);
      const Vec3 scale{dice.Between(kind.min_scale.x, kind.max_scale.x),
                       dice.Between(kind.min_scale.y, kind.max_scale.y),
                       dice.Between(kind.min_scale.z, kind.max_scale.z)};
      const RoutePose pose = geometry.PoseAt(from + (to - from) * (i + 0.5f) / count);
      Vec3 spot = pose.position + pose.right * (side * (row_m + 0.5f * scale.x));
      spot.y = ground.HeightAt(spot.x, spot.z) - kSink_m;
      if (!KeepsClear(spot, 0.5f * scale.x, area)) continue;
      Mat4 transform = glm::translate(Mat4(1.0f), spot - chunk.origin);
      transform = glm::rotate(transform, glm::radians(pose.heading_deg), kUp);
      chunk.layers[kind.layer].Append(SceneryPieceMesh(kind), glm::scale(transform, scale));
    }
  }
}

// Keeps a footprint `size_m` (x across, z along) at `spot` turned to `heading_deg` clear.
void KeepClearBox(SceneryArea& area, Vec3 spot, float heading_deg, Vec2 size_m) {
  const Vec3 along = HeadingDirection(heading_deg), across = RightOfHeading(heading_deg);
  for (float x = -0.5f; x <= 0.5f; x += 0.25f) {
    for (float z = -0.5f; z <= 0.5f; z += 0.25f)
      area.clear_spots.push_back(spot + across * (x * size_m.x) + along * (z * size_m.y));
  }
}

// A name board on posts facing the track from `side`, `out_m` from it at `at_m`, its face a
// child drawn with the name's texture.
void AddNameBoard(SceneObject& parent, const RouteGeometry& geometry, float at_m, float side,
                  float out_m, const std::string& texture) {
  const RoutePose pose = geometry.PoseAt(at_m);
  Scene& scene = parent.GetScene();
  SceneObject& board = scene.CreateObject(kNameBoard, &parent);
  board.SetPosition(pose.position + pose.right * (side * out_m) +
                    kUp * (kRailTop_m + kPlatformHeight_m));
  // The face looks down its object's -z: turned away from the track, it looks at it.
  board.SetRotation(EulerDegrees({0.0f, pose.heading_deg + side * 90.0f, 0.0f}));
  board.AddComponent<MeshRenderer>(kNameBoardMesh, Paint(kWhite));
  SceneObject& face = scene.CreateObject(kNameBoardFace, &board);
  face.SetLocalPosition({0.0f, kNameBoardCentre_m, -kNameBoardFaceAhead_m});
  face.SetLocalScale({kNameBoardWidth_m, kNameBoardWidth_m / kNameBoardAspect, 1.0f});
  Material material;
  material.texture = texture;
  face.AddComponent<MeshRenderer>(kNameBoardFaceMesh, material);
}

// A building behind each platform and its name on boards at the platform's back edge.
void DressStations(SceneObject& parent, const LevelDefinition& level, const RouteGeometry& geometry,
                   const GroundGrid& ground, SceneryArea& area, const ThemeStyle& style,
                   LevelMeshes& meshes) {
  if (level.stations.empty()) return;
  const Vec3 origin = geometry.PoseAt(level.stations.front().at_m).position;
  MeshData buildings;
  const SceneryKind& kind = style.station_building;
  for (size_t i = 0; i < level.stations.size(); ++i) {
    const StationEvent& station = level.stations[i];
    const float side = station.side == Side::kRight ? 1.0f : -1.0f;
    const float middle = 0.5f * (station.at_m + station.ZoneEnd_m());
    const RoutePose pose = geometry.PoseAt(middle);
    const float back_m = kPlatformEdge_m + kPlatformWidth_m;
    // Stepped back further while a camera would stand inside it (the tour's view of the
    // platform, a bridge view).
    float building_out_m = back_m + kBuildingBehind_m + 0.5f * kind.min_scale.x;
    for (int attempt = 0; attempt < kTriesPerPiece; ++attempt) {
      const Vec3 centre = pose.position + pose.right * (side * building_out_m);
      const bool clear =
          std::none_of(area.clear_spots.begin(), area.clear_spots.end(), [&](const Vec3& p) {
            const Vec3 d = p - centre;
            return std::abs(glm::dot(d, pose.right)) < 0.5f * kind.min_scale.x + kCameraRoom_m &&
                   std::abs(glm::dot(d, HeadingDirection(pose.heading_deg))) <
                       0.5f * kind.min_scale.z + kCameraRoom_m;
          });
      if (clear) break;
      building_out_m += kind.min_scale.x + 2.0f * kCameraRoom_m;
    }
    Vec3 spot = pose.position + pose.right * (side * building_out_m);
    spot.y = ground.HeightAt(spot.x, spot.z) - kSink_m;
    // Its front (-x) faces the track.
    const float yaw = pose.heading_deg + (side > 0.0f ? 0.0f : 180.0f);
    buildings.Append(SceneryPieceMesh(kind),
                     Placement(spot - origin, {0.0f, yaw, 0.0f}, kind.min_scale));
    KeepClearBox(area, spot, pose.heading_deg, {kind.min_scale.x + 4.0f, kind.min_scale.z + 4.0f});

    if (style.station_names.empty()) continue;
    const auto pick = static_cast<size_t>(level.level_data.mi_Level * 3) + i;
    const std::string texture = NameBoardTexture(
        TextureLibrary::Shared(), style.station_names[pick % style.station_names.size()]);
    const float out_m = back_m - kBoardInsideBack_m;
    const float from = std::max(0.0f, station.PlatformStart_m());
    const float to = std::min(geometry.Length_m(), station.PlatformEnd_m());
    if (to - from < kShortPlatform_m) {
      AddNameBoard(parent, geometry, middle, side, out_m, texture);
    } else {
      for (const float at : {from + kBoardFromEnd_m, to - kBoardFromEnd_m})
        AddNameBoard(parent, geometry, at, side, out_m, texture);
    }
  }
  SceneObject& object = parent.GetScene().CreateObject(kStationBuilding, &parent);
  object.SetPosition(origin);
  object.AddComponent<MeshRenderer>(meshes.Register(kStationBuildingMesh, std::move(buildings)));
}

// Whether the line at `at_m` may run between walls: away from stations, crossings, junctions
// and bridges.
bool WallsMayStand(const LevelDefinition& level, const std::vector<LineCrossing>& crossings,
                   float at_m) {
  const auto near = [at_m](float event_m, float keep_off_m) {
    return std::abs(event_m - at_m) < keep_off_m;
  };
  for (const StationEvent& station : level.stations) {
    if (at_m > station.PlatformStart_m() - kWallKeepOff_m &&
        at_m < station.End_m() + kWallKeepOff_m)
      return false;
  }
  for (const LevelCrossingEvent& crossing : level.crossings) {
    if (near(crossing.at_m, kWallKeepOff_m)) return false;
  }
  for (const JunctionEvent& junction : level.junctions) {
    if (near(junction.at_m, kWallKeepOffJunction_m)) return false;
  }
  for (const LineCrossing& crossing : crossings) {
    if (near(crossing.at_m, kWallKeepOffJunction_m)) return false;
  }
  return true;
}

// `points` with those left out that lie within `tolerance_m` of the straight between their
// neighbours kept, no two kept further apart than `longest_m`.
std::vector<Vec3> Straightened(const std::vector<Vec3>& points, float longest_m,
                               float tolerance_m) {
  if (points.size() < 3) return points;
  std::vector<Vec3> kept{points.front()};
  size_t from = 0;
  for (size_t to = 2; to < points.size(); ++to) {
    const Vec3 a = points[from], b = points[to];
    bool straight = glm::distance(a, b) <= longest_m;
    for (size_t i = from + 1; straight && i < to; ++i) {
      const Vec3 ab = b - a;
      const Vec3 off = points[i] - a - ab * (glm::dot(points[i] - a, ab) / glm::dot(ab, ab));
      straight = glm::length(off) <= tolerance_m;
    }
    if (!straight) {
      from = to - 1;
      kept.push_back(points[from]);
    }
  }
  kept.push_back(points.back());
  return kept;
}

// Walls close on the line in runs over the middle of the route: a walled cutting in the city.
void BuildWalls(SceneObject& parent, const LevelDefinition& level, const RouteGeometry& geometry,
                const std::vector<LineCrossing>& crossings, LevelMeshes& meshes) {
  const float length = geometry.Length_m();
  const Vec3 origin = geometry.PoseAt(kWallFrom * length).position;
  MeshData walls;
  std::vector<Vec3> run;
  const auto finish = [&] {
    if (run.size() * kWallStep_m >= kWallMinRun_m) {
      run = Straightened(run, kWallPiece_m, kWallStraight_m);
      for (const float side : {-1.0f, 1.0f}) {
        const float inner = side * kWallInner_m, outer = side * kWallOuter_m;
        // A closed section, counter-clockwise whichever side it stands.
        const std::array<Vec2, 5> section =
            side > 0.0f ? std::array<Vec2, 5>{Vec2(inner, kWallBottom_m),
                                              Vec2(outer, kWallBottom_m), Vec2(outer, kWallTop_m),
                                              Vec2(inner, kWallTop_m), Vec2(inner, kWallBottom_m)}
                        : std::array<Vec2, 5>{Vec2(outer, kWallBottom_m),
                                              Vec2(inner, kWallBottom_m), Vec2(inner, kWallTop_m),
                                              Vec2(outer, kWallTop_m), Vec2(outer, kWallBottom_m)};
        walls.Append(ExtrudeMesh(run, section));
      }
    }
    run.clear();
  };
  for (float at = kWallFrom * length; at <= kWallTo * length; at += kWallStep_m) {
    if (WallsMayStand(level, crossings, at)) {
      run.push_back(geometry.PoseAt(at).position - origin);
    } else {
      finish();
    }
  }
  finish();
  if (walls.Empty()) return;
  SceneObject& object = parent.GetScene().CreateObject(kWalls, &parent);
  object.SetPosition(origin);
  object.AddComponent<MeshRenderer>(meshes.Register(kWallsMesh, std::move(walls)),
                                    Paint(kWallColor));
}

// Hills (dunes, mountains, towers) all round the box that holds the level's tracks.
void BuildHorizon(SceneObject& parent, const LevelDefinition& level, const GroundGrid& ground,
                  const SceneryArea& area, const ThemeStyle& style, LevelMeshes& meshes) {
  if (style.horizon_kinds.empty() || area.track_points.empty()) return;
  Dice dice(0x407ull * static_cast<uint64_t>(level.level_data.mi_Level + 1));
  Vec2 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  for (const Vec3& p : area.track_points) {
    lo = glm::min(lo, Vec2(p.x, p.z));
    hi = glm::max(hi, Vec2(p.x, p.z));
  }
  lo -= Vec2(kHorizonMargin_m);
  hi += Vec2(kHorizonMargin_m);
  const Vec3 origin(0.5f * (lo.x + hi.x), 0.0f, 0.5f * (lo.y + hi.y));
  const std::array<Vec2, 4> corners{lo, Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)};
  MeshData horizon;
  for (size_t c = 0; c < corners.size(); ++c) {
    const Vec2 a = corners[c], b = corners[(c + 1) % corners.size()];
    const Vec2 outward = glm::normalize(Vec2(b.y - a.y, a.x - b.x));
    const int steps = std::max(1, static_cast<int>(glm::distance(a, b) / kHorizonStep_m));
    for (int i = 0; i < steps; ++i) {
      const SceneryKind& kind = Pick(style.horizon_kinds, dice);
      const Vec3 scale{dice.Between(kind.min_scale.x, kind.max_scale.x),
                       dice.Between(kind.min_scale.y, kind.max_scale.y),
                       dice.Between(kind.min_scale.z, kind.max_scale.z)};
      const Vec2 at = a + (b - a) * ((i + dice.Unit()) / steps) +
                      outward * dice.Between(0.0f, kHorizonJitter_m);
      const Vec3 spot(at.x, ground.HeightAt(at.x, at.y) - kSink_m, at.y);
      horizon.Append(SceneryPieceMesh(kind),
                     Placement(spot - origin, {0.0f, dice.Between(0.0f, 360.0f), 0.0f}, scale));
    }
  }
  SceneObject& object = parent.GetScene().CreateObject(kHorizon, &parent);
  object.SetPosition(origin);
  object.AddComponent<MeshRenderer>(meshes.Register(kHorizonMesh, std::move(horizon)));
}

// A pier out into the sea from the shore beside the last station, across the line from its
// platform, boats moored along it and a warehouse where it meets the land.
void BuildHarbour(SceneObject& parent, const LevelDefinition& level, const RouteGeometry& geometry,
                  const GroundGrid& ground, SceneryArea& area, const ThemeStyle& style, float sea_m,
                  LevelMeshes& meshes) {
  if (style.sea_drop_m <= 0.0f || level.stations.empty()) return;
  const StationEvent& station = level.stations.back();
  const float side = station.side == Side::kRight ? -1.0f : 1.0f;
  const RoutePose pose = geometry.PoseAt(0.5f * (station.at_m + station.ZoneEnd_m()));
  const Vec3 out = pose.right * side;
  float shore_m = -1.0f;
  for (float d = kShoreSearchFrom_m; d <= kShoreSearchTo_m; d += kShoreStep_m) {
    const Vec3 p = pose.position + out * d;
    if (ground.HeightAt(p.x, p.z) < sea_m - kSink_m) {
      shore_m = d;
      break;
    }
  }
  if (shore_m < 0.0f) return;
  const float from_m = std::max(kSceneryClearance_m + kPierWidth_m, shore_m - kPierOnLand_m);
  const float to_m = shore_m + kPierOut_m;
  for (float d = from_m; d <= to_m; d += kShoreStep_m) {
    if (!KeepsClear(pose.position + out * d, kPierWidth_m, area)) return;
  }
  const float heading = glm::degrees(std::atan2(out.x, out.z));
  const Vec3 origin = pose.position + out * shore_m;
  const float deck_y = sea_m + kPierDeck_m;
  MeshData harbour;
  const Vec3 middle = pose.position + out * (0.5f * (from_m + to_m));
  harbour.Append(BoxMesh({kPierWidth_m, 0.6f, to_m - from_m}),
                 Placement(Vec3(middle.x, deck_y - 0.3f, middle.z) - origin, {0.0f, heading, 0.0f}),
                 kPierColor);
  for (float d = shore_m; d <= to_m; d += 10.0f) {
    for (const float x : {-0.4f, 0.4f}) {
      const Vec3 pile = pose.position + out * d + RightOfHeading(heading) * (x * kPierWidth_m);
      harbour.Append(CylinderMesh(0.25f, 4.0f, 6),
                     Placement(Vec3(pile.x, deck_y - 2.2f, pile.z) - origin, Vec3(0.0f)),
                     kPileColor);
    }
  }
  const SceneryKind boat{"boat", kBoatColors[0]};
  for (size_t b = 0; b < kBoatColors.size(); ++b) {
    const float x = (b % 2 ? -1.0f : 1.0f) * (0.5f * kPierWidth_m + 3.0f);
    const Vec3 at = pose.position + out * (shore_m + 25.0f + 18.0f * static_cast<float>(b)) +
                    RightOfHeading(heading) * x;
    harbour.Append(SceneryPieceMesh(boat),
                   Placement(Vec3(at.x, sea_m - 0.4f, at.z) - origin,
                             {0.0f, heading + 8.0f * x, 0.0f}, {3.5f, 2.6f, 10.0f}),
                   kBoatColors[b]);
  }
  const SceneryKind warehouse{"warehouse", kWarehouseColor};
  const Vec3 shed = pose.position + out * from_m + RightOfHeading(heading) * 14.0f;
  if (KeepsClear(shed, 10.0f, area)) {
    harbour.Append(
        SceneryPieceMesh(warehouse),
        Placement(Vec3(shed.x, ground.HeightAt(shed.x, shed.z) - kSink_m, shed.z) - origin,
                  {0.0f, heading, 0.0f}, {14.0f, 7.0f, 18.0f}));
    KeepClearBox(area, shed, heading, {18.0f, 22.0f});
  }
  for (float d = from_m; d <= to_m; d += kShoreStep_m)
    area.clear_spots.push_back(pose.position + out * d);
  SceneObject& object = parent.GetScene().CreateObject(kHarbour, &parent);
  object.SetPosition(origin);
  object.AddComponent<MeshRenderer>(meshes.Register(kHarbourMesh, std::move(harbour)));
}

// A few windmills beside the line, turning, each facing the track. They have their own dice, so
// the rest of the scenery stays as it was.
void PlaceWindmills(SceneObject& parent, const LevelDefinition& level,
                    const RouteGeometry& geometry, const GroundGrid& ground,
                    const SceneryArea& area, float share) {
  Dice dice(0x3d11ull * static_cast<uint64_t>(level.level_data.mi_Level + 1));
  const float length = geometry.Length_m();
  const int count = Thinned(std::max(1, static_cast<int>(length / kWindmillSpacing_m)), share);
  Scene& scene = parent.GetScene();
  for (int i = 0; i < count; ++i) {
    for (int attempt = 0; attempt < kTriesPerPiece; ++attempt) {
      const RoutePose pose =
          geometry.PoseAt(length * (static_cast<float>(i) + dice.Unit()) / count);
      const float side = dice.Unit() < 0.5f ? -1.0f : 1.0f;
      Vec3 spot =
          pose.position + pose.right * (side * dice.Between(kWindmillMin_m, kWindmillMax_m));
      spot.y = ground.HeightAt(spot.x, spot.z) - kSink_m;
      if (!KeepsClear(spot, kWindmillFootprint_m, area)) continue;
      SceneObject& windmill = scene.CreateObject(kWindmill, &parent);
      windmill.SetPosition(spot);
      windmill.LookAt(Vec3(pose.position.x, spot.y, pose.position.z));
      windmill.AddComponent<MeshRenderer>(kWindmillTowerMesh, Paint(kWindmillColor));
      SceneObject& rotor = scene.CreateObject(kWindmillRotor, &windmill);
      rotor.SetLocalPosition({0.0f, kWindmillHubHeight_m, 0.8f});
      rotor.AddComponent<MeshRenderer>(kWindmillRotorMesh, Paint(kWindmillColor));
      rotor.AddComponent<game::RotateObject>().rot_speed_z = kRotorTurn_degps;
      break;
    }
  }
}

}  // namespace

void DressLevel(SceneObject& parent, const LevelDefinition& level, const RouteGeometry& geometry,
                const GroundGrid& ground, SceneryArea& area, const ThemeStyle& style,
                const std::vector<LineCrossing>& crossings, LevelMeshes& meshes,
                float scenery_share) {
  BuildLineCrossings(parent, crossings, geometry, ground, style, meshes, area);
  DressStations(parent, level, geometry, ground, area, style, meshes);
  if (style.walled_section) BuildWalls(parent, level, geometry, crossings, meshes);
  const float sea_m = ground.FlatHeight_m() + style.sea_drop_m - kSeaUnderFlatGround_m;
  BuildHarbour(parent, level, geometry, ground, area, style, sea_m, meshes);
  BuildHorizon(parent, level, ground, area, style, meshes);

  Dice dice(0x5ce9e4ull * static_cast<uint64_t>(level.level_data.mi_Level + 1));
  const float length = geometry.Length_m();
  const int chunks = std::max(1, static_cast<int>(std::ceil(length / kSceneryChunk_m)));
  for (int c = 0; c < chunks; ++c) {
    const float from = length * c / chunks;
    const float to = length * (c + 1) / chunks;
    Chunk chunk{geometry.PoseAt(0.5f * (from + to)).position, {}};
    Line(chunk, style.line_kinds, Thinned(style.line_per_chunk, scenery_share), from, to,
         kLineRow_m, geometry, ground, area, dice);
    Scatter(chunk, style.near_kinds, Thinned(2 * style.near_per_chunk, scenery_share), from, to,
            kNearMin_m, kNearMax_m, geometry, ground, area, dice);
    Scatter(chunk, style.far_kinds, Thinned(style.far_per_chunk, scenery_share), from, to,
            kFarMin_m, kFarMax_m, geometry, ground, area, dice);
    for (auto& [layer, mesh] : chunk.layers) {
      const std::string name = meshes.Register(
          kChunkMeshPrefix + std::to_string(c) + "_" + std::to_string(layer), std::move(mesh));
      SceneObject& object =
          parent.GetScene().CreateObject(kChunkPrefix + std::to_string(c), &parent);
      object.SetLayer(layer);
      object.SetPosition(chunk.origin);
      object.AddComponent<MeshRenderer>(name);
    }
  }
  PlaceWindmills(parent, level, geometry, ground, area, scenery_share);
}

}  // namespace sw
