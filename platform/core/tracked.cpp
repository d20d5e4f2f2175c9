/*
 * Hands out slots of one shared table and turns a SlotId back into a live pointer, or nullptr once
 * its owner is gone. Constructors point a slot at the object and the destructor releases it. Freed
 * slots are reused under a new generation.
 */
#include "platform/core/tracked.h"

#include <vector>

#include "platform/core/clone_map.h"

namespace sw {
namespace {

struct Slot {
  uint32_t generation = 1;
  Tracked* target = nullptr;
  bool reserved = false;
};

struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // index 0 is never used
  std::vector<uint32_t> free;

  SlotId Acquire() {
    uint32_t index;
    if (!free.empty()) {
      index = free.back();
      free.pop_back();
    } else {
      index = static_cast<uint32_t>(slots.size());
      slots.push_back(Slot{});
    }
    slots[index].reserved = true;
    return {index, slots[index].generation};
  }

  void Release(SlotId id) {
    Slot& slot = slots[id.index];
    slot.target = nullptr;
    slot.reserved = false;
    // Old ids stop matching here: slot 5 freed at generation 1 comes back as {5, 2}. Wraparound
    // skips 0, which marks an empty id.
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    free.push_back(id.index);
  }
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

Tracked::Tracked() : id_(Table().Acquire()) {
  Table().slots[id_.index].target = this;
}

Tracked::Tracked(SlotId reserved) : id_(reserved.generation != 0 ? reserved : Table().Acquire()) {
  Table().slots[id_.index].target = this;
}

Tracked::Tracked(const Tracked& other) {
  const SlotId reserved = CloneMap::Current() ? CloneMap::Current()->Map(other.id_) : SlotId{};
  // The original's own id is refused, since sharing it would redirect the original's handles to
  // the copy.
  id_ = reserved.generation != 0 && reserved != other.id_ ? reserved : Table().Acquire();
  Table().slots[id_.index].target = this;
}

Tracked::~Tracked() {
  Table().Release(id_);
}

Tracked* Tracked::Resolve(SlotId id) {
  auto& slots = Table().slots;
  if (id.generation == 0 || id.index >= slots.size()) return nullptr;
  const Slot& slot = slots[id.index];
  // A slot that is reserved but not yet built matches its generation and still gives nullptr, as
  // its target is unset.
  return slot.generation == id.generation ? slot.target : nullptr;
}

SlotId Tracked::Reserve() {
  return Table().Acquire();
}

}  // namespace sw
