/*
 * Turns normalised time into an eased fraction and translates between curves and their text names.
 * Ease settles both ends itself and passes only the open interval to Curve, so a formula there may
 * miss 0 or 1 slightly without a tween starting or stopping off its mark. Curves and names are
 * tied by position: one table in the order of EaseType serves lookups both ways.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

namespace sw {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
// Half of an in-out curve has half the height, so it needs a larger constant for the same swing:
// 2.5949 overshoots by about 10% of the whole range, as 1.70158 does for a one-sided curve.
constexpr float kBackInOut = kBack * 1.525f;

float Pow(float base, float exponent) {
  return std::pow(base, exponent);
}

// Four parabolas of equal steepness that meet at height 1. Because n is d squared, the first
// reaches 1 at t = 1/d; the others have their low points 0.75, 0.9375 and 0.984375 at 1.5/d,
// 2.25/d and 2.625/d. At t = 0.5 the second applies: t becomes about -0.04545 and the result is
// 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The inner part of each curve; t is strictly between 0 and 1 here.
float Curve(EaseType type, float t) {
  switch (type) {
    case EaseType::kLinear:
      return t;
    case EaseType::kInQuad:
      return t * t;
    case EaseType::kOutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case EaseType::kInOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - Pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case EaseType::kInCubic:
      return t * t * t;
    case EaseType::kOutCubic:
      return 1.0f - Pow(1.0f - t, 3.0f);
    case EaseType::kInOutCubic:
      // The second half is the first turned about the midpoint: 0.25 gives 4 * 0.015625 = 0.0625,
      // and 0.75 gives 1 - 0.125 / 2 = 0.9375.
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - Pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case EaseType::kInQuart:
      return Pow(t, 4.0f);
    case EaseType::kOutQuart:
      return 1.0f - Pow(1.0f - t, 4.0f);
    case EaseType::kInOutQuart:
      return t < 0.5f ? 8.0f * Pow(t, 4.0f) : 1.0f - Pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
    case EaseType::kInQuint:
      return Pow(t, 5.0f);
    case EaseType::kOutQuint:
      return 1.0f - Pow(1.0f - t, 5.0f);
    case EaseType::kInOutQuint:
      return t < 0.5f ? 16.0f * Pow(t, 5.0f) : 1.0f - Pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
    case EaseType::kInSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case EaseType::kOutSine:
      return std::sin(t * kPi / 2.0f);
    case EaseType::kInOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case EaseType::kInExpo:
      // At t = 0 this would give 2^-10, about 0.001, so the exact 0 comes from Ease.
      return Pow(2.0f, 10.0f * t - 10.0f);
    case EaseType::kOutExpo:
      return 1.0f - Pow(2.0f, -10.0f * t);
    case EaseType::kInOutExpo:
      return t < 0.5f ? Pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                      : (2.0f - Pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case EaseType::kInCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case EaseType::kOutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case EaseType::kInOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - Pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
    case EaseType::kInBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case EaseType::kOutBack:
      return 1.0f + (kBack + 1.0f) * Pow(t - 1.0f, 3.0f) + kBack * Pow(t - 1.0f, 2.0f);
    case EaseType::kInOutBack:
      return t < 0.5f ? (Pow(2.0f * t, 2.0f) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) / 2.0f
                      : (Pow(2.0f * t - 2.0f, 2.0f) *
                             ((kBackInOut + 1.0f) * (2.0f * t - 2.0f) + kBackInOut) +
                         2.0f) /
                            2.0f;
    // Period 0.3 (0.45 for in-out), amplitude 1.
    case EaseType::kInElastic:
      // The phase 10.75 puts the sine at -1 when t = 1, so the curve arrives at exactly one
      // amplitude, which is 1.
      return -Pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
    case EaseType::kOutElastic:
      return Pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    case EaseType::kInOutElastic: {
      const float c = 2.0f * kPi / 4.5f;
      // At t = 0.5 both halves have power 1 and sine -1, so they join at 0.5.
      return t < 0.5f ? -(Pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f
                      : Pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c) / 2.0f +
                            1.0f;
    }
    case EaseType::kInBounce:
      // The out curve turned around: its small last bounces come first here.
      return 1.0f - OutBounce(1.0f - t);
    case EaseType::kOutBounce:
      return OutBounce(t);
    case EaseType::kInOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    // A sine whose frequency rises as its amplitude decays, riding on t: overshoots, then
    // settles on 1.
    case EaseType::kSpring:
      return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * Pow(1.0f - t, 2.2f) + t) *
             (1.0f + 1.2f * (1.0f - t));
    // A decaying oscillation of period 0.3 around 0.
    case EaseType::kPunch:
      return Pow(2.0f, -10.0f * t) * std::sin(t * 2.0f * kPi / 0.3f);
  }
  // Reached only by a value that is no enumerator, which then behaves as linear.
  return t;
}

// Must follow the order of EaseType, since the index is the enum value. A missing entry would
// still compile and leave an empty name at the end.
constexpr std::array<std::string_view, kEaseTypeCount> kNames = {
    "linear",         "easeInQuad",     "easeOutQuad",     "easeInOutQuad",
    "easeInCubic",    "easeOutCubic",   "easeInOutCubic",  "easeInQuart",
    "easeOutQuart",   "easeInOutQuart", "easeInQuint",     "easeOutQuint",
    "easeInOutQuint", "easeInSine",     "easeOutSine",     "easeInOutSine",
    "easeInExpo",     "easeOutExpo",    "easeInOutExpo",   "easeInCirc",
    "easeOutCirc",    "easeInOutCirc",  "easeInBack",      "easeOutBack",
    "easeInOutBack",  "easeInElastic",  "easeOutElastic",  "easeInOutElastic",
    "easeInBounce",   "easeOutBounce",  "easeInOutBounce", "spring",
    "punch",
};

// Names of different length never match, because both ranges are given with their ends. The casts
// matter: tolower is undefined for a negative char.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

// Punch is the one curve that returns to 0, so a tween using it finishes where it began.
float Ease(EaseType type, float t) {
  const float end = type == EaseType::kPunch ? 0.0f : 1.0f;
  if (!(t > 0.0f)) return 0.0f;  // NaN too
  if (t >= 1.0f) return end;
  return Curve(type, t);
}

std::string_view EaseName(EaseType type) {
  // The type must be an enumerator, as it indexes the table directly. The view refers to a literal
  // and stays valid for the whole run.
  return kNames[static_cast<size_t>(type)];
}

std::optional<EaseType> EaseFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (SameIgnoringCase(kNames[i], name)) return static_cast<EaseType>(i);
  }
  return std::nullopt;
}

}  // namespace sw
