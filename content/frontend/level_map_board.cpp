/*
 * Generates the level map as one coloured mesh and fixes where the level buttons stand. BoardMesh
 * lays the five regions side by side, each a ground slab with scattered props, then draws the path
 * as straight strips from button to button. PathYAt is the shared curve: buttons sit on it and
 * props keep clear of it. The scatter is a pure function of its indices, so the board comes out
 * the same each time. Heights out from the face are subtracted from z, since the camera is on the
 * smaller-z side.
 */
#include "content/frontend/level_map_board.h"

#include <array>
#include <cmath>

#include "platform/render/mesh_shapes.h"

namespace sw::level_map {
namespace {

constexpr float kPathY = 1.0f;
// With kPathY at 1.0 the path stays between y = -1.1 and 3.1, well inside the board's -5.5 to 7.5.
constexpr float kPathSwing = 2.1f;
constexpr float kPathWave = 0.8f;  // radians per level
constexpr float kPathWidth = 0.32f;
constexpr float kClearOfPath = 1.4f;  // props keep this far from the path
// 10 levels of 2.4 make a region 24 units wide, so the five regions fill the board's 120. Changing
// the level counts means changing kRegions to match.
constexpr float kRegionWidth = kLevelsPerRegion * kLevelSpacing;
constexpr int kPropsPerRegion = 40;

constexpr Vec4 kPathColor{0.96f, 0.9f, 0.72f, 1.0f};
constexpr Vec4 kPathEdge{0.45f, 0.33f, 0.2f, 1.0f};

enum class Region { kDesert, kSnow, kIsland, kCity, kCountryside };

struct RegionLook {
  Region region;
  Vec4 ground;
};

// The position in this array is also the place on the board: AddRegion uses the index both to pick
// the look and to set the left edge.
constexpr std::array<RegionLook, 5> kRegions{{
    {Region::kDesert, {0.9f, 0.76f, 0.48f, 1.0f}},
    {Region::kSnow, {0.68f, 0.77f, 0.88f, 1.0f}},
    {Region::kIsland, {0.2f, 0.5f, 0.78f, 1.0f}},  // the sea; the island is a prop
    {Region::kCity, {0.56f, 0.57f, 0.6f, 1.0f}},
    {Region::kCountryside, {0.46f, 0.72f, 0.32f, 1.0f}},
}};

float PathYAt(float x) {
  // Taking off 0.5 undoes the half step in LevelButtonPosition, so at a button the sine's argument
  // is 0.8 * (level - 1). Level 1 gives 0 and y = 1.0; level 3 gives 1.6 and y of about 3.1.
  return kPathY + kPathSwing * std::sin(kPathWave * (x / kLevelSpacing - 0.5f));
}

// A repeatable scatter: the k-th value in 0..1 of a sequence seeded per region.
float Scatter(int region, int k, int axis) {
  const float v =
      std::sin(static_cast<float>(region * 977 + k * 131 + axis * 59) * 12.9898f) * 43758.5453f;
  // Subtracting the floor brings negative values into range too: -0.25 becomes 0.75.
  return v - std::floor(v);
}

// Stands `part` on the board at (x, y), `height` out from its face.
void Put(MeshData& board, const MeshData& part, float x, float y, Vec4 color, Vec3 scale = Vec3(1),
         float height = 0.0f) {
  board.Append(part, Placement({x, y, kBoardFaceZ - height}, Vec3(0.0f), scale), color);
}

// A disc lying on the face (a cylinder turned to face the camera).
void Disc(MeshData& board, float x, float y, Vec2 radii, Vec4 color, float height) {
  static const MeshData disc = CylinderMesh(1.0f, 1.0f, 20, Shading::kFlat);
  // The quarter turn about x points the cylinder's axis at the camera, so the scale's y is the
  // thickness and its z becomes the disc's extent up the board.
  board.Append(
      disc, Placement({x, y, kBoardFaceZ - height}, {90.0f, 0.0f, 0.0f}, {radii.x, 0.04f, radii.y}),
      color);
}

void Box(MeshData& board, float x, float y, Vec3 size, Vec4 color) {
  static const MeshData box = BoxMesh(Vec3(1.0f));
  // Raising the centre by half the depth rests the back on the face: a box 0.16 deep spans z = 0
  // to -0.16.
  Put(board, box, x, y, color, size, 0.5f * size.z);
}

void Cactus(MeshData& board, float x, float y) {
  constexpr Vec4 kCactus{0.28f, 0.55f, 0.25f, 1.0f};
  Box(board, x, y, {0.16f, 0.7f, 0.16f}, kCactus);
  Box(board, x - 0.14f, y + 0.08f, {0.12f, 0.3f, 0.12f}, kCactus);
  Box(board, x + 0.14f, y - 0.02f, {0.12f, 0.26f, 0.12f}, kCactus);
}

void Pine(MeshData& board, float x, float y) {
  static const MeshData cone = ConeMesh(0.36f, 0.0f, 0.9f, 8, Shading::kFlat);
  Box(board, x, y - 0.5f, {0.1f, 0.2f, 0.1f}, {0.4f, 0.27f, 0.16f, 1.0f});
  Put(board, cone, x, y, {0.14f, 0.38f, 0.26f, 1.0f}, Vec3(1.0f), 0.2f);
  // The snow cap is the same cone at 0.45 scale, moved up and 0.05 nearer the camera so that it
  // shows in front of the green one.
  Put(board, cone, x, y + 0.3f, {0.96f, 0.98f, 1.0f, 1.0f}, Vec3(0.45f), 0.25f);
}

void Palm(MeshData& board, float x, float y) {
  static const MeshData frond = BarMesh({0.0f, 0.0f, 0.0f}, {0.5f, 0.12f, 0.0f}, {0.16f, 0.05f});
  Box(board, x, y - 0.25f, {0.09f, 0.6f, 0.09f}, {0.5f, 0.35f, 0.2f, 1.0f});
  for (const float turn : {0.0f, 70.0f, 150.0f, 215.0f, 290.0f}) {
    board.Append(frond, Placement({x, y + 0.06f, kBoardFaceZ - 0.15f}, {0.0f, 0.0f, turn}),
                 {0.2f, 0.62f, 0.25f, 1.0f});
  }
}

// A block of two or three buildings along a street.
void Building(MeshData& board, float x, float y, float k) {
  constexpr std::array<Vec4, 4> kWalls{{{0.72f, 0.35f, 0.28f, 1.0f},
                                        {0.42f, 0.58f, 0.78f, 1.0f},
                                        {0.86f, 0.78f, 0.6f, 1.0f},
                                        {0.6f, 0.6f, 0.66f, 1.0f}}};
  Box(board, x, y - 0.62f, {1.9f, 0.22f, 0.02f}, {0.3f, 0.3f, 0.33f, 1.0f});
  const int count = k < 0.5f ? 2 : 3;
  for (int b = 0; b < count; ++b) {
    // 7 is not the index of a region on the board, which keeps this sequence apart from the prop
    // scatter. `k` is cut to hundredths, so k = 0.42 draws values 42 and 43 for its two buildings.
    const float f = Scatter(7, static_cast<int>(k * 100.0f) + b, 3);
    // Multiplying by 3.99 rather than 4 keeps the index at 3 or less even if f reaches 1. The same
    // f sets height and depth, so taller buildings also stand out further.
    const Vec4 wall = kWalls[static_cast<size_t>(f * 3.99f)];
    const Vec3 size{0.5f, 0.55f + 0.45f * f, 0.3f + 0.8f * f};
    // Centres the row on x: two buildings stand at -0.3 and +0.3, three at -0.6, 0 and +0.6. At
    // 0.5 wide they leave gaps of 0.1.
    const float bx = x + (static_cast<float>(b) - 0.5f * static_cast<float>(count - 1)) * 0.6f;
    // The centre moves with the height so that every building's foot is at y - 0.5, just above the
    // street's top edge at y - 0.51.
    const float by = y - 0.5f + 0.5f * size.y;
    Box(board, bx, by, size, wall);
    // Smaller in outline but 0.02 deeper, so it shows as a darker panel on the front instead of
    // being hidden inside the wall.
    Box(board, bx, by, {size.x * 0.7f, size.y * 0.75f, size.z + 0.02f}, wall * 0.8f);
  }
}

void Farm(MeshData& board, float x, float y, float k) {
  const std::array<Vec4, 3> crops{
      {{0.93f, 0.8f, 0.3f, 1.0f}, {0.6f, 0.8f, 0.35f, 1.0f}, {0.62f, 0.45f, 0.28f, 1.0f}}};
  // 2.99 keeps the index within the three crops for k up to 1. k = 0.7 gives crop 2 and, being
  // over 0.5, a barn as well.
  Box(board, x, y, {1.4f, 0.9f, 0.02f}, crops[static_cast<size_t>(k * 2.99f)]);
  if (k > 0.5f) {
    Box(board, x + 0.3f, y + 0.15f, {0.4f, 0.3f, 0.25f}, {0.72f, 0.16f, 0.12f, 1.0f});
    Box(board, x + 0.3f, y + 0.15f, {0.44f, 0.1f, 0.3f}, {0.35f, 0.2f, 0.15f, 1.0f});
  }
}

void Prop(MeshData& board, Region region, float x, float y, float k) {
  switch (region) {
    case Region::kDesert:
      if (k < 0.45f) {
        Disc(board, x, y, {0.9f, 0.35f}, {0.82f, 0.64f, 0.36f, 1.0f}, 0.02f);
      } else {
        Cactus(board, x, y);
      }
      break;
    case Region::kSnow:
      Pine(board, x, y);
      break;
    case Region::kIsland:
      Palm(board, x, y);
      break;
    case Region::kCity:
      Building(board, x, y, k);
      break;
    case Region::kCountryside:
      Farm(board, x, y, k);
      break;
  }
}

void AddRegion(MeshData& board, int index) {
  const RegionLook& look = kRegions[static_cast<size_t>(index)];
  const float left = static_cast<float>(index) * kRegionWidth;
  const float centre = left + 0.5f * kRegionWidth;
  const float height = kBoardTop - kBoardBottom;
  static const MeshData slab = BoxMesh(Vec3(1.0f));
  // The slab is 0.5 deep and centred 0.25 behind the face, so its front lies exactly at
  // kBoardFaceZ.
  board.Append(slab,
               Placement({centre, 0.5f * (kBoardTop + kBoardBottom), kBoardFaceZ + 0.25f},
                         Vec3(0.0f), {kRegionWidth, height, 0.5f}),
               look.ground);
  if (look.region == Region::kIsland) {
    // The sand's radii are 11.2 by 4.4 and the grass's 10.6 by 3.8, which leaves a beach 0.6 wide
    // at the ends of both axes. The grass is set 0.01 nearer the camera so that it covers the
    // sand.
    Disc(board, centre, kPathY, {0.5f * kRegionWidth - 0.8f, 4.4f}, {0.93f, 0.85f, 0.6f, 1.0f},
         0.01f);
    Disc(board, centre, kPathY, {0.5f * kRegionWidth - 1.4f, 3.8f}, {0.36f, 0.66f, 0.3f, 1.0f},
         0.02f);
  }
  for (int k = 0; k < kPropsPerRegion; ++k) {
    // Keeps prop centres 0.6 from the region's sides and, below, 0.8 from the board's top and
    // bottom: region 0 uses x from 0.6 to 23.4 and y from -4.7 to 6.7.
    const float x = left + 0.6f + Scatter(index, k, 0) * (kRegionWidth - 1.2f);
    const float y = kBoardBottom + 0.8f + Scatter(index, k, 1) * (height - 1.6f);
    // The distance is measured straight up or down, not square to the path. A rejected spot is
    // dropped, not retried, so a region can hold fewer than 40 props, but the others keep their
    // places.
    if (std::abs(y - PathYAt(x)) < kClearOfPath) continue;
    // The island's props stay on the island.
    if (look.region == Region::kIsland && std::abs(y - kPathY) > 3.2f) continue;
    Prop(board, look.region, x, y, Scatter(index, k, 2));
  }
}

void AddPath(MeshData& board) {
  // Stops one short of kLevels because each strip joins a level to the next: 50 buttons, 49
  // strips.
  for (int32_t level = 1; level < kLevels; ++level) {
    const Vec3 from = LevelButtonPosition(level);
    const Vec3 to = LevelButtonPosition(level + 1);
    // BarMesh keeps its x level, so the strip runs along y turned into the board's plane.
    const Vec3 along = to - from;
    // From level 1 to 2 the step is 2.4 across and about 1.51 up, giving a strip about 2.83 long
    // turned by about 32 degrees.
    const float length = std::hypot(along.x, along.y);
    const float angle = glm::degrees(std::atan2(along.y, along.x));
    static const MeshData strip = BoxMesh(Vec3(1.0f));
    const Vec3 middle = 0.5f * (from + to);
    // The edge strip is 0.1 wider than the path and 0.02 further from the camera, so 0.05 of it
    // shows along each side.
    board.Append(strip,
                 Placement({middle.x, middle.y, kBoardFaceZ - 0.08f}, {0.0f, 0.0f, angle},
                           {length, kPathWidth + 0.1f, 0.03f}),
                 kPathEdge);
    board.Append(strip,
                 Placement({middle.x, middle.y, kBoardFaceZ - 0.1f}, {0.0f, 0.0f, angle},
                           {length, kPathWidth, 0.03f}),
                 kPathColor);
  }
}

}  // namespace

// The level is not checked: level 50 gives x = 118.8, inside the 120-wide board, but numbers
// outside 1..kLevels give places off it. The z of -0.3 puts buttons in front of the path strips.
Vec3 LevelButtonPosition(int32_t level) {
  const float x = (static_cast<float>(level) - 0.5f) * kLevelSpacing;
  return {x, PathYAt(x), kBoardFaceZ - 0.3f};
}

MeshData BoardMesh() {
  MeshData board;
  for (int index = 0; index < static_cast<int>(kRegions.size()); ++index)
    AddRegion(board, index);
  AddPath(board);
  return board;
}

}  // namespace sw::level_map
