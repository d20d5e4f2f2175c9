#pragma once
// The ground of one level: a height field over the route's surroundings that carries the track
// (a little under the rails along the whole route) and falls away to the scene's flat ground
// further out, so that no stretch of track floats or sinks where the route climbs or falls.
// Heights are on a square grid of kGroundCell_m; between grid points they are bilinear; outside
// the grid they are the flat ground's.

#include <vector>

#include "content/level/route_geometry.h"
#include "platform/render/mesh_data.h"

namespace sw {

inline constexpr float kGroundCell_m = 20.0f;
// The ground lies this far under the rails beside the track.
inline constexpr float kGroundUnderRails_m = 0.3f;
// It follows the track out to kGroundFollow_m and meets the flat ground at kGroundReach_m.
inline constexpr float kGroundFollow_m = 60.0f;
inline constexpr float kGroundReach_m = 250.0f;

class GroundGrid {
 public:
  GroundGrid(const RouteGeometry& route, float flat_height_m);

  float HeightAt(float x, float z) const;
  // The grid as a mesh facing up, in world space minus `origin`, white. Where the ground lies
  // flat, a block of cells has vertices only on its border (its normals point straight up, as
  // they would with every grid point).
  MeshData Mesh(Vec3 origin) const;

 private:
  // True when every grid point from (ix0, iz0) to (ix1, iz1), and one point further round, lies
  // at the flat height: then no normal there leans.
  bool FlatAround(int ix0, int iz0, int ix1, int iz1) const;
  float At(int ix, int iz) const { return heights_[static_cast<size_t>(iz * columns_ + ix)]; }

  float flat_height_m_;
  Vec2 min_{0.0f};  // world x, z of grid point (0, 0)
  int columns_ = 0;
  int rows_ = 0;
  std::vector<float> heights_;  // row by row, x fastest
};

}  // namespace sw
