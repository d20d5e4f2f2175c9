/*
 * Live maps form a stack linked through previous_, with the newest in g_current, so they must be
 * destroyed in reverse order of construction.
 */
#include "platform/core/clone_map.h"

namespace sw {
namespace {
const CloneMap* g_current = nullptr;
}

CloneMap::CloneMap() : previous_(g_current) {
  g_current = this;
}

CloneMap::~CloneMap() {
  g_current = previous_;
}

void CloneMap::Add(SlotId original) {
  map_[original.index] = {original, Tracked::Reserve()};
}

SlotId CloneMap::Map(SlotId original) const {
  const auto it = map_.find(original.index);
  // The key is the index alone, so the whole id is compared before it counts as a match.
  if (it == map_.end() || it->second.first != original) return original;
  return it->second.second;
}

const CloneMap* CloneMap::Current() {
  return g_current;
}

}  // namespace sw
