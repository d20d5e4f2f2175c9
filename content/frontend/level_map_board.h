#pragma once
// The level map's board: a long flat map in the x-y plane, its face towards a camera looking
// along +z, in five regions from left to right in level order (desert, snow, green island, city,
// day countryside), each known by its ground colour and a few props, with the path that winds
// through the level buttons drawn on it. The layout of the buttons is fixed here so the board
// and the scene agree on it.

#include <cstdint>

#include "platform/core/math.h"
#include "platform/render/mesh_data.h"

namespace sw::level_map {

inline constexpr int32_t kLevels = 50;
inline constexpr int32_t kLevelsPerRegion = 10;
inline constexpr float kLevelSpacing = 2.4f;
inline constexpr float kBoardWidth = kLevels * kLevelSpacing;
inline constexpr float kBoardBottom = -5.5f;
inline constexpr float kBoardTop = 7.5f;
// The board's face; everything on it stands out towards the camera (smaller z).
inline constexpr float kBoardFaceZ = 0.0f;

// Where the button of `level` (1..kLevels) sits on the board's face.
Vec3 LevelButtonPosition(int32_t level);

// The board with its regions, props and path, in world units (its origin the world's).
MeshData BoardMesh();

}  // namespace sw::level_map
