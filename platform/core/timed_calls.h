#pragma once
// Timed calls of component methods by name, in game time. Due calls fire in due order (ties in
// the order they were requested); a call requested while calls are firing waits for the next
// frame even with no delay. A call whose component is gone or inactive is dropped.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"

namespace sw {

class Component;

class TimedCalls {
 public:
  void Add(Component& target, std::string_view method, double due_s, float interval_s);
  void Cancel(const Component& target, std::string_view method);
  void CancelAll(const Component& target);
  bool IsPending(const Component& target, std::string_view method) const;
  size_t Count() const { return calls_.size(); }

  // Fires every call due at `game_time_s`.
  void Fire(double game_time_s);

 private:
  struct Call {
    Ref<Component> target;
    std::string method;
    double due_s;
    float interval_s;  // > 0 repeats
    uint64_t sequence;
  };
  std::vector<Call> calls_;  // sorted by (due_s, sequence)
  uint64_t next_sequence_ = 0;
};

}  // namespace sw
