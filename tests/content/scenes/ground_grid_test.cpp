// The ground's mesh where flat blocks far from the line stand in for their cells: it still lies on
// the height field, faces up and has no cracks where blocks meet full cells.

#include "content/scenes/ground_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace sw::test {
namespace {

constexpr float kFlat_m = -1.0f;

// Up the line, round a right-hand curve and up a slope: the corner it turns leaves a wide square
// of flat ground between the two legs, and the grid's rim is flat all round.
RouteGeometry LRoute() {
  Route route;
  route.start = {{0.0f, 5.0f, 0.0f}, 0.0f};
  route.pieces = {StraightPiece{800.0f}, ArcPiece{300.0f, 90.0f, Side::kRight},
                  SlopePiece{600.0f, 25.0f}, StraightPiece{400.0f}};
  return RouteGeometry(route);
}

TEST(GroundGridMesh, FlatBlocksKeepTheSurfaceOnTheHeightsFacingUpAndWithoutCracks) {
  const RouteGeometry route = LRoute();
  const GroundGrid ground(route, kFlat_m);
  const Vec3 origin(100.0f, 2.0f, -50.0f);
  const MeshData mesh = ground.Mesh(origin);
  ASSERT_EQ(mesh.Validate(), "");
  ASSERT_FALSE(mesh.Empty());

  const Bounds bounds = mesh.ComputeBounds();
  const Vec2 min = Vec2(bounds.min.x, bounds.min.z) + Vec2(origin.x, origin.z);
  const auto columns = static_cast<int>(std::lround(bounds.Size().x / kGroundCell_m)) + 1;
  const auto rows = static_cast<int>(std::lround(bounds.Size().z / kGroundCell_m)) + 1;
  EXPECT_LT(mesh.VertexCount(), static_cast<size_t>(columns * rows));

  using Point = std::pair<int, int>;
  std::vector<Point> grid(mesh.VertexCount());
  for (size_t v = 0; v < mesh.VertexCount(); ++v) {
    const Vec3 world = mesh.positions[v] + origin;
    ASSERT_NEAR(world.y, ground.HeightAt(world.x, world.z), 1e-3f) << "vertex " << v;
    const Vec2 cell = (Vec2(world.x, world.z) - min) / kGroundCell_m;
    grid[v] = {static_cast<int>(std::lround(cell.x)), static_cast<int>(std::lround(cell.y))};
    ASSERT_NEAR(cell.x, static_cast<float>(grid[v].first), 1e-3f) << "off the grid";
    ASSERT_NEAR(cell.y, static_cast<float>(grid[v].second), 1e-3f) << "off the grid";
  }

  // Each edge between grid points: how often each way round, and whether a block's.
  struct EdgeUse {
    int forward = 0;
    int backward = 0;
    bool block = false;
    bool cell = false;
  };
  std::map<std::pair<Point, Point>, EdgeUse> edges;
  constexpr float kCellArea_m2 = kGroundCell_m * kGroundCell_m;
  float area_m2 = 0.0f;
  size_t block_triangles = 0;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const uint32_t i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
    const Vec3 p[3] = {mesh.positions[i[0]], mesh.positions[i[1]], mesh.positions[i[2]]};
    const Vec3 face = glm::cross(p[1] - p[0], p[2] - p[0]);
    ASSERT_GT(face.y, 0.0f) << "triangle " << t / 3 << " faces down or is degenerate";
    area_m2 += 0.5f * face.y;
    const bool block = 0.5f * face.y > 0.6f * kCellArea_m2;  // wider than half a cell
    if (block) {
      ++block_triangles;
      // A block spans grid points that are not its vertices: they must lie flat in it too.
      for (const Vec3 at :
           {(p[0] + p[1] + p[2]) / 3.0f, 0.8f * p[0] + 0.1f * (p[1] + p[2]),
            0.8f * p[1] + 0.1f * (p[0] + p[2]), 0.8f * p[2] + 0.1f * (p[0] + p[1])}) {
        const Vec3 world = at + origin;
        ASSERT_NEAR(world.y, ground.HeightAt(world.x, world.z), 1e-3f)
            << "a flat block over ground that is not flat at " << world.x << ", " << world.z;
      }
      for (const uint32_t v : i)
        ASSERT_GT(mesh.normals[v].y, 1.0f - 1e-6f) << "a flat block's normal leans";
    }
    for (int k = 0; k < 3; ++k) {
      const Point a = grid[i[k]], b = grid[i[(k + 1) % 3]];
      EdgeUse& use = edges[std::minmax(a, b)];
      ++(a < b ? use.forward : use.backward);
      (block ? use.block : use.cell) = true;
    }
  }
  ASSERT_GT(block_triangles, 0u);
  // Covered once over: no gaps, no overlaps.
  EXPECT_NEAR(area_m2, static_cast<float>((columns - 1) * (rows - 1)) * kCellArea_m2,
              1e-4f * area_m2);

  // Watertight: every edge inside is shared, once each way round, by two triangles; one on
  // the grid's rim has only the one. A block edge meeting two cell edges (a T-junction) shows
  // as three edges used once.
  size_t rim = 0, seams = 0;
  for (const auto& [edge, use] : edges) {
    const auto [a, b] = edge;
    const bool on_rim = (a.first == b.first && (a.first == 0 || a.first == columns - 1)) ||
                        (a.second == b.second && (a.second == 0 || a.second == rows - 1));
    rim += on_rim ? 1 : 0;
    seams += use.block && use.cell ? 1 : 0;
    if (on_rim) {
      EXPECT_EQ(use.forward + use.backward, 1)
          << "rim edge " << a.first << "," << a.second << " - " << b.first << "," << b.second;
    } else {
      EXPECT_TRUE(use.forward == 1 && use.backward == 1)
          << "edge " << a.first << "," << a.second << " - " << b.first << "," << b.second
          << " used " << use.forward << " + " << use.backward << " times";
    }
  }
  EXPECT_EQ(rim, static_cast<size_t>(2 * (columns - 1 + rows - 1)));
  EXPECT_GT(seams, 0u) << "the route leaves no block beside full cells";
}

TEST(GroundGridMesh, UnderASeaTheFlatBlocksAreLeftOutAndEveryCellKept) {
  const RouteGeometry route = LRoute();
  const GroundGrid ground(route, kFlat_m);
  const Vec3 origin(0.0f);
  // Triangles wider than half a cell (blocks') and the others (cells').
  const auto count = [](const MeshData& mesh) {
    std::pair<int, int> blocks_and_cells{0, 0};
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      const Vec3 a = mesh.positions[mesh.indices[t]];
      const Vec3 face = glm::cross(mesh.positions[mesh.indices[t + 1]] - a,
                                   mesh.positions[mesh.indices[t + 2]] - a);
      ++(0.5f * face.y > 0.6f * kGroundCell_m * kGroundCell_m ? blocks_and_cells.first
                                                              : blocks_and_cells.second);
    }
    return blocks_and_cells;
  };
  const auto [blocks, cells] = count(ground.Mesh(origin));
  const MeshData wet = ground.Mesh(origin, true);
  ASSERT_EQ(wet.Validate(), "");
  EXPECT_GT(blocks, 0);
  EXPECT_EQ(count(wet), std::make_pair(0, cells));
}

}  // namespace
}  // namespace sw::test
