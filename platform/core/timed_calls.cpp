/*
 * Keeps delayed and repeating method calls in one list sorted by due time, then by request number,
 * so the front entry is the next to fire. Cancelling matches on component and method name. The
 * engine calls Fire once a frame, and each target is looked up only when its call comes due.
 */
#include "platform/core/timed_calls.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace sw {
namespace {

bool Earlier(double due_a, uint64_t seq_a, double due_b, uint64_t seq_b) {
  return due_a < due_b || (due_a == due_b && seq_a < seq_b);
}

}  // namespace

void TimedCalls::Add(Component& target, std::string_view method, double due_s, float interval_s) {
  Call call{Ref<Component>(&target), std::string(method), due_s, interval_s, next_sequence_++};
  const auto at =
      std::upper_bound(calls_.begin(), calls_.end(), call, [](const Call& a, const Call& b) {
        return Earlier(a.due_s, a.sequence, b.due_s, b.sequence);
      });
  calls_.insert(at, std::move(call));
}

void TimedCalls::Cancel(const Component& target, std::string_view method) {
  std::erase_if(calls_, [&](const Call& c) { return c.target == &target && c.method == method; });
}

void TimedCalls::CancelAll(const Component& target) {
  std::erase_if(calls_, [&](const Call& c) { return c.target == &target; });
}

bool TimedCalls::IsPending(const Component& target, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return c.target == &target && c.method == method; });
}

void TimedCalls::Fire(double game_time_s) {
  // Calls added during this pass are numbered from here up and skipped, so a zero-delay call that
  // requests itself again cannot loop forever.
  const uint64_t pass_start = next_sequence_;
  while (true) {
    const auto due = std::find_if(calls_.begin(), calls_.end(),
                                  [&](const Call& c) { return c.sequence < pass_start; });
    if (due == calls_.end() || due->due_s > game_time_s) return;
    // Taken out of the list first, because the invoked method may add or cancel calls and
    // invalidate the iterator.
    Call call = std::move(*due);
    calls_.erase(due);
    Component* target = call.target.Get();
    if (!target || !target->Object().IsActiveInHierarchy()) continue;
    if (call.interval_s > 0.0f) {
      // Counted from the due time, so lateness does not build up: due 1.0, interval 0.5, fired at
      // 1.2 gives 1.5. Queued before the invocation so the method can cancel its own repeat.
      Add(*target, call.method, call.due_s + call.interval_s, call.interval_s);
    }
    target->InvokeMethod(call.method, MessageArg{});
  }
}

}  // namespace sw
