#pragma once
// While an object tree is being copied, maps the ids of the originals to the ids reserved for
// their copies, so handles copied along point into the new tree instead of the old one.

#include <unordered_map>

#include "platform/core/tracked.h"

namespace sw {

class CloneMap {
 public:
  CloneMap();
  ~CloneMap();
  CloneMap(const CloneMap&) = delete;
  CloneMap& operator=(const CloneMap&) = delete;

  // Reserves a slot for the copy of `original`.
  void Add(SlotId original);
  // The copy's id, or `original` itself when it is outside the tree being copied.
  SlotId Map(SlotId original) const;

  static const CloneMap* Current();

 private:
  std::unordered_map<uint32_t, std::pair<SlotId, SlotId>> map_;
  const CloneMap* previous_;
};

}  // namespace sw
