#pragma once
// Per-class table from method name to member function, for timed calls and messages by name.
// A class fills its table once, in `static void BindMethods(MethodTable<Self>&)`; binding one
// name twice is a programming error found at the first use of the class.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/message.h"

namespace sw {

template <class T>
class MethodTable {
 public:
  using Thunk = std::function<void(T&, const MessageArg&)>;

  explicit MethodTable(std::string_view class_name) : class_name_(class_name) {}

  // Binds `void T::method()` or `void T::method(Arg)` where Arg is one of MessageArg's kinds.
  // A method with an argument called with none (or a mismatched kind) gets a default value.
  template <class R>
  void Add(std::string_view name, R (T::*method)()) {
    Insert(name, [method](T& self, const MessageArg&) { (self.*method)(); });
  }
  template <class R, class A>
  void Add(std::string_view name, R (T::*method)(A)) {
    using Value = std::remove_cvref_t<A>;
    Insert(name, [method](T& self, const MessageArg& arg) {
      if (const Value* value = std::get_if<Value>(&arg)) {
        (self.*method)(*value);
      } else {
        (self.*method)(Value{});
      }
    });
  }

  const Thunk* Find(std::string_view name) const {
    const auto it = methods_.find(std::string(name));
    return it == methods_.end() ? nullptr : &it->second;
  }
  const std::string& ClassName() const { return class_name_; }

 private:
  void Insert(std::string_view name, Thunk thunk) {
    if (!methods_.emplace(std::string(name), std::move(thunk)).second) {
      ReportProgrammingError(class_name_ + ": method \"" + std::string(name) + "\" bound twice");
    }
  }

  std::string class_name_;
  std::unordered_map<std::string, Thunk> methods_;
};

}  // namespace sw
