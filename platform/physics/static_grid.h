#pragma once
// The broadphase for colliders that do not move: a uniform grid over x and z (levels are long
// and flat), each cell listing the ids and bounds of the boxes that reach into it, so a query
// reads only the cells it covers. Boxes too big for the grid sit on a short list that every
// query visits.

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/box_geometry.h"

namespace sw {

class StaticGrid {
 public:
  static constexpr float kCell_m = 8.0f;
  // A box spanning more cells than this is kept on the oversized list instead.
  static constexpr int kMaxCells = 256;

  void Insert(int id, const Aabb& bounds);
  // `bounds` must be those given to Insert.
  void Remove(int id, const Aabb& bounds);
  // Calls visit(id) once for every id whose bounds overlap `bounds`.
  template <class Visit>
  void Query(const Aabb& bounds, Visit visit);

 private:
  struct Entry {
    Aabb bounds;
    int id;
  };
  struct Span {
    int x0, z0, x1, z1;
    int64_t Cells() const { return int64_t{x1 - x0 + 1} * int64_t{z1 - z0 + 1}; }
  };
  static Span SpanOf(const Aabb& bounds);
  static uint64_t Key(int x, int z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }
  bool FirstVisit(int id);
  template <class Visit>
  void VisitCell(const std::vector<Entry>& entries, const Aabb& bounds, bool spans_cells,
                 Visit& visit);

  std::unordered_map<uint64_t, std::vector<Entry>> cells_;
  std::vector<Entry> oversized_;
  std::vector<uint32_t> stamps_;  // by id: the query that last visited it
  uint32_t stamp_ = 0;
};

template <class Visit>
void StaticGrid::VisitCell(const std::vector<Entry>& entries, const Aabb& bounds, bool spans_cells,
                           Visit& visit) {
  for (const Entry& entry : entries) {
    // Only a query over several cells can meet one box twice.
    if (entry.bounds.Overlaps(bounds) && (!spans_cells || FirstVisit(entry.id))) visit(entry.id);
  }
}

template <class Visit>
void StaticGrid::Query(const Aabb& bounds, Visit visit) {
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0u);
    stamp_ = 1;
  }
  VisitCell(oversized_, bounds, false, visit);
  const Span span = SpanOf(bounds);
  const bool spans_cells = span.Cells() > 1;
  if (span.Cells() > int64_t{kMaxCells} * 4) {
    // A huge query: walking every filled cell is cheaper than every covered one.
    for (const auto& [key, entries] : cells_) {
      const int x = static_cast<int32_t>(key >> 32);
      const int z = static_cast<int32_t>(key & 0xffffffffu);
      if (x >= span.x0 && x <= span.x1 && z >= span.z0 && z <= span.z1) {
        VisitCell(entries, bounds, true, visit);
      }
    }
    return;
  }
  for (int x = span.x0; x <= span.x1; ++x) {
    for (int z = span.z0; z <= span.z1; ++z) {
      const auto it = cells_.find(Key(x, z));
      if (it != cells_.end()) VisitCell(it->second, bounds, spans_cells, visit);
    }
  }
}

}  // namespace sw
