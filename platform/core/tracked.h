#pragma once
// Identity for anything a weak handle can point at. Each live thing owns one slot of a
// process-wide table; destroying it bumps the slot's generation, so every handle that still
// names the old generation reads as empty. Main thread only.

#include <cstdint>

namespace sw {

struct SlotId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live slot
  bool operator==(const SlotId&) const = default;
};

class Tracked {
 public:
  Tracked();
  // Takes a slot reserved earlier (by Reserve or a CloneMap); an empty id takes a fresh one.
  explicit Tracked(SlotId reserved);
  // A copy is a new thing with its own slot (or the slot reserved for it by an instantiation).
  Tracked(const Tracked&);
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked();

  SlotId Id() const { return id_; }

  static Tracked* Resolve(SlotId id);
  // Reserves a slot now and binds it to the next Tracked built while it is pending.
  static SlotId Reserve();

 private:
  SlotId id_;
};

}  // namespace sw
