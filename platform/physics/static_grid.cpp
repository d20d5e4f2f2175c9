/*
 * Files each box under every cell its x and z bounds touch, or on the oversized list when there
 * are too many. Insert and Remove work out that choice from the bounds alone, so both must be
 * given the same ones.
 */
#include "platform/physics/static_grid.h"

#include <algorithm>
#include <cmath>

namespace sw {

StaticGrid::Span StaticGrid::SpanOf(const Aabb& bounds) {
  auto cell = [](float v) {
    // Clamping lets NaN through, and converting it to int is undefined.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::floor(v / kCell_m), -1e8f, 1e8f));
  };
  return {cell(bounds.min.x), cell(bounds.min.z), cell(bounds.max.x), cell(bounds.max.z)};
}

// Stamps the id with the current query's number, so a box met again in another cell is turned
// down.
bool StaticGrid::FirstVisit(int id) {
  if (static_cast<size_t>(id) >= stamps_.size()) stamps_.resize(static_cast<size_t>(id) + 1, 0u);
  if (stamps_[static_cast<size_t>(id)] == stamp_) return false;
  stamps_[static_cast<size_t>(id)] = stamp_;
  return true;
}

void StaticGrid::Insert(int id, const Aabb& bounds) {
  const Span span = SpanOf(bounds);
  if (span.Cells() > kMaxCells) {
    oversized_.push_back({bounds, id});
    return;
  }
  for (int x = span.x0; x <= span.x1; ++x) {
    for (int z = span.z0; z <= span.z1; ++z)
      cells_[Key(x, z)].push_back({bounds, id});
  }
}

void StaticGrid::Remove(int id, const Aabb& bounds) {
  const Span span = SpanOf(bounds);
  const auto named = [id](const Entry& entry) { return entry.id == id; };
  if (span.Cells() > kMaxCells) {
    std::erase_if(oversized_, named);
    return;
  }
  for (int x = span.x0; x <= span.x1; ++x) {
    for (int z = span.z0; z <= span.z1; ++z) {
      const auto it = cells_.find(Key(x, z));
      if (it == cells_.end()) continue;
      std::erase_if(it->second, named);
      // A huge query walks every stored cell, so empty ones are not kept.
      if (it->second.empty()) cells_.erase(it);
    }
  }
}

}  // namespace sw
