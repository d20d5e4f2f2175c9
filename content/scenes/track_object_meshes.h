#pragma once
// The meshes of the signals and junctions of a level, registered once by name like the props
// (RegisterTrackObjectMeshes), in their own colours unless said otherwise:
//  - "signal_post": a mast 5.2 m tall standing on its origin, the backing of its lights facing -z
//    (towards an oncoming train); "signal_arm": the arm, 1.6 m from its pivot along -z, turned
//    about x to show the aspect (level at 0 degrees, raised at 90); "signal_lamp": a white ball
//    0.3 m across for the material to tint and light.
//  - "junction_lamp_board": the dark board the junction's three lamps sit on, on a post, its face
//    at x < 0 towards the lamps, large enough to read from the cab as the junction arms;
//    "junction_lamp": a white ball for its lamps, like "signal_lamp" but larger;
//    "junction_sign_left" and "junction_sign_right": a blue board on a
//    post facing -z with a white arrow to that side.
//  - "stop_board": the stop marker's board beside the track, on a post, facing -z: a white
//    square with a black border and a thick black bar across it, the sign of where to stop;
//    "stop_line": a white bar 3 m across the track, flat on the sleepers, for the material to
//    tint.

namespace sw {

class MeshLibrary;

inline constexpr char kSignalPostMesh[] = "signal_post";
inline constexpr char kSignalArmMesh[] = "signal_arm";
inline constexpr char kSignalLampMesh[] = "signal_lamp";
inline constexpr char kJunctionLampBoardMesh[] = "junction_lamp_board";
inline constexpr char kJunctionLampMesh[] = "junction_lamp";
inline constexpr char kJunctionSignLeftMesh[] = "junction_sign_left";
inline constexpr char kJunctionSignRightMesh[] = "junction_sign_right";
inline constexpr char kStopBoardMesh[] = "stop_board";
inline constexpr char kStopLineMesh[] = "stop_line";

// Where the signal's arm pivots above the post's origin, and how far out from the mast.
inline constexpr float kSignalHeadHeight_m = 4.6f;
// The junction board's face: its middle this high, this tall; its lamps this far apart across.
inline constexpr float kLampBoardHeight_m = 3.2f;
inline constexpr float kLampBoardFaceHeight_m = 1.6f;
inline constexpr float kLampBoardPitch_m = 0.9f;

// Registers those the library does not hold yet.
void RegisterTrackObjectMeshes(MeshLibrary& library);

}  // namespace sw
