#pragma once
// The meshes theme scenes are drawn with.
//  - Props, registered once by name (RegisterPropMeshes): "platform" (coping and a yellow line
//    along both long edges, its top at y = 1), "crate", "boulder", "car" (a hatchback, its
//    wheels round at a road car's size, RoadCar) and "ground_plane" are unit shapes standing on
//    their origin (1 m across, base at y = 0, +z along the track) sized by their object's scale;
//    "shelter" (the same from either side), "buffer_stop" (buffers towards -z at the trains'
//    buffer height) and "speed_sign" are full size, and so are the level crossing's
//    "crossing_sign" (a cross-buck on its post), "barrier_post" and "barrier_arm" (a unit arm
//    from its pivot along +z, sized by its object's z scale), and the passengers'
//    "passenger_body" (legs, coat and arms, for the clothes' colour) and "passenger_head" (face,
//    hair, neck and hands, for the skin's), both facing +z. A windmill is a "windmill_tower"
//    (its nacelle at kWindmillHubHeight_m, facing +z) and a "windmill_rotor" of three blades
//    turning about its z axis, centred on the hub. A station's "name_board" is two posts and a
//    dark frame, full size, for a board kNameBoardAspect wide; its "name_board_face" is a unit
//    quad looking down -z, uv 0..1, for the name's texture, scaled to the board. The
//    "crossing_road" is a unit slab with its top at y = 0. All are white or shades of it, for the
//    material's colour to tint, but the sign: it is grey, with its face looking down -z (towards an
//    oncoming train) for a face texture, which reads upright and unmirrored from there.
//  - Scenery pieces: one unit mesh per kind (base at y = 0, 1 m across), in the kind's colours,
//    for merging into a chunk.
//  - Track: rails and ballast along a polyline, and its sleepers, in the colours of the real
//    thing, in the frame of the object that draws them (world points minus `origin`). A line
//    laid in several polylines stays whole: each takes the line's direction at its ends (`ends`),
//    so neighbours share their end cross-section, and the length of line before it (`phase_m`),
//    so the sleepers keep their spacing across the joint.
//  - Level meshes: track, ground and scenery made for one level and registered under its names
//    (LevelMeshes). Only the level being played is ever drawn, so a theme scene makes them for
//    that level alone and first empties those made for the level before (ReleaseLevelMeshes),
//    which keeps the memory for meshes to one level's worth however many levels there are.

#include <span>
#include <string>
#include <string_view>

#include "content/scenes/theme_style.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_shapes.h"

namespace sw {

class MeshLibrary;

inline constexpr char kPlatformMesh[] = "platform";
inline constexpr char kShelterMesh[] = "shelter";
inline constexpr char kBufferStopMesh[] = "buffer_stop";
inline constexpr char kSpeedSignMesh[] = "speed_sign";
inline constexpr char kCrateMesh[] = "crate";
inline constexpr char kBoulderMesh[] = "boulder";
inline constexpr char kCarMesh[] = "car";
inline constexpr char kGroundMesh[] = "ground_plane";
inline constexpr char kRoadMesh[] = "crossing_road";
inline constexpr char kCrossingSignMesh[] = "crossing_sign";
inline constexpr char kBarrierPostMesh[] = "barrier_post";
inline constexpr char kBarrierArmMesh[] = "barrier_arm";
inline constexpr char kPassengerBodyMesh[] = "passenger_body";
inline constexpr char kPassengerHeadMesh[] = "passenger_head";
inline constexpr char kNameBoardMesh[] = "name_board";
inline constexpr char kNameBoardFaceMesh[] = "name_board_face";
// The board's width and the height of its middle over its foot; the face stands
// kNameBoardFaceAhead_m in front of the board's origin (towards -z).
inline constexpr float kNameBoardWidth_m = 3.6f;
inline constexpr float kNameBoardCentre_m = 2.3f;
inline constexpr float kNameBoardFaceAhead_m = 0.06f;
inline constexpr char kWindmillTowerMesh[] = "windmill_tower";
inline constexpr char kWindmillRotorMesh[] = "windmill_rotor";
inline constexpr float kWindmillHubHeight_m = 14.0f;

inline constexpr float kRailGauge_m = 1.435f;
inline constexpr float kSleeperSpacing_m = 1.0f;

// Registers the props the library does not hold yet.
void RegisterPropMeshes(MeshLibrary& library);
// The unit mesh of a kind of scenery, made once per kind.
const MeshData& SceneryPieceMesh(const SceneryKind& kind);
MeshData RailsMesh(std::span<const Vec3> points, Vec3 origin, PathEnds ends = {});
MeshData SleepersMesh(std::span<const Vec3> points, Vec3 origin, float phase_m = 0.0f);

class LevelMeshes {
 public:
  explicit LevelMeshes(std::string prefix) : prefix_(std::move(prefix)) {}
  // Registers `mesh` in the shared library as the prefix + `name`; returns that name.
  std::string Register(std::string_view name, MeshData mesh);

 private:
  std::string prefix_;
};
// Empties every mesh registered through a LevelMeshes so far.
void ReleaseLevelMeshes();

}  // namespace sw
