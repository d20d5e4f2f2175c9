#pragma once
// Weak handle to a scene object or component. Reads as empty once its target is destroyed
// (also when the whole scene or engine is gone), so it may be kept in fields and statics.

#include <type_traits>

#include "platform/core/clone_map.h"
#include "platform/core/tracked.h"

namespace sw {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Tracked*>(target)->Id() : SlotId{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}
  // Copies made while an object tree is copied (construction or assignment alike, so a
  // component's copy may set its handles either way) point into the copy.
  Ref(const Ref& other) : id_(Remapped(other.id_)) {}
  Ref& operator=(const Ref& other) {
    id_ = Remapped(other.id_);
    return *this;
  }

  T* Get() const {
    Tracked* target = Tracked::Resolve(id_);
    return target ? static_cast<T*>(target) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { id_ = {}; }
  SlotId Id() const { return id_; }

 private:
  static SlotId Remapped(SlotId id) {
    const CloneMap* map = CloneMap::Current();
    return map ? map->Map(id) : id;
  }
  SlotId id_;
};

}  // namespace sw
