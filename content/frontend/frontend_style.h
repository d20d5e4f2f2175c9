#pragma once
// The colours the start-up and loading screens share, so the one leads into the other.

#include "platform/core/math.h"

namespace sw::frontend_style {

inline constexpr Vec4 kBackdrop{0.04f, 0.05f, 0.09f, 1.0f};
inline constexpr Vec3 kBackdropSkyTop{0.02f, 0.03f, 0.06f};
inline constexpr Vec3 kBackdropSkyHorizon{0.06f, 0.08f, 0.14f};
inline constexpr Vec4 kTitle{0.96f, 0.8f, 0.32f, 1.0f};
inline constexpr Vec4 kCaption{0.92f, 0.94f, 1.0f, 1.0f};
inline constexpr Vec4 kCard{0.12f, 0.17f, 0.27f, 0.9f};
inline constexpr Vec4 kSpinner{0.96f, 0.8f, 0.32f, 1.0f};

}  // namespace sw::frontend_style
