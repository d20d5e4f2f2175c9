#pragma once
// The ground of one level: a height field over the route's surroundings that carries the track
// (a little under the rails along the whole route) and falls away to the scene's flat ground
// further out, so that no stretch of track floats or sinks where the route climbs or falls.
// Channels (a river, a gully under a bridge) cut through it, the track included: the line
// crosses them on bridges. Heights are on a square grid of kGroundCell_m reaching
// kGroundExtent_m round the route; between grid points they are bilinear; outside the grid
// they are the flat ground's.

#include <span>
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
// The grid reaches this far round the route, past the hills that close the horizon.
inline constexpr float kGroundExtent_m = 700.0f;

// A channel in the ground along `line` (x, z): its bed at `bed_m` within `half_width_m` of the
// line, its banks rising from there at `bank_slope` (height per metre) to the ground around.
struct GroundChannel {
  std::vector<Vec2> line;
  float bed_m = 0.0f;
  float half_width_m = 10.0f;
  float bank_slope = 0.3f;
};

// The x, z rectangle a route's grid covers, all of it.
struct GroundRect {
  Vec2 lo{0.0f};
  Vec2 hi{0.0f};
};
GroundRect GroundCovered(const RouteGeometry& route);

class GroundGrid {
 public:
  GroundGrid(const RouteGeometry& route, float flat_height_m,
             std::span<const GroundChannel> channels = {});

  float HeightAt(float x, float z) const;
  // The height the ground falls to away from the line.
  float FlatHeight_m() const { return flat_height_m_; }
  // The grid as a mesh facing up, in world space minus `origin`, white. Where the ground lies
  // flat, a block of cells has vertices only on its border (its normals point straight up, as
  // they would with every grid point). `without_flat_blocks` leaves those blocks out, for ground
  // under a sea that covers it: drawn, it would only cost the sea's pixels a second layer.
  MeshData Mesh(Vec3 origin, bool without_flat_blocks = false) const;

 private:
  // True when every grid point from (ix0, iz0) to (ix1, iz1), and one point further round, lies
  // at the flat height: then no normal there leans.
  bool FlatAround(int ix0, int iz0, int ix1, int iz1) const;
  void Cut(const GroundChannel& channel);
  float At(int ix, int iz) const { return heights_[static_cast<size_t>(iz * columns_ + ix)]; }

  float flat_height_m_;
  Vec2 min_{0.0f};  // world x, z of grid point (0, 0)
  int columns_ = 0;
  int rows_ = 0;
  std::vector<float> heights_;  // row by row, x fastest
};

}  // namespace sw
