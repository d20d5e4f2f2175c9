#pragma once
// Easing curves for tweens: the usual Penner set plus linear, spring and punch, as pure
// functions of normalised time t in 0..1 (clamped). Every curve is exactly 0 at t = 0 and exactly
// 1 at t = 1, except punch, an impulse that decays and is 0 at both ends. Back, elastic and
// spring overshoot in between. Names as data files write them: "linear", "easeInOutSine",
// "spring", "punch" (case-insensitive).

#include <optional>
#include <string_view>

namespace sw {

enum class EaseType {
  kLinear,
  kInQuad,
  kOutQuad,
  kInOutQuad,
  kInCubic,
  kOutCubic,
  kInOutCubic,
  kInQuart,
  kOutQuart,
  kInOutQuart,
  kInQuint,
  kOutQuint,
  kInOutQuint,
  kInSine,
  kOutSine,
  kInOutSine,
  kInExpo,
  kOutExpo,
  kInOutExpo,
  kInCirc,
  kOutCirc,
  kInOutCirc,
  kInBack,
  kOutBack,
  kInOutBack,
  kInElastic,
  kOutElastic,
  kInOutElastic,
  kInBounce,
  kOutBounce,
  kInOutBounce,
  kSpring,
  kPunch,
};

inline constexpr int kEaseTypeCount = static_cast<int>(EaseType::kPunch) + 1;

float Ease(EaseType type, float t);

// "easeInOutSine" for kInOutSine; "linear", "spring", "punch".
std::string_view EaseName(EaseType type);
// The curve a name stands for; empty for a name no curve has.
std::optional<EaseType> EaseFromName(std::string_view name);

}  // namespace sw
