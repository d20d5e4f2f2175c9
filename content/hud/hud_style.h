#pragma once
// The gameplay screens' colours and type sizes, so the HUD and its pop-ups read as one set.

#include "platform/core/math.h"

namespace sw::hud_style {

inline constexpr Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vec4 kInk{0.08f, 0.09f, 0.12f, 1.0f};
inline constexpr Vec4 kPanel{0.07f, 0.1f, 0.16f, 0.72f};        // HUD read-out backing
inline constexpr Vec4 kPopUpPanel{0.12f, 0.17f, 0.27f, 0.96f};  // pop-up card
inline constexpr Vec4 kDimmer{0.0f, 0.0f, 0.0f, 0.6f};          // over the 3D view behind a pop-up
inline constexpr Vec4 kGold{1.0f, 0.8f, 0.2f, 1.0f};
inline constexpr Vec4 kSlot{1.0f, 1.0f, 1.0f, 0.25f};  // an empty star or a track
inline constexpr Vec4 kGo{0.25f, 0.75f, 0.3f, 1.0f};
inline constexpr Vec4 kStop{0.85f, 0.2f, 0.18f, 1.0f};
inline constexpr Vec4 kControl{0.95f, 0.97f, 1.0f, 0.9f};   // icons on the round HUD plates
inline constexpr Vec4 kIdle{0.95f, 0.97f, 1.0f, 0.45f};     // a cue at rest
inline constexpr Vec4 kOutline{0.03f, 0.04f, 0.06f, 0.9f};  // around floating texts

inline constexpr float kTitleSize = 46.0f;
inline constexpr float kReadOutSize = 52.0f;
inline constexpr float kLabelSize = 30.0f;
inline constexpr float kSmallSize = 20.0f;

}  // namespace sw::hud_style
