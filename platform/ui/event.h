#pragma once
// A list of callbacks, for scene bindings: `button.OnClick().Add(...)` returns a token that
// removes the callback again. Callbacks added or removed while the event runs take effect for
// the next Invoke (a removed one is not called any more). A copied component keeps its
// subscriptions.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace sw {

struct Subscription {
  uint64_t id = 0;  // 0: none
  explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Subscription Add(Callback callback) {
    const Subscription token{++last_id_};
    callbacks_.emplace_back(token.id, std::move(callback));
    return token;
  }
  void Remove(Subscription token) {
    std::erase_if(callbacks_, [&](const auto& entry) { return entry.first == token.id; });
  }
  void RemoveAll() { callbacks_.clear(); }
  size_t Count() const { return callbacks_.size(); }

  void Invoke(Args... args) const {
    // Run copies: a callback may remove itself or others while it runs.
    const auto snapshot = callbacks_;
    for (const auto& [id, callback] : snapshot) {
      if (IsSubscribed(id)) callback(args...);
    }
  }

 private:
  bool IsSubscribed(uint64_t id) const {
    return std::any_of(callbacks_.begin(), callbacks_.end(),
                       [id](const auto& entry) { return entry.first == id; });
  }

  std::vector<std::pair<uint64_t, Callback>> callbacks_;
  uint64_t last_id_ = 0;
};

}  // namespace sw
